#pragma once

#include "board/ctl.h"
#include "board/form1.h"
#include "board/members.h"

#include <array>
#include <cstddef>
#include <optional>
#include <tuple>
#include <type_traits>

namespace design {

// The window's client area, in twips: the play field, its strips and the side panel.
inline constexpr float ClientWidth = 13110;
inline constexpr float ClientHeight = 7350;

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

// The kinds of scene object that are widgets of their own, stacked among their siblings, and the
// kinds that their container paints beneath its widgets. Every kind in the scene is one of the two.
struct WindowedKinds {
    template <class T>
    static constexpr bool of = std::is_same_v<T, PictureBox> || std::is_same_v<T, PushButton> ||
                               std::is_same_v<T, OptionButton> || std::is_same_v<T, Frame>;
};
struct WindowlessKinds {
    template <class T>
    static constexpr bool of = std::is_same_v<T, Shape> || std::is_same_v<T, Line> ||
                               std::is_same_v<T, Image> || std::is_same_v<T, Label>;
};
template <class T> inline constexpr bool IsWindowed = WindowedKinds::of<T>;
template <class T> inline constexpr bool IsWindowless = WindowlessKinds::of<T>;

static_assert(
    [] {
        bool once = true;
        scene::forEachObject([&](const auto& entry) {
            using T = typename scene::Elements<typename std::remove_cvref_t<decltype(entry)>::type>::type;
            once = once && IsWindowed<T> != IsWindowless<T>;
        });
        return once;
    }(),
    "every kind of scene object is windowed or windowless: add it to one list in src/board/design.h");

// How many elements of the kinds Picks picks lie on the window itself, outside every frame.
template <class Picks> constexpr std::size_t countOnWindow() {
    std::size_t n = 0;
    scene::forEachObject([&](const auto& entry) {
        using M = typename std::remove_cvref_t<decltype(entry)>::type;
        if constexpr (Picks::template of<typename scene::Elements<M>::type>) {
            n += containerOf(entry.control) ? 0 : scene::Elements<M>::count;
        }
    });
    return n;
}

// clang-format off

// Windowed objects of the window, front first.
inline constexpr std::array<SceneRef, countOnWindow<WindowedKinds>()> WindowedStack{{
    {Ctl::Powers}, {Ctl::G_over_fm}, {Ctl::plate, 1}, {Ctl::plate, 0}, {Ctl::Complete_fm}, {Ctl::Difficult_fm},
    {Ctl::Obj, 52}, {Ctl::Obj, 51}, {Ctl::Obj, 50}, {Ctl::Obj, 49}, {Ctl::Obj, 48}, {Ctl::Obj, 47},
    {Ctl::Obj, 46}, {Ctl::Obj, 45}, {Ctl::Obj, 44}, {Ctl::Obj, 43}, {Ctl::Obj, 42}, {Ctl::Obj, 41},
    {Ctl::Obj, 40}, {Ctl::Obj, 39}, {Ctl::Obj, 38}, {Ctl::Obj, 37}, {Ctl::Obj, 36}, {Ctl::Obj, 35},
    {Ctl::Obj, 34}, {Ctl::Obj, 33}, {Ctl::Obj, 32}, {Ctl::Obj, 31}, {Ctl::Obj, 30}, {Ctl::Obj, 29},
    {Ctl::Obj, 28}, {Ctl::Obj, 27}, {Ctl::Obj, 26}, {Ctl::Obj, 25}, {Ctl::Obj, 24}, {Ctl::Obj, 23},
    {Ctl::Obj, 22}, {Ctl::Obj, 21}, {Ctl::Obj, 20}, {Ctl::Obj, 19}, {Ctl::Obj, 18},
    {Ctl::Obj, 6},
    {Ctl::Obj, 17}, {Ctl::Obj, 16}, {Ctl::Obj, 15}, {Ctl::Obj, 14}, {Ctl::Obj, 13},
    {Ctl::Obj, 10}, {Ctl::Obj, 9}, {Ctl::Obj, 8}, {Ctl::Obj, 7},
    {Ctl::Obj, 5}, {Ctl::Obj, 4}, {Ctl::Obj, 3}, {Ctl::Obj, 2}, {Ctl::Obj, 1}, {Ctl::Obj, 0},
    {Ctl::Obj, 11}, {Ctl::Obj, 12},
}};

// Windowless objects painted on the window's own surface, front first.
inline constexpr std::array<SceneRef, countOnWindow<WindowlessKinds>()> WindowlessStack{{
    {Ctl::GScreen}, {Ctl::TNT_Img, 2}, {Ctl::TNT_Img, 1}, {Ctl::TNT_Img, 0}, {Ctl::Shape3}, {Ctl::Line1},
    {Ctl::Shape4}, {Ctl::Label7}, {Ctl::Shape1}, {Ctl::Shape2}, {Ctl::CCL}, {Ctl::Cmd_exitlb},
    {Ctl::ImgPrize, 2}, {Ctl::ImgPrize, 1}, {Ctl::ImgPrize, 3}, {Ctl::ImgPrize, 4}, {Ctl::ImgPrize, 0},
    {Ctl::Label5}, {Ctl::Label4}, {Ctl::Label3}, {Ctl::Label2},
}};

// Objects that can take the focus, in tab order.
inline constexpr std::array<SceneRef, 13> TabOrder{{
    {Ctl::plate, 0}, {Ctl::Cmd_Start}, {Ctl::Options, 0}, {Ctl::Options, 1}, {Ctl::Options, 2},
    {Ctl::Options, 3}, {Ctl::Cmdlevel}, {Ctl::VB_Replay}, {Ctl::VB_Exit2}, {Ctl::Cmd_Menu}, {Ctl::plate, 1},
    {Ctl::Command2}, {Ctl::Command3},
}};

// clang-format on

// Whether every element of the kinds Picks picks that lies on the window appears exactly once in
// stack. The stacks are as long as there are such elements, so none is left out, none is doubled,
// and an entry of another kind or inside a frame takes the place of one that is then missing.
template <class Picks, std::size_t N> constexpr bool stacksEachOnce(const std::array<SceneRef, N>& stack) {
    bool once = true;
    scene::forEachObject([&](const auto& entry) {
        using M = typename std::remove_cvref_t<decltype(entry)>::type;
        if constexpr (Picks::template of<typename scene::Elements<M>::type>) {
            for (std::size_t i = 0; i < scene::Elements<M>::count && !containerOf(entry.control); ++i) {
                std::size_t seen = 0;
                for (const SceneRef ref : stack) {
                    seen += ref == SceneRef{entry.control, static_cast<std::uint8_t>(i)} ? 1 : 0;
                }
                once = once && seen == 1;
            }
        }
    });
    return once;
}
static_assert(stacksEachOnce<WindowedKinds>(WindowedStack),
              "every windowed object on the window is in WindowedStack (src/board/design.h) once");
static_assert(stacksEachOnce<WindowlessKinds>(WindowlessStack),
              "every windowless object on the window is in WindowlessStack (src/board/design.h) once");

// The bricks, and a table of them with a row per brick Obj(i): its rows are written as
// std::to_array(...), which counts them, so that a row too few or too many stops the build.
inline constexpr std::size_t BrickCount = std::tuple_size_v<decltype(Form1::Obj)>;
template <class Row, std::size_t N>
constexpr std::array<Row, BrickCount> rowPerBrick(const std::array<Row, N>& rows) {
    static_assert(N == BrickCount, "a brick table (BrickPlaces in src/board/design.cpp, Templates in "
                                   "src/levels/layouts.cpp) has a row for each brick Obj(i)");
    return rows;
}

// A brick's design place, which is also the layout of level 1.
struct BrickPlace {
    float Left, Top, Width;
};
extern const std::array<BrickPlace, BrickCount> BrickPlaces;

inline constexpr float BrickHeight = 300;

} // namespace design
