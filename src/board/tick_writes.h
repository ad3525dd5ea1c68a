#pragma once

#include "board/members.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// What each timer's tick may write in the scene, object by object and property by property, so
// that the window compares only those after a beat. A property is named by its member and stands
// for its place in the kind's tie(). The test of this table runs every tick on boards in every
// phase and fails on any write the table leaves out.
namespace tick_writes {

using Properties = std::uint32_t; // bit i: the i-th property of the kind's tie()

// The place of `member` in T's tie().
template <class T, class M> constexpr std::size_t propertyIndex(M T::*member) {
    T object{}; // not const: a constant string cannot be built in a constant expression
    std::size_t index = 0;
    std::size_t found = sizeof(Properties) * 8;
    std::apply(
        [&](const auto&... property) {
            const auto check = [&](const auto& p) {
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(p)>, M>) {
                    if (&p == &(object.*member)) {
                        found = index;
                    }
                }
                ++index;
            };
            (check(property), ...);
        },
        object.tie());
    return found;
}

template <class T, class... M> constexpr Properties properties(M T::*... members) {
    return ((Properties{1} << propertyIndex<T>(members)) | ... | Properties{0});
}

// By Ctl: the properties a tick may write in every element of that object.
using Table = std::array<Properties, scene::ObjectCount>;

struct Write {
    Ctl control;
    Properties properties;
};

template <std::size_t N> constexpr Table tableOf(const std::array<Write, N>& writes) {
    Table table{};
    for (const Write& w : writes) {
        table[static_cast<std::size_t>(w.control)] |= w.properties;
    }
    return table;
}

// The ball tick: the lives and score captions, the paddles and the ball, a lost ball's re-seating
// and the game-over panel. The re-seating sets the paddle's Top too, but only ever to the place it
// already has.
inline constexpr Table Timer1 = tableOf(std::array{
    Write{Ctl::Label3, properties(&Label::Caption)},
    Write{Ctl::Label4, properties(&Label::Caption)},
    Write{Ctl::plate, properties(&PictureBox::Left, &PictureBox::BackColor, &PictureBox::Visible)},
    Write{Ctl::CCL, properties(&Shape::Left, &Shape::Top, &Shape::Visible)},
    Write{Ctl::G_over_fm, properties(&Frame::Visible)},
});

// The brick tick: the play clock, the broken bricks, the prizes they reveal and the level-complete panel.
inline constexpr Table Timer2 = tableOf(std::array{
    Write{Ctl::Label2, properties(&Label::Caption)},
    Write{Ctl::Obj, properties(&PushButton::Visible)},
    Write{Ctl::ImgPrize, properties(&Image::Visible)},
    Write{Ctl::Complete_fm, properties(&Frame::Visible)},
});

// The prize tick: falling and caught prizes, the power labels, and the powers' ends, which give
// the paddles, the field's border and the ball back their own.
inline constexpr Table Timer3 = tableOf(std::array{
    Write{Ctl::ImgPrize, properties(&Image::Top, &Image::Visible)},
    Write{Ctl::Magics, properties(&Label::Enabled, &Label::Caption)},
    Write{Ctl::plate, properties(&PictureBox::Width)},
    Write{Ctl::GScreen, properties(&Shape::BorderColor, &Shape::BorderWidth)},
    Write{Ctl::CCL, properties(&Shape::Width, &Shape::Height, &Shape::FillColor)},
});

// What a beat may write, by which timers are enabled as it starts (bit 0 Timer1, 1 Timer2, 2
// Timer3): a tick can switch a later timer off but none on.
inline constexpr std::array<Table, 8> ByTimers = [] {
    std::array<Table, 8> tables{};
    for (std::size_t enabled = 0; enabled < tables.size(); ++enabled) {
        for (std::size_t c = 0; c < scene::ObjectCount; ++c) {
            tables[enabled][c] = ((enabled & 1U) != 0 ? Timer1[c] : 0) |
                                 ((enabled & 2U) != 0 ? Timer2[c] : 0) |
                                 ((enabled & 4U) != 0 ? Timer3[c] : 0);
        }
    }
    return tables;
}();
constexpr const Table& ofBeat(bool timer1, bool timer2, bool timer3) {
    return ByTimers[(timer1 ? 1U : 0U) | (timer2 ? 2U : 0U) | (timer3 ? 4U : 0U)];
}

// The properties in which `now` and `was` differ.
template <class T> Properties differences(const T& now, const T& was) {
    return std::apply(
        [&](const auto&... a) {
            return std::apply(
                [&](const auto&... b) {
                    std::size_t index = 0;
                    Properties differ = 0;
                    const auto one = [&](const auto& x, const auto& y) {
                        if (!(x == y)) {
                            differ |= Properties{1} << index;
                        }
                        ++index;
                    };
                    (one(a, b), ...);
                    return differ;
                },
                was.tie());
        },
        now.tie());
}

// Whether `now` and `was` differ in any of `which`: only those properties are compared.
template <class T> bool differIn(const T& now, const T& was, Properties which) {
    return std::apply(
        [&](const auto&... a) {
            return std::apply(
                [&](const auto&... b) {
                    std::size_t index = 0;
                    bool differ = false;
                    const auto one = [&](const auto& x, const auto& y) {
                        differ = differ || (((which >> index) & 1U) != 0 && !(x == y));
                        ++index;
                    };
                    (one(a, b), ...);
                    return differ;
                },
                was.tie());
        },
        now.tie());
}

} // namespace tick_writes
