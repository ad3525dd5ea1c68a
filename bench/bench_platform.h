#pragma once

#include "board/form1.h"
#include "board/platform.h"
#include "board/rules.h"

#include <cstdint>
#include <string>

// A platform that costs next to nothing, so a benchmark measures the game and not its services:
// the clock stands still and the draws come from a small linear congruential generator.
class BenchPlatform : public Platform {
public:
    float SecondsSinceMidnight() override { return 43200.0F; }
    std::uint8_t SecondOfMinute() override { return 0; }
    float Rnd() override {
        state_ = state_ * 1664525u + 1013904223u;
        // The top 24 bits fill a float's mantissa exactly, so the draw stays below 1.
        return static_cast<float>(state_ >> 8) / 16777216.0F;
    }
    void Randomize(float seed) override { state_ = static_cast<std::uint32_t>(seed); }
    void MsgBox(const std::string& /*text*/, const std::string& /*title*/) override {}
    void End() override {}
    void SetFocus(const PushButton& /*button*/) override {}

private:
    std::uint32_t state_ = 1;
};

// Brings a loaded board to play: Medium chosen, Start pressed, the ball launched with Ctrl.
inline void launchBall(Form1& form) {
    form.chooseOption(1);
    form.Cmd_Start_Click();
    // Ctrl launches only a ball that the ball tick has seen at rest, as it has in the game.
    form.Beat();
    form.Form_KeyDown(keys::KeyCtrl, keys::CtrlOnly);
    form.Form_KeyUp(keys::KeyCtrl, 0);
}
