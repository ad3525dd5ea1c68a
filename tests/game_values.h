#pragma once

#include <cstdint>

// Values of the game as the tests expect them, written apart from the game's own constants so that
// a wrong constant there fails a test instead of moving the test with it.

// The Shift set of a key event.
inline constexpr std::int16_t NoShift = 0;
inline constexpr std::int16_t ShiftKey = 1;
inline constexpr std::int16_t Ctrl = 2;
inline constexpr std::int16_t Alt = 4;

inline constexpr std::uint8_t On = 255; // Power_On(k) while power k is in effect
inline constexpr float Fall = 17;       // twips a shown prize falls per tick
