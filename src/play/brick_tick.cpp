// The brick and clock tick: the play clock, the brick walk and the prize reveal.

#include "board/form1.h"

namespace {

constexpr double HitStep = 0.1; // a contact counter grows by this per tick of contact

} // namespace

void Form1::Timer2_Timer() {
    // The clock moves whenever the second of the minute has changed, so the turn from 59 to 0
    // counts too; at most one second per tick. At 255:59 the byte of minutes is full: it stops.
    const std::uint8_t second = platform_->SecondOfMinute();
    const bool full = Play_Time[1] == 255 && Play_Time[0] == 59;
    if (second != Last_Sec[0] && !full) {
        Play_Time[0] = static_cast<std::uint8_t>(Play_Time[0] + 1);
        if (Play_Time[0] > 59) {
            Play_Time[1] = static_cast<std::uint8_t>(Play_Time[1] + 1);
            Play_Time[0] = 0;
        }
        Label2.Caption = clockCaption(Play_Time[1], Play_Time[0]);
    }
    Last_Sec[0] = platform_->SecondOfMinute();

    std::size_t hidden = 0;
    for (std::size_t i = 0; i < Obj.size(); ++i) {
        PushButton& brick = Obj[i];
        if (!brick.Visible) {
            ++hidden;
        }
        if (hidden == Obj.size()) {
            Timer1.Enabled = false;
            Timer2.Enabled = false;
            Complete_fm.Visible = true;
        }

        const float ballBottom = CCL.Top + CCL.Height;
        const float ballRight = CCL.Left + CCL.Width;
        const float brickBottom = brick.Top + brick.Height;
        const float brickRight = brick.Left + brick.Width;
        const bool overlapsAcross = (CCL.Left > brick.Left && brickRight > CCL.Left) ||
                                    (ballRight > brick.Left && brickRight > ballRight);
        const auto contact = [&](double& counter) {
            if (overlapsAcross) {
                counter += HitStep;
            }
            // Only the first contact tick makes the counter exactly 0.1.
            if (counter == HitStep && brick.Visible) {
                Ball_Step[1] = static_cast<std::int16_t>(-Ball_Step[1]);
                brick.Visible = false;
                Score = static_cast<std::int16_t>(Score + 10);
            }
        };
        if (ballBottom > brick.Top && brickBottom > ballBottom && Ball_Y > Ball_Prev[1]) {
            contact(Hit_Down[i]);
        }
        if (brickBottom > CCL.Top && CCL.Top > brick.Top && Ball_Y < Ball_Prev[1]) {
            contact(Hit_Up[i]);
        }

        if (!brick.Visible) {
            for (auto& prize : ImgPrize) {
                if (prize.Top == brick.Top && prize.Left == brick.Left) {
                    prize.Visible = true;
                }
            }
        }
    }
}
