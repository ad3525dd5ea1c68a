#pragma once

#include "board/members.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <type_traits>

// The game's invariants, as every handler must leave them. Returns the first one broken, or an
// empty string. The fuzzer, the bots and the soak check them after every event and every beat.
namespace invariants {

namespace detail {

// Every float of the board: the scene objects' places and sizes, the ball's computed position,
// the layout tables.
inline bool finiteState(const Form1& f) {
    bool finite = true;
    scene::forEachMember([&](const auto& entry) {
        scene::forEachProperty(f.*entry.member, [&](const auto& value) {
            if constexpr (std::is_floating_point_v<std::remove_cvref_t<decltype(value)>>) {
                finite = finite && std::isfinite(value);
            }
        });
    });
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
    if (f.Key_Dir != 0 && f.Key_Dir != 37 && f.Key_Dir != 39) {
        return "Key_Dir is " + std::to_string(f.Key_Dir);
    }
    for (std::size_t k = 0; k < f.Power_On.size(); ++k) {
        if (f.Power_On[k] != 0 && f.Power_On[k] != 255) {
            return "Power_On(" + std::to_string(k) + ") is " + std::to_string(f.Power_On[k]);
        }
        if (f.Power_Time[k] > 12) {
            return "Power_Time(" + std::to_string(k) + ") is " + std::to_string(f.Power_Time[k]);
        }
    }
    if (f.Power_On[4] != 0) {
        return "Power_On(4) is " + std::to_string(f.Power_On[4]);
    }
    if (f.Lives > 3) {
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

// Every place and size of the scene, the ball's computed position and every other float of the
// board is a finite number.
inline std::string brokenPlaces(const Form1& f) {
    return detail::finiteState(f) ? std::string() : "a position is not finite";
}

inline std::string broken(const Form1& f) {
    std::string state = brokenState(f);
    return state.empty() ? brokenPlaces(f) : state;
}

} // namespace invariants
