#pragma once

#include "board/form1.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <tuple>

// The powers, by their index k: 0 Wide Plate, 1 Strong Plate, 2 Huge Ball, 3 Super Ball, 4 TnT.
namespace powers {

inline constexpr std::uint8_t On = 255;
inline constexpr std::uint8_t Off = 0;
inline constexpr std::uint8_t Seconds = 12;    // the time a timed power lasts, in wall-clock seconds
inline constexpr std::size_t TnT = 4;          // the last, and the one that is not timed
inline constexpr std::size_t TimedCount = TnT; // k = 0 to 3
inline constexpr std::size_t StrongPlate = 1;
inline constexpr std::size_t SuperBall = 3;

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

// One power. Its label's design caption: a running power shows it, a blank and its seconds left.
// Its key switches it on and applies `start`; when its time is up, `end` takes that back. TnT has
// neither: its key drops a bomb. Set-up takes every timed power's effect back, except Super Ball's,
// which it takes back only while it runs: its end would overwrite the chosen difficulty's speed.
struct Power {
    std::string_view caption;
    void (*start)(Form1&) = nullptr;
    void (*end)(Form1&) = nullptr;
    bool setUpEndsAlways = false;
};

inline constexpr std::array<Power, 5> Table{{
    {"Wide Plate (F1)",
     [](Form1& f) {
         f.plate[0].Width = WidePlateWidth;
         f.plate[1].Width = f.plate[0].Width;
     },
     [](Form1& f) {
         f.plate[0].Width = PlateWidth;
         f.plate[1].Width = f.plate[0].Width;
     },
     true},
    {"Strong Plate (F2)",
     [](Form1& f) {
         f.GScreen.BorderColor = colours::White;
         f.GScreen.BorderWidth = WallBorderWidth;
     },
     [](Form1& f) {
         f.GScreen.BorderColor = colours::Black;
         f.GScreen.BorderWidth = BorderWidth;
     },
     true},
    {"Huge Ball (F3)",
     [](Form1& f) {
         f.CCL.Width = HugeBallWidth;
         f.CCL.Height = HugeBallHeight;
     },
     [](Form1& f) {
         f.CCL.Width = BallWidth;
         f.CCL.Height = BallHeight;
     },
     true},
    {"Super Ball(F4)",
     [](Form1& f) {
         f.GScreen.BorderColor = colours::White;
         f.GScreen.BorderWidth = WallBorderWidth;
         f.CCL.FillColor = colours::Green;
         f.Speed_Max = SuperBallSpeed;
     },
     [](Form1& f) {
         f.GScreen.BorderColor = colours::Black;
         f.GScreen.BorderWidth = BorderWidth;
         f.Speed_Max = AfterSuperBallSpeed;
         f.CCL.FillColor = colours::Black;
     },
     false},
    {"TnT (f5)"},
}};
static_assert(Table.size() == std::tuple_size_v<decltype(Form1::Magics)>,
              "a power in powers::Table (src/board/powers.h) for each label");

} // namespace powers
