// The form's key-down and key-up: held mark, launch, power triggers, arrows and pause.

#include "board/form1.h"
#include "board/powers.h"
#include "board/rules.h"

namespace {

using namespace keys;

} // namespace

void Form1::Form_KeyDown(std::int16_t KeyCode, std::int16_t Shift) {
    Key_Hold = -1;

    // Equality with CtrlOnly means Ctrl alone: Ctrl with Shift gives 3 and does not launch.
    if (Ball_Prev[0] == CCL.Left && Shift == CtrlOnly && !Difficult_fm.Visible) {
        Timer1.Enabled = true;
        Timer2.Enabled = true;
        Timer3.Enabled = true;
        // Seeding comes before the two draws below, so that both steps follow from the new seed.
        platform_->Randomize(platform_->SecondsSinceMidnight());
        Ball_Step[0] = drawStep(false);
        Ball_Step[1] = drawStep(false);
    }

    for (std::size_t k = 0; k < Magics.size(); ++k) {
        // For k = 2 the key is 112 + 2 = 114, F3; a disabled label ignores its key.
        if (!Magics[k].Enabled || KeyCode != KeyF1 + static_cast<std::int16_t>(k)) {
            continue;
        }
        const powers::Power& power = powers::Table[k];
        // Only TnT, k = 4, has no start, so F5 leaves Power_On untouched.
        if (power.start == nullptr) {
            dropBomb();
            continue;
        }
        Power_On[k] = powers::On;
        power.start(*this);
    }

    if (KeyCode == KeyLeft) {
        Key_Dir = KeyLeft;
    }
    if (KeyCode == KeyRight) {
        Key_Dir = KeyRight;
    }

    if (KeyCode == KeySpace && !Difficult_fm.Visible) {
        Ball_X = CCL.Left;
        // Timer1 alone decides whether Space pauses or resumes; all three timers then switch
        // together.
        if (Timer1.Enabled) {
            Timer1.Enabled = false;
            Timer2.Enabled = false;
            Timer3.Enabled = false;
            Label7.Visible = true;
            return;
        }
        Timer1.Enabled = true;
        Timer2.Enabled = true;
        Timer3.Enabled = true;
        Label7.Visible = false;
    }
}

void Form1::Form_KeyUp(std::int16_t /*KeyCode*/, std::int16_t /*Shift*/) {
    // Any release stops the paddle, even while another key is still down.
    Key_Hold = 0;
    // A non-arrow press sets Key_Hold but not Key_Dir, so an old direction would otherwise survive
    // into it.
    Key_Dir = 0;
}
