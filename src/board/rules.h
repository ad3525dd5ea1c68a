#pragma once

#include <array>
#include <cstdint>

// The numbers of the rules that the game, its bot and its tools share.
namespace rules {

inline constexpr float PaddleStep = 138; // twips a held arrow moves the bottom paddle per tick
inline constexpr float PrizeFall = 17;   // twips a shown prize falls per tick
inline constexpr float BombReach = 1100; // twips, along each axis between a bomb's and a brick's top-left
inline constexpr std::uint8_t LivesAtStart = 3; // lives at the start of a game and of a level
// The ceiling of the ball's step draws for each difficulty, Easy to Very Hard, in twips per tick.
inline constexpr std::array<std::uint8_t, 4> DifficultySpeeds{80, 100, 120, 125};

} // namespace rules

// The virtual-key codes and the Shift set that the game's key events carry.
namespace keys {

inline constexpr std::int16_t KeyCtrl = 17;
inline constexpr std::int16_t KeySpace = 32;
inline constexpr std::int16_t KeyLeft = 37;
inline constexpr std::int16_t KeyRight = 39;
inline constexpr std::int16_t KeyF1 = 112; // F1 to F5 follow in order
inline constexpr std::int16_t KeyF2 = 113;
inline constexpr std::int16_t KeyF3 = 114;
inline constexpr std::int16_t KeyF4 = 115;
inline constexpr std::int16_t KeyF5 = 116;

// The Shift set's bits.
inline constexpr std::int16_t ShiftBit = 1;
inline constexpr std::int16_t CtrlBit = 2;
inline constexpr std::int16_t AltBit = 4;
inline constexpr std::int16_t CtrlOnly = CtrlBit; // Ctrl with neither Shift nor Alt

} // namespace keys
