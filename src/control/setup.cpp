// The set-up procedures that put the board into its starting state for a level.

#include "board/form1.h"
#include "board/powers.h"

#include <cmath>

void Form1::Computing_Hits() {
    for (auto& label : Magics) {
        label.Enabled = false;
    }
    for (std::size_t i = 0; i < Obj.size(); ++i) {
        const float r1 = platform_->Rnd();
        const float r2 = platform_->Rnd();
        const float r3 = platform_->Rnd();
        // Halfway values go to the even channel (the default rounding mode). The product is taken
        // in double, where it is exact: in single precision a draw just past 0.5 / 255 or 254.5 / 255
        // would round onto the halfway value and then down to the even neighbour.
        const auto channel = [](float r) {
            return static_cast<Colour>(std::nearbyint(static_cast<double>(r) * 255.0));
        };
        Obj[i].BackColor = channel(r1) + 256 * channel(r2) + 65536 * channel(r3);
        Obj[i].Visible = true;
        Hit_Down[i] = 0;
        Hit_Up[i] = 0;
    }
}

void Form1::Random_Prize() {
    for (auto& prize : ImgPrize) {
        prize.Visible = false;
        // Draws among bricks 0 to n - 1, where n is the upper bound: the last brick never holds a prize.
        // The product is taken in double, so that a draw just below 1 cannot round up to n.
        const std::size_t n = Obj.size() - 1;
        const auto b =
            static_cast<std::size_t>(static_cast<double>(platform_->Rnd()) * static_cast<double>(n));
        prize.Top = Obj[b].Top;
        prize.Left = Obj[b].Left;
    }
}

void Form1::Powers_Setting() {
    // Every timed power's effect is taken back; Super Ball's only while it runs, which would
    // otherwise leave its green, fast ball to the next game.
    for (std::size_t k = 0; k < powers::TimedCount; ++k) {
        const powers::Power& power = powers::Table[k];
        if (power.setUpEndsAlways || Power_On[k] == powers::On) {
            power.end(*this);
        }
    }
    for (std::size_t k = 0; k < Power_Time.size(); ++k) {
        Power_Time[k] = powers::Seconds;
        Magics[k].Enabled = false;
        Power_On[k] = powers::Off;
    }
    Tnt_img_Setting();
    for (std::size_t k = 0; k < powers::TimedCount; ++k) {
        Magics[k].Caption = powers::Table[k].caption;
    }
}

void Form1::Tnt_img_Setting() {
    for (auto& bomb : TNT_Img) {
        bomb.Visible = false;
    }
}
