#pragma once

#include "board/form1.h"
#include "board/rules.h"

#include <cmath>
#include <cstdlib>
#include <string>

// The game's invariants, as every handler must leave them. Returns the first one broken, or an
// empty string. The fuzzer, the bots and the soak check them after every event and every beat.
namespace invariants {

namespace detail {

template <typename Object> bool finitePlace(const Object& o) {
    return std::isfinite(o.Left) && std::isfinite(o.Top) && std::isfinite(o.Width) && std::isfinite(o.Height);
}

template <typename Array> bool finitePlaces(const Array& objects) {
    for (const auto& o : objects) {
        if (!finitePlace(o)) {
            return false;
        }
    }
    return true;
}

inline bool finiteState(const Form1& f) {
    for (const Shape* s : {&f.GScreen, &f.Shape1, &f.Shape2, &f.Shape3, &f.Shape4, &f.CCL}) {
        if (!finitePlace(*s)) {
            return false;
        }
    }
    for (const Label* l : {&f.Label2, &f.Label3, &f.Label4, &f.Label5, &f.Label7, &f.Cmd_exitlb}) {
        if (!finitePlace(*l)) {
            return false;
        }
    }
    for (const Frame* p : {&f.Powers, &f.Difficult_fm, &f.G_over_fm, &f.Complete_fm}) {
        if (!finitePlace(*p)) {
            return false;
        }
    }
    for (const PushButton* b :
         {&f.Cmd_Start, &f.Command2, &f.Command3, &f.Cmdlevel, &f.VB_Replay, &f.Cmd_Menu, &f.VB_Exit2}) {
        if (!finitePlace(*b)) {
            return false;
        }
    }
    return finitePlaces(f.plate) && finitePlaces(f.Obj) && finitePlaces(f.ImgPrize) &&
           finitePlaces(f.TNT_Img) && finitePlaces(f.Magics) && finitePlaces(f.Options) &&
           std::isfinite(f.Ball_X) && std::isfinite(f.Ball_Y) && std::isfinite(f.Ball_Prev[0]) &&
           std::isfinite(f.Ball_Prev[1]) && std::isfinite(f.Line1.X1) && std::isfinite(f.Line1.Y1) &&
           std::isfinite(f.Line1.X2) && std::isfinite(f.Line1.Y2);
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

// Every place and size of the scene, and the ball's computed position, is a finite number. The
// layout tables only feed the bricks' places, which are checked.
inline std::string brokenPlaces(const Form1& f) {
    return detail::finiteState(f) ? std::string() : "a position is not finite";
}

inline std::string broken(const Form1& f) {
    std::string state = brokenState(f);
    return state.empty() ? brokenPlaces(f) : state;
}

} // namespace invariants
