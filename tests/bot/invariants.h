#pragma once

#include "board/members.h"
#include "board/powers.h"
#include "board/rules.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <tuple>
#include <type_traits>

// The game's invariants, as every handler must leave them. Returns the first one broken, or an
// empty string. The fuzzer, the bots and the soak check them after every event and every beat.
namespace invariants {

namespace detail {

template <typename Object> bool finitePlace(const Object& o) {
    if constexpr (requires { o.X1; }) {
        return std::isfinite(o.X1) && std::isfinite(o.Y1) && std::isfinite(o.X2) && std::isfinite(o.Y2);
    } else {
        return std::isfinite(o.Left) && std::isfinite(o.Top) && std::isfinite(o.Width) &&
               std::isfinite(o.Height);
    }
}

// The places of every scene object, and every float of the state but the layout tables, which
// only feed the bricks' places. Places only: walking every property would cost more than the
// beat it checks.
inline bool finiteState(const Form1& f) {
    bool finite = true;
    scene::forEachObject([&](const auto& entry) {
        const auto& object = f.*entry.member;
        using Elements = scene::Elements<std::remove_cvref_t<decltype(object)>>;
        for (std::size_t i = 0; i < Elements::count; ++i) {
            finite = finite && finitePlace(Elements::at(object, i));
        }
    });
    std::apply(
        [&](const auto&... entry) {
            const auto check = [&](const auto& member) {
                using M = std::remove_cvref_t<decltype(member)>;
                if constexpr (std::is_floating_point_v<M>) {
                    finite = finite && std::isfinite(member);
                } else if constexpr (requires { std::tuple_size<M>::value; }) {
                    if constexpr (std::is_floating_point_v<typename M::value_type>) {
                        for (const auto v : member) {
                            finite = finite && std::isfinite(v);
                        }
                    }
                }
            };
            (check(f.*entry.member), ...);
        },
        scene::OtherMembers);
    return finite;
}

inline bool stepInFlight(std::int16_t step) {
    const int magnitude = std::abs(static_cast<int>(step));
    return magnitude >= 35 && magnitude <= 135;
}

} // namespace detail

// The invariants of the state variables and panels: a few comparisons, cheap enough for every beat.
inline std::string brokenState(const Form1& f) {
    if (f.Key_Hold != 0 && f.Key_Hold != -1) {
        return "Key_Hold is " + std::to_string(f.Key_Hold);
    }
    if (f.Key_Dir != 0 && f.Key_Dir != keys::KeyLeft && f.Key_Dir != keys::KeyRight) {
        return "Key_Dir is " + std::to_string(f.Key_Dir);
    }
    for (std::size_t k = 0; k < f.Power_On.size(); ++k) {
        if (f.Power_On[k] != powers::Off && f.Power_On[k] != powers::On) {
            return "Power_On(" + std::to_string(k) + ") is " + std::to_string(f.Power_On[k]);
        }
        if (f.Power_Time[k] > powers::Seconds) {
            return "Power_Time(" + std::to_string(k) + ") is " + std::to_string(f.Power_Time[k]);
        }
    }
    if (f.Power_On[powers::TnT] != powers::Off) {
        return "Power_On(" + std::to_string(powers::TnT) + ") is " + std::to_string(f.Power_On[powers::TnT]);
    }
    if (f.Lives > rules::LivesAtStart) {
        return "Lives is " + std::to_string(f.Lives);
    }
    const bool atRest = f.Ball_Step[0] == 0 && f.Ball_Step[1] == 0;
    if (!atRest && !(detail::stepInFlight(f.Ball_Step[0]) && detail::stepInFlight(f.Ball_Step[1]))) {
        return "Ball_Step is (" + std::to_string(f.Ball_Step[0]) + ", " + std::to_string(f.Ball_Step[1]) +
               ")";
    }
    if (f.Level_No < 1 || f.Level_No > 7) {
        return "Level_No is " + std::to_string(f.Level_No);
    }
    if (f.Play_Time[0] > 59) {
        return "Play_Time(0) is " + std::to_string(f.Play_Time[0]);
    }
    if (f.Score % 10 != 0) {
        return "Score is " + std::to_string(f.Score);
    }
    if (f.Difficult_fm.Visible && f.G_over_fm.Visible) {
        return "Difficult_fm and G_over_fm are both shown";
    }
    return {};
}

// Every place and size of the scene, the ball's computed position and the contact counters are
// finite numbers.
inline std::string brokenPlaces(const Form1& f) {
    return detail::finiteState(f) ? std::string() : "a position is not finite";
}

inline std::string broken(const Form1& f) {
    std::string state = brokenState(f);
    return state.empty() ? brokenPlaces(f) : state;
}

} // namespace invariants
