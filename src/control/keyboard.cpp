// The form's key-down and key-up: held mark, launch, power triggers, arrows and pause.

#include "board/form1.h"
#include "board/keys.h"
#include "board/powers.h"

namespace {

using namespace keys;

} // namespace

void Form1::Form_KeyDown(std::int16_t KeyCode, std::int16_t Shift) {
    Key_Hold = -1;

    if (Ball_Prev[0] == CCL.Left && Shift == CtrlOnly && !Difficult_fm.Visible) {
        Timer1.Enabled = true;
        Timer2.Enabled = true;
        Timer3.Enabled = true;
        platform_->Randomize(platform_->SecondsSinceMidnight());
        Ball_Step[0] = drawStep(false);
        Ball_Step[1] = drawStep(false);
    }

    for (std::size_t k = 0; k < Magics.size(); ++k) {
        if (!Magics[k].Enabled || KeyCode != KeyF1 + static_cast<std::int16_t>(k)) {
            continue;
        }
        switch (k) {
        case 0:
            Power_On[0] = powers::On;
            plate[0].Width = powers::WidePlateWidth;
            plate[1].Width = plate[0].Width;
            break;
        case 1:
            Power_On[1] = powers::On;
            GScreen.BorderColor = colours::White;
            GScreen.BorderWidth = powers::WallBorderWidth;
            break;
        case 2:
            Power_On[2] = powers::On;
            CCL.Width = powers::HugeBallWidth;
            CCL.Height = powers::HugeBallHeight;
            break;
        case 3:
            Power_On[3] = powers::On;
            GScreen.BorderColor = colours::White;
            GScreen.BorderWidth = powers::WallBorderWidth;
            CCL.FillColor = colours::Green;
            Speed_Max = powers::SuperBallSpeed;
            break;
        default:
            dropBomb();
            break;
        }
    }

    if (KeyCode == KeyLeft) {
        Key_Dir = KeyLeft;
    }
    if (KeyCode == KeyRight) {
        Key_Dir = KeyRight;
    }

    if (KeyCode == KeySpace && !Difficult_fm.Visible) {
        Ball_X = CCL.Left;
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
    Key_Dir = 0;
}
