#pragma once

#include "board/rules.h"
#include "replay/session.h"

#include <cstdint>
#include <span>
#include <vector>

// The fuzzer's byte form of a session. Eight bytes of seed for the platform's draws, then events,
// each an opcode byte and its operands; a cut-off event at the end is dropped. Every byte string
// is a session, so the fuzzer's mutations always play.
namespace fuzz {

enum class Op : std::uint8_t {
    Beats,      // n: 1 + next byte
    Seconds,    // 1 + next byte % 8 seconds of play: 64 beats, then the clock's next second, each
    KeyDown,    // a key from the common table, by the next byte
    KeyUp,      // the same
    RawKeyDown, // any 16-bit code (2 bytes, little-endian) and a Shift set (next byte % 8)
    RawKeyUp,   // the same
    Click,      // the control numbered next byte % ControlCount
    MouseDown,  // the same
    MouseUp,    // the same
    Press,      // a whole click: mouse down, mouse up and click on one control
    Choose,     // option next byte % 4
    NextSecond, // the clock moves on one second
    SetSecond,  // the clock jumps to second next byte % 60
    Draw,       // three bytes: the next draw, a / 2^24
    Tap,        // a common key down and up
    Beat,       // one beat
};
inline constexpr int OpCount = 16;

struct Key {
    std::int16_t code;
    std::int16_t shift;
};

// The keys a player uses, and a few combinations the handlers test for; any other key comes raw.
inline constexpr std::int16_t KeyA = 65; // a key without a meaning
inline constexpr std::array<Key, 16> CommonKeys{{
    {keys::KeyCtrl, keys::CtrlOnly}, // the launch
    {keys::KeySpace, 0},             // pause and resume
    {keys::KeyLeft, 0},
    {keys::KeyRight, 0},
    {keys::KeyF1, 0},
    {keys::KeyF2, 0},
    {keys::KeyF3, 0},
    {keys::KeyF4, 0},
    {keys::KeyF5, 0},
    {keys::KeyCtrl, keys::CtrlBit | keys::ShiftBit}, // no launch
    {keys::KeyLeft, keys::CtrlOnly},                 // launch and arrow in one
    {keys::KeyRight, keys::CtrlOnly},
    {keys::KeyF5, keys::CtrlOnly},
    {keys::KeySpace, keys::CtrlOnly},
    {KeyA, 0},
    {keys::KeyCtrl, 0}, // Ctrl's own key-up state
}};

session::Session decode(std::span<const std::uint8_t> bytes);

// Bytes that decode to the same session (runs of beats may split and merge).
std::vector<std::uint8_t> encode(const session::Session& session);

} // namespace fuzz
