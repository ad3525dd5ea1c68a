#pragma once

#include <array>
#include <cstdint>
#include <optional>

// Names every scene object of the board, so that the design's stacking, containment and tab
// order can be written down as data. An array element is its array's name and an index.
enum class Ctl : std::uint8_t {
    GScreen,
    Shape1,
    Shape2,
    Shape3,
    Shape4,
    CCL,
    Line1,
    plate,
    Obj,
    ImgPrize,
    TNT_Img,
    Label2,
    Label3,
    Label4,
    Label5,
    Label7,
    Cmd_exitlb,
    Magics,
    Powers,
    Difficult_fm,
    G_over_fm,
    Complete_fm,
    Options,
    Cmd_Start,
    Command2,
    Command3,
    Cmdlevel,
    VB_Replay,
    Cmd_Menu,
    VB_Exit2,
};

struct SceneRef {
    Ctl control;
    std::uint8_t index = 0;

    bool operator==(const SceneRef&) const = default;
};

namespace design {

// The window's client area, in twips: the play field, its strips and the side panel.
inline constexpr float ClientWidth = 13110;
inline constexpr float ClientHeight = 7350;

// Windowed objects of the window, front first.
extern const std::array<SceneRef, 59> WindowedStack;
// Windowless objects painted on the window's own surface, front first.
extern const std::array<SceneRef, 21> WindowlessStack;
// Objects that can take the focus, in tab order.
extern const std::array<SceneRef, 13> TabOrder;

// The frame that holds an object; none for the objects that lie on the window itself.
constexpr std::optional<Ctl> containerOf(Ctl control) {
    switch (control) {
    case Ctl::Magics:
        return Ctl::Powers;
    case Ctl::Options:
    case Ctl::Cmd_Start:
        return Ctl::Difficult_fm;
    case Ctl::Command2:
    case Ctl::Command3:
        return Ctl::G_over_fm;
    case Ctl::Cmdlevel:
    case Ctl::VB_Replay:
    case Ctl::Cmd_Menu:
    case Ctl::VB_Exit2:
        return Ctl::Complete_fm;
    default:
        return std::nullopt;
    }
}

} // namespace design

namespace design {

// A brick's design place, which is also the layout of level 1.
struct BrickPlace {
    float Left, Top, Width;
};
extern const std::array<BrickPlace, 53> BrickPlaces;

inline constexpr float BrickHeight = 300;

} // namespace design
