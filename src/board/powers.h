#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The powers, by their index k: 0 Wide Plate, 1 Strong Plate, 2 Huge Ball, 3 Super Ball, 4 TnT.
namespace powers {

inline constexpr std::uint8_t On = 255;
inline constexpr std::uint8_t Off = 0;
inline constexpr std::uint8_t Seconds = 12;  // the time a timed power lasts, in wall-clock seconds
inline constexpr std::size_t TimedCount = 4; // k = 0 to 3; TnT is not timed
inline constexpr std::size_t SuperBall = 3;
inline constexpr std::size_t StrongPlate = 1;

// The power labels' plain captions; a running power shows its caption, a blank and its seconds left.
inline constexpr std::array<std::string_view, TimedCount> Captions{"Wide Plate (F1)", "Strong Plate (F2)",
                                                                   "Huge Ball (F3)", "Super Ball(F4)"};

inline constexpr float WidePlateWidth = 2300;
inline constexpr float PlateWidth = 1680;
inline constexpr float HugeBallWidth = 370;
inline constexpr float HugeBallHeight = 330;
inline constexpr float BallWidth = 280;
inline constexpr float BallHeight = 285;
inline constexpr int BorderWidth = 1;     // pixels, the field's plain border
inline constexpr int WallBorderWidth = 3; // pixels, while the top and bottom edges are walls
inline constexpr std::uint8_t SuperBallSpeed = 135;
inline constexpr std::uint8_t AfterSuperBallSpeed = 90;

} // namespace powers
