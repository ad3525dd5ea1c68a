#pragma once

#include <cstdint>

// The virtual-key codes and the Shift set that the game's key events carry.
namespace keys {

inline constexpr std::int16_t KeyCtrl = 17;
inline constexpr std::int16_t KeySpace = 32;
inline constexpr std::int16_t KeyLeft = 37;
inline constexpr std::int16_t KeyRight = 39;
inline constexpr std::int16_t KeyF1 = 112; // F1 to F5 follow in order
inline constexpr std::int16_t KeyF5 = 116;

inline constexpr std::int16_t ShiftMask = 1;
inline constexpr std::int16_t CtrlOnly = 2; // Ctrl with neither Shift nor Alt
inline constexpr std::int16_t AltMask = 4;

} // namespace keys
