// The ball and paddle tick, and the re-seating of paddle and ball.

#include "board/form1.h"
#include "board/powers.h"
#include "board/rules.h"
#include "play/contacts.h"

#include <string>

namespace {

constexpr float PaddleGap = 100; // twips between the bottom paddle and the field bottom
using namespace keys;

std::int16_t negated(std::int16_t step) {
    return static_cast<std::int16_t>(-step);
}

std::string livesCaption(std::uint8_t lives) {
    return "Life:" + std::to_string(lives);
}

std::string scoreCaption(std::int16_t score) {
    return "Score:" + std::to_string(score);
}

} // namespace

void Form1::Timer1_Timer() {
    showLivesAndScore();
    platform_->Randomize(platform_->SecondsSinceMidnight());
    drivePaddles();
    moveBall();
    bounceOffSideWalls();
    bounceOffPaddles();
    bounceOffEdgesAsWalls();
    takeALifeIfLost();
    endTheGameIfNoLifeIsLeft();
}

void Form1::showLivesAndScore() {
    Label3.Caption = livesCaption(Lives);
    Label4.Caption = scoreCaption(Score);
}

bool Form1::showsLivesAndScore() const {
    return Label3.Caption == livesCaption(Lives) && Label4.Caption == scoreCaption(Score);
}

// A held arrow moves the bottom paddle, and a ball at rest follows it; the top one mirrors it.
void Form1::drivePaddles() {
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

    const contacts::Field field = contacts::fieldOf(GScreen);
    if (bottom.Left < field.left) {
        bottom.Left = field.left;
    }
    if (field.right < bottom.Left + bottom.Width) {
        bottom.Left = field.right - bottom.Width;
    }
    top.Left = bottom.Left;
}

void Form1::moveBall() {
    Ball_X = Ball_X + static_cast<float>(Ball_Step[0]);
    Ball_Y = Ball_Y - static_cast<float>(Ball_Step[1]);
    Ball_Prev[0] = CCL.Left;
    Ball_Prev[1] = CCL.Top;
    CCL.Left = Ball_X;
    CCL.Top = Ball_Y;
}

void Form1::bounceOffSideWalls() {
    const contacts::Field field = contacts::fieldOf(GScreen);
    if (contacts::pastRightWall(Ball_X, CCL, field)) {
        Ball_Step[0] = negated(Ball_Step[0]);
    }
    if (contacts::pastLeftWall(Ball_X, field)) {
        Ball_Step[0] = negated(Ball_Step[0]);
    }
}

void Form1::bounceOffPaddles() {
    if (contacts::touchesTopPaddle(CCL, plate[1])) {
        Ball_Step[1] = negated(Ball_Step[1]);
    }

    if (contacts::touchesBottomPaddle(CCL, plate[0])) {
        if (Key_Hold == -1 && Key_Dir == KeyLeft) {
            Ball_Step[0] = drawStep(false);
            Ball_Step[1] = drawStep(false);
        } else if (Key_Hold == -1 && Key_Dir == KeyRight) {
            Ball_Step[0] = drawStep(true);
            Ball_Step[1] = drawStep(false);
        } else {
            // With no arrow recorded (no key held, or Ctrl, Space or a function key still down)
            // the paddle returns the ball as it came; it must never let it fall through.
            Ball_Step[1] = negated(Ball_Step[1]);
        }
    }
}

// While Strong Plate or Super Ball runs, the field's top and bottom edges return the ball too.
void Form1::bounceOffEdgesAsWalls() {
    if (Power_On[powers::SuperBall] != powers::On && Power_On[powers::StrongPlate] != powers::On) {
        return;
    }
    const contacts::Field field = contacts::fieldOf(GScreen);
    if (contacts::pastBottomEdge(Ball_Y, CCL, field) || contacts::pastTopEdge(Ball_Y, field)) {
        Ball_Step[1] = negated(Ball_Step[1]);
    }
}

void Form1::takeALifeIfLost() {
    const contacts::Field field = contacts::fieldOf(GScreen);
    // With no life left (the keyboard restarted the timers behind the game-over panel) a loss
    // only leads to the game-over step again; the count never goes below 0.
    if (contacts::pastLossMargin(CCL, field) && Lives > 0) {
        Lives = static_cast<std::uint8_t>(Lives - 1);
        Picture_Position();
        Timer2.Enabled = false;
    }
}

void Form1::endTheGameIfNoLifeIsLeft() {
    if (Lives != 0) {
        return;
    }
    G_over_fm.Visible = true;
    platform_->SetFocus(Command2);
    Timer1.Enabled = false;
    Timer2.Enabled = false;
    Timer3.Enabled = false;
    plate[0].Visible = false;
    plate[1].Visible = false;
    CCL.Visible = false;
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
