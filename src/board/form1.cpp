/*
 * Sets the starting state, runs one beat of play, and holds helpers for the clock text, the random
 * steps and the option group. Form_Load follows the constructor, because it takes the ball's
 * position from CCL. It must precede play, because Speed_Max, Level_No and Lives are zero until
 * then.
 */
#include "board/form1.h"
#include "board/rules.h"

#include <array>
#include <cmath>
#include <cstdio>

void Form1::Form_Load() {
    Speed_Max = rules::DifficultySpeeds[0]; // Easy, until a difficulty is chosen
    Level_No = 1;
    Lives = rules::LivesAtStart;
    Hit_Down.fill(0);
    Hit_Up.fill(0);
    for (std::size_t i = 0; i < Lay_Top.size(); ++i) {
        Lay_Top[i].fill(0);
        Lay_Left[i].fill(0);
    }
    Power_Time.fill(0);
    Power_On.fill(0);
    KeyPreview = true;
    Ball_Y = CCL.Top;
    Ball_X = CCL.Left;
}

void Form1::Beat() {
    // Each timer's Enabled is read just before its tick: a tick may switch the later ones off.
    if (Timer1.Enabled) {
        Timer1_Timer();
    }
    if (Timer2.Enabled) {
        Timer2_Timer();
    }
    if (Timer3.Enabled) {
        Timer3_Timer();
    }
}

std::string Form1::clockCaption(std::uint8_t minutes, std::uint8_t seconds) {
    // Sixteen characters are enough for the longest text, "Time:255:255", and its terminator.
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "Time:%02u:%02u", unsigned{minutes}, unsigned{seconds});
    return text.data();
}

// With Speed_Max at 75, a draw of 0.5 gives 55, or -55 when negative. Rounding down is why a draw
// near 1 gives 74 one way but -75 the other.
std::int16_t Form1::drawStep(bool negative) {
    const double r = platform_->Rnd();
    const double ceiling = Speed_Max;
    const double step = negative ? r * (35.0 - ceiling) - 35.0 : r * (ceiling - 35.0) + 35.0;
    return static_cast<std::int16_t>(std::floor(step));
}

void Form1::chooseOption(std::size_t index) {
    for (std::size_t k = 0; k < Options.size(); ++k) {
        Options[k].Value = k == index;
    }
}
