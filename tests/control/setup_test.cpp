/*
 * Exercises the set-up steps directly on a board, one at a time, rather than through the buttons
 * that run them. Each test first spoils the state a step is expected to overwrite, calls the step,
 * then checks both what changed and what had to stay. Random numbers are scripted by filling the
 * platform's draws before the call, so brick colours and prize places become exact values, and the
 * draw count shows how many numbers a step used up. Tests of the power reset start from a shared
 * board on which several powers are running.
 */
#include "fake_platform.h"
#include "print_case.h"

#include <gtest/gtest.h>

namespace {

using ::PrintTo; // cases print by name

constexpr float JustBelowOne = 0x1.fffffep-1F; // 0.99999994, the largest float below 1

// One colour channel from one draw: r × 255 rounded to the nearest integer, halves to even.
struct ChannelCase {
    const char* name;
    float r;
    // The channel's value before it is shifted into place; the test moves it up by 8 bits per
    // channel.
    Colour want;
};

class BrickColour : public testing::TestWithParam<ChannelCase> {};

// The draw goes in turn to red, green and blue of brick 0; the other two channels draw 0.
TEST_P(BrickColour, RoundsEachChannelOfItsOwnDraw) {
    const ChannelCase& c = GetParam();
    for (int channel = 0; channel < 3; ++channel) {
        SCOPED_TRACE(channel);
        // A fresh board for each channel, so that the scripted draws start again at brick 0's red.
        Board b;
        b.platform.draws = {0.0F, 0.0F, 0.0F};
        b.platform.draws[static_cast<std::size_t>(channel)] = c.r;
        b.form.Computing_Hits();
        // Red sits in the lowest byte, green 8 bits up and blue 16. A draw of 0.5 gives 127.5,
        // which rounds to 128; as green that is 128 << 8 = 32768, with red and blue at 0.
        EXPECT_EQ(b.form.Obj[0].BackColor, c.want << (8 * channel));
    }
}

// 0.5 / 255 and 254.5 / 255 are not floats: the cases are the floats on either side of them.
INSTANTIATE_TEST_SUITE_P(ComputingHits, BrickColour,
                         testing::Values(ChannelCase{"Zero", 0.0F, 0},
                                         ChannelCase{"JustBelowHalfAStepIsZero", 0x1.0101p-9F, 0},
                                         ChannelCase{"JustAboveHalfAStepIsOne", 0x1.010102p-9F, 1},
                                         ChannelCase{"ExactHalfRoundsToEven", 0.5F, 128},
                                         ChannelCase{"JustBelowTheTopHalfStepIs254", 0x1.fefefep-1F, 254},
                                         ChannelCase{"JustAboveTheTopHalfStepIs255", 0x1.feffp-1F, 255},
                                         ChannelCase{"LargestDrawIs255", JustBelowOne, 255}),
                         [](const testing::TestParamInfo<ChannelCase>& info) { return info.param.name; });

TEST(ComputingHits, TakesRedGreenBlueDrawsBrickByBrick) {
    Board b;
    // Draw n is n / 255, so channel values count up 0, 1, 2, ... through the 159 draws.
    for (int n = 0; n < 159; ++n) {
        b.platform.draws.push_back(static_cast<float>(n) / 255.0F);
    }
    b.platform.draws.push_back(JustBelowOne); // must stay untaken
    b.form.Computing_Hits();
    // Three draws for each of the 53 bricks; a count of 160 would mean the extra draw was taken as
    // well.
    EXPECT_EQ(b.platform.drawCount, 159);
    for (std::size_t i = 0; i < b.form.Obj.size(); ++i) {
        // Brick i takes draws 3i, 3i + 1 and 3i + 2. Brick 2 therefore gets red 6, green 7 and
        // blue 8, and the last brick, 52, gets 156, 157 and 158, so no channel overflows its byte.
        const auto red = static_cast<Colour>(3 * i);
        EXPECT_EQ(b.form.Obj[i].BackColor, red + 256 * (red + 1) + 65536 * (red + 2)) << "brick " << i;
    }
    EXPECT_TRUE(b.platform.seeds.empty());
}

TEST(ComputingHits, ShowsEveryBrickDisablesEveryPowerAndZeroesTheCounters) {
    Board b;
    for (std::size_t i = 0; i < b.form.Obj.size(); ++i) {
        // Alternate bricks start hidden, so showing them is tested from both states.
        b.form.Obj[i].Visible = i % 2 == 0;
        // Leftovers that are not whole numbers: the exact comparison with 0.0 below passes only if
        // the counters are truly cleared.
        b.form.Hit_Down[i] = 0.1;
        b.form.Hit_Up[i] = 0.30000000000000004;
    }
    for (auto& label : b.form.Magics) {
        label.Enabled = true;
    }
    b.form.Computing_Hits();
    for (std::size_t i = 0; i < b.form.Obj.size(); ++i) {
        EXPECT_TRUE(b.form.Obj[i].Visible) << i;
        // Bricks come out shown but not enabled; the two flags are independent.
        EXPECT_FALSE(b.form.Obj[i].Enabled) << i;
        EXPECT_EQ(b.form.Hit_Down[i], 0.0) << i;
        EXPECT_EQ(b.form.Hit_Up[i], 0.0) << i;
    }
    for (const auto& label : b.form.Magics) {
        EXPECT_FALSE(label.Enabled);
    }
}

TEST(RandomPrize, HidesEachPrizeOnTheExactPlaceOfADrawnBrick) {
    Board b;
    for (std::size_t i = 0; i < b.form.Obj.size(); ++i) {
        // Gives every brick a place of its own, so a prize's position identifies its brick. The
        // fractions .25 and .5 are exact in a float, so a place rounded on the way would fail the
        // comparison.
        b.form.Obj[i].Left = 400.25F + 100 * static_cast<float>(i);
        b.form.Obj[i].Top = 700.5F + 50 * static_cast<float>(i);
    }
    for (auto& prize : b.form.ImgPrize) {
        prize.Visible = true;
    }
    // b is the integer part of r × 52: brick 52 is never drawn.
    b.platform.draws = {0.0F, 0x1.3b13bp-6F, 0x1.3b13b2p-6F, 0.5F, JustBelowOne};
    // The second and third draws lie just below and just above 1/52, so their products fall on
    // either side of 1 and pick bricks 0 and 1. 0.5 gives 26, and the largest draw gives just
    // under 52, hence 51. Prizes 0 and 1 share brick 0: repeats are allowed.
    const std::array<std::size_t, 5> want{0, 0, 1, 26, 51};
    b.form.Random_Prize();
    EXPECT_EQ(b.platform.drawCount, 5);
    for (std::size_t k = 0; k < want.size(); ++k) {
        const Image& prize = b.form.ImgPrize[k];
        EXPECT_FALSE(prize.Visible) << k;
        EXPECT_EQ(prize.Left, b.form.Obj[want[k]].Left) << k;
        EXPECT_EQ(prize.Top, b.form.Obj[want[k]].Top) << k;
        EXPECT_EQ(prize.Width, 435.0F) << k;
    }
    EXPECT_TRUE(b.platform.seeds.empty());
}

// A board with every power's trace on it: running powers, enabled labels, changed captions,
// bombs placed, the huge ball, the wide plates and the wall border.
struct PoweredBoard : Board {
    PoweredBoard() {
        // Entry 3, Super Ball, stays off on purpose, so the speed ceiling set below must survive
        // the reset.
        form.Power_On = {255, 255, 255, 0, 0};
        form.Power_Time = {3, 0, 7, 12, 0};
        // Appending keeps the design text in front, so the reset has to restore the whole caption
        // and not just part of it.
        for (std::size_t k = 0; k < 4; ++k) {
            form.Magics[k].Caption += " 5";
        }
        for (auto& label : form.Magics) {
            label.Enabled = true;
        }
        for (auto& bomb : form.TNT_Img) {
            bomb.Visible = true;
        }
        form.CCL.Width = 370;
        form.CCL.Height = 330;
        // A place away from the paddle, to show that the reset resizes the ball without moving it.
        form.CCL.Left = 3000;
        form.CCL.Top = 4000;
        form.plate[0].Width = form.plate[1].Width = 2300;
        form.GScreen.BorderColor = colours::White;
        form.GScreen.BorderWidth = 3;
        form.Speed_Max = 120;
    }
};

TEST(PowersSetting, LeavesEveryPowerOffAndEveryEffectTakenBack) {
    PoweredBoard b;
    b.form.Powers_Setting();
    EXPECT_EQ(b.form.Power_On, (std::array<std::uint8_t, 5>{0, 0, 0, 0, 0}));
    EXPECT_EQ(b.form.Power_Time, (std::array<std::uint8_t, 5>{12, 12, 12, 12, 12}));
    for (const auto& label : b.form.Magics) {
        EXPECT_FALSE(label.Enabled);
    }
    EXPECT_EQ(b.form.Magics[0].Caption, "Wide Plate (F1)");
    EXPECT_EQ(b.form.Magics[1].Caption, "Strong Plate (F2)");
    EXPECT_EQ(b.form.Magics[2].Caption, "Huge Ball (F3)");
    EXPECT_EQ(b.form.Magics[3].Caption, "Super Ball(F4)");
    EXPECT_EQ(b.form.Magics[4].Caption, "TnT (f5)");
    for (const auto& bomb : b.form.TNT_Img) {
        EXPECT_FALSE(bomb.Visible);
    }
    EXPECT_EQ(b.form.CCL.Width, 280.0F); // not the design 285
    EXPECT_EQ(b.form.CCL.Height, 285.0F);
    EXPECT_EQ(b.form.CCL.Left, 3000.0F);
    EXPECT_EQ(b.form.CCL.Top, 4000.0F);
    EXPECT_EQ(b.form.plate[0].Width, 1680.0F);
    EXPECT_EQ(b.form.plate[1].Width, 1680.0F);
    EXPECT_EQ(b.form.GScreen.BorderWidth, 1);
    EXPECT_EQ(b.form.GScreen.BorderColor, colours::Black);
    // Super Ball was not in effect: its fill and the speed ceiling are not set-up's business.
    EXPECT_EQ(b.form.Speed_Max, 120);
    EXPECT_EQ(b.form.CCL.FillColor, colours::Black);
    EXPECT_EQ(b.platform.drawCount, 0);
}

TEST(PowersSetting, TwiceLeavesTheSameStateAsOnce) {
    PoweredBoard b;
    // Turns on the one power the shared board leaves off. The first run clears its flag, so the
    // second must find nothing to take back; a speed ceiling adjusted twice would show up below.
    b.form.Power_On[3] = 255;
    b.form.CCL.FillColor = colours::Green;
    b.form.Powers_Setting();
    // A copy by value, so the second run cannot alter what it is compared with.
    const Form1 once = b.form;
    b.form.Powers_Setting();
    EXPECT_EQ(b.form.Power_On, once.Power_On);
    EXPECT_EQ(b.form.Power_Time, once.Power_Time);
    EXPECT_EQ(b.form.Speed_Max, once.Speed_Max);
    EXPECT_TRUE(b.form.Magics == once.Magics);
    EXPECT_TRUE(b.form.TNT_Img == once.TNT_Img);
    EXPECT_TRUE(b.form.CCL == once.CCL);
    EXPECT_TRUE(b.form.plate == once.plate);
    EXPECT_TRUE(b.form.GScreen == once.GScreen);
}

// A Super Ball still in effect at set-up gets the end that its countdown would have given it.
struct MendCase {
    const char* name;
    // Goes into Power_On[3]: 255 while the power runs, 0 when it is off.
    std::uint8_t superBall;
    Colour fill;
    std::uint8_t speedMax;
    Colour wantFill;
    std::uint8_t wantSpeedMax;
};

class SuperBallMend : public testing::TestWithParam<MendCase> {};

TEST_P(SuperBallMend, RestoresTheBallOnlyWhileSuperBallIsOn) {
    const MendCase& c = GetParam();
    Board b;
    b.form.Power_On[3] = c.superBall;
    b.form.CCL.FillColor = c.fill;
    b.form.Speed_Max = c.speedMax;
    b.form.Powers_Setting();
    EXPECT_EQ(b.form.CCL.FillColor, c.wantFill);
    EXPECT_EQ(b.form.Speed_Max, c.wantSpeedMax);
    // The flag ends at 0 in both cases, which is what keeps a later reset from mending the ball
    // again.
    EXPECT_EQ(b.form.Power_On[3], 0);
}

// With the flag at 255, a green ball and a ceiling of 135 become black and 90. With it at 0, the
// ceiling of 125 has to come through unchanged, since it belongs to the chosen difficulty.
INSTANTIATE_TEST_SUITE_P(PowersSetting, SuperBallMend,
                         testing::Values(MendCase{"InEffect", 255, colours::Green, 135, colours::Black, 90},
                                         MendCase{"OffKeepsTheDifficultysCeiling", 0, colours::Black, 125,
                                                  colours::Black, 125}),
                         [](const testing::TestParamInfo<MendCase>& info) { return info.param.name; });

TEST(TntImgSetting, HidesTheBombsAndNothingElse) {
    Board b;
    for (auto& bomb : b.form.TNT_Img) {
        bomb.Visible = true;
        // Moved as well as shown, so that a reset of the position would be noticed.
        bomb.Left = 2000;
    }
    b.form.Magics[4].Enabled = true;
    b.form.Tnt_img_Setting();
    for (const auto& bomb : b.form.TNT_Img) {
        EXPECT_FALSE(bomb.Visible);
        EXPECT_EQ(bomb.Left, 2000.0F);
    }
    // Narrower than the full power reset, which disables this label too: here only the bombs'
    // visibility may change.
    EXPECT_TRUE(b.form.Magics[4].Enabled);
}

} // namespace
