#pragma once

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
inline constexpr std::array<Key, 16> CommonKeys{{
    {17, 2},  // Ctrl: the launch
    {32, 0},  // Space: pause and resume
    {37, 0},  // Left
    {39, 0},  // Right
    {112, 0}, // F1 to F5
    {113, 0},
    {114, 0},
    {115, 0},
    {116, 0},
    {17, 3}, // Ctrl with Shift: no launch
    {37, 2}, // Ctrl+Left: launch and arrow in one
    {39, 2},
    {116, 2}, // F5 with Ctrl
    {32, 2},  // Space with Ctrl
    {65, 0},  // a key without a meaning
    {17, 0},  // Ctrl's own key-up state
}};

session::Session decode(std::span<const std::uint8_t> bytes);

// Bytes that decode to the same session (runs of beats may split and merge).
std::vector<std::uint8_t> encode(const session::Session& session);

} // namespace fuzz
