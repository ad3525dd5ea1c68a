// The prize and power tick: falling prizes, their catch, and the timed powers' countdown.

#include "board/form1.h"
#include "board/powers.h"
#include "board/rules.h"
#include "play/contacts.h"

#include <string>

void Form1::Timer3_Timer() {
    for (std::size_t k = 0; k < ImgPrize.size(); ++k) {
        Image& prize = ImgPrize[k];
        if (prize.Visible) {
            prize.Top = prize.Top + rules::PrizeFall;
        }
        if (contacts::catches(plate[0], prize)) {
            prize.Visible = false;
            Magics[k].Enabled = true;
        }
    }

    for (std::size_t k = 0; k < powers::TimedCount; ++k) {
        if (Power_On[k] == powers::On && Power_Time[k] == 0) {
            Power_On[k] = powers::Off;
            Magics[k].Enabled = false;
            powers::Table[k].end(*this);
        }
    }

    // A second counts whenever the second of the minute has changed, so a power lasts its
    // twelve seconds across a minute's turn too; at most one per tick.
    for (std::size_t k = 0; k < Power_On.size(); ++k) {
        const std::uint8_t second = platform_->SecondOfMinute();
        if (Power_On[k] == powers::On && Last_Sec[1] != second) {
            Power_Time[k] = static_cast<std::uint8_t>(Power_Time[k] - 1);
        }
    }
    if (Power_On[powers::SuperBall] == powers::On) {
        Speed_Max = powers::SuperBallSpeed;
    }

    for (std::size_t k = 0; k < powers::TimedCount; ++k) {
        if (Power_On[k] == powers::On) {
            Magics[k].Caption = std::string(powers::Table[k].caption) + " " + std::to_string(Power_Time[k]);
        }
    }

    Last_Sec[1] = platform_->SecondOfMinute();
}
