// The ball and paddle tick, and the re-seating of paddle and ball.

#include "board/form1.h"
#include "board/powers.h"
#include "board/rules.h"

#include <string>

namespace {

constexpr float LossMargin = 50; // twips beyond the field top or bottom
constexpr float PaddleGap = 100; // twips between the bottom paddle and the field bottom
using namespace keys;

} // namespace

void Form1::Timer1_Timer() {
    Label3.Caption = "Life:" + std::to_string(Lives);
    Label4.Caption = "Score:" + std::to_string(Score);

    platform_->Randomize(platform_->SecondsSinceMidnight());

    PictureBox& bottom = plate[0];
    PictureBox& top = plate[1];
    if (Key_Hold == -1) {
        if (Key_Dir == KeyLeft) {
            bottom.Left = bottom.Left - rules::PaddleStep;
            bottom.BackColor = colours::Red;
        }
        if (Ball_Step[0] == 0) {
            Ball_X = bottom.Left + bottom.Width / 2 - CCL.Width / 2;
        }
        if (Key_Dir == KeyRight) {
            bottom.Left = bottom.Left + rules::PaddleStep;
            bottom.BackColor = colours::Red;
        }
    } else {
        bottom.BackColor = colours::Black;
    }
    top.BackColor = bottom.BackColor;

    const float fieldLeft = GScreen.Left;
    const float fieldRight = GScreen.Left + GScreen.Width;
    const float fieldTop = GScreen.Top;
    const float fieldBottom = GScreen.Top + GScreen.Height;
    if (bottom.Left < fieldLeft) {
        bottom.Left = fieldLeft;
    }
    if (fieldRight < bottom.Left + bottom.Width) {
        bottom.Left = fieldRight - bottom.Width;
    }
    top.Left = bottom.Left;

    Ball_X = Ball_X + static_cast<float>(Ball_Step[0]);
    Ball_Y = Ball_Y - static_cast<float>(Ball_Step[1]);
    Ball_Prev[0] = CCL.Left;
    Ball_Prev[1] = CCL.Top;
    CCL.Left = Ball_X;
    CCL.Top = Ball_Y;

    if (Ball_X > fieldRight - CCL.Width) {
        Ball_Step[0] = static_cast<std::int16_t>(-Ball_Step[0]);
    }
    if (Ball_X < fieldLeft) {
        Ball_Step[0] = static_cast<std::int16_t>(-Ball_Step[0]);
    }

    // The top paddle returns the ball only when the ball's left edge lies right of its left end.
    if (CCL.Top < top.Top + top.Height && CCL.Top > top.Top && CCL.Left < top.Left + top.Width &&
        CCL.Left + CCL.Width > top.Left && CCL.Left > top.Left) {
        Ball_Step[1] = static_cast<std::int16_t>(-Ball_Step[1]);
    }

    if (CCL.Top + CCL.Height > bottom.Top && CCL.Top + CCL.Height < bottom.Top + bottom.Height &&
        CCL.Left < bottom.Left + bottom.Width && CCL.Left + CCL.Width > bottom.Left) {
        if (Key_Hold == -1 && Key_Dir == KeyLeft) {
            Ball_Step[0] = drawStep(false);
            Ball_Step[1] = drawStep(false);
        } else if (Key_Hold == -1 && Key_Dir == KeyRight) {
            Ball_Step[0] = drawStep(true);
            Ball_Step[1] = drawStep(false);
        } else {
            // With no arrow recorded (no key held, or Ctrl, Space or a function key still down)
            // the paddle returns the ball as it came; it must never let it fall through.
            Ball_Step[1] = static_cast<std::int16_t>(-Ball_Step[1]);
        }
    }

    if (Power_On[3] == powers::On || Power_On[1] == powers::On) {
        if (Ball_Y + CCL.Height > fieldBottom || Ball_Y < fieldTop) {
            Ball_Step[1] = static_cast<std::int16_t>(-Ball_Step[1]);
        }
    }

    // With no life left (the keyboard restarted the timers behind the game-over panel) a loss
    // only leads to the game-over step again; the count never goes below 0.
    if ((CCL.Top > fieldBottom + LossMargin || CCL.Top < fieldTop - LossMargin) && Lives > 0) {
        Lives = static_cast<std::uint8_t>(Lives - 1);
        Picture_Position();
        Timer2.Enabled = false;
    }

    if (Lives == 0) {
        G_over_fm.Visible = true;
        platform_->SetFocus(Command2);
        Timer1.Enabled = false;
        Timer2.Enabled = false;
        Timer3.Enabled = false;
        plate[0].Visible = false;
        plate[1].Visible = false;
        CCL.Visible = false;
    }
}

void Form1::Picture_Position() {
    PictureBox& bottom = plate[0];
    bottom.Left = GScreen.Left + GScreen.Width / 2 - bottom.Width / 2;
    bottom.Top = GScreen.Top + GScreen.Height - bottom.Height - PaddleGap;
    CCL.Left = bottom.Left + bottom.Width / 2 - CCL.Width / 2;
    CCL.Top = bottom.Top - CCL.Height;
    Ball_Step[0] = 0;
    Ball_Step[1] = 0;
    Play_Time[0] = 0;
    Play_Time[1] = 0;
    Ball_X = CCL.Left;
    Ball_Y = CCL.Top;
}
