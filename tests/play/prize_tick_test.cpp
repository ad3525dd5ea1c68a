#include "board/rules.h"
#include "fake_platform.h"
#include "game_values.h"
#include "print_case.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using ::PrintTo; // cases print by name

using namespace keys;

// The bottom paddle at a place of round numbers: 4000..5680 across, 6000..6165 down. A prize is
// 435 × 330.
constexpr float PaddleLeft = 4000;
constexpr float PaddleRight = 5680;
constexpr float PaddleTop = 6000;
constexpr float PaddleBottom = 6165;
constexpr float PrizeWidth = 435;
constexpr float PrizeHeight = 330;

struct PrizeBoard : Board {
    PrizeBoard() {
        form.plate[0].Left = PaddleLeft;
        form.plate[0].Top = PaddleTop;
        form.plate[0].Visible = true;
    }
    // Shows prize k where its bottom edge will be `bottomAfterFall` once this tick has lowered it.
    void drop(std::size_t k, float left, float bottomAfterFall) {
        form.ImgPrize[k].Left = left;
        form.ImgPrize[k].Top = bottomAfterFall - PrizeHeight - Fall;
        form.ImgPrize[k].Visible = true;
    }
};

struct CatchCase {
    const char* name;
    float left;
    float bottomAfterFall;
    bool caught;
};

class PrizeCatch : public testing::TestWithParam<CatchCase> {};

} // namespace

TEST_P(PrizeCatch, NeedsTheBottomStrictlyInsideThePaddleAndSomeOverlap) {
    const CatchCase& c = GetParam();
    PrizeBoard b;
    b.drop(2, c.left, c.bottomAfterFall);
    b.form.Timer3_Timer();
    EXPECT_EQ(b.form.ImgPrize[2].Visible, !c.caught);
    EXPECT_EQ(b.form.Magics[2].Enabled, c.caught);
    EXPECT_EQ(b.form.ImgPrize[2].Top, c.bottomAfterFall - PrizeHeight); // it fell 17 either way
    for (std::size_t k : {0U, 1U, 3U, 4U}) {
        EXPECT_FALSE(b.form.Magics[k].Enabled);
    }
}

INSTANTIATE_TEST_SUITE_P(
    PrizeTick, PrizeCatch,
    testing::Values(CatchCase{"Inside", 4500, 6080, true},
                    CatchCase{"RightEdgeOnThePaddleLeftIsNotCaught", PaddleLeft - PrizeWidth, 6080, false},
                    CatchCase{"RightEdgeJustPastThePaddleLeft", PaddleLeft - PrizeWidth + 1, 6080, true},
                    CatchCase{"LeftEdgeOnThePaddleRightIsNotCaught", PaddleRight, 6080, false},
                    CatchCase{"LeftEdgeJustBeforeThePaddleRight", PaddleRight - 1, 6080, true},
                    CatchCase{"BottomOnThePaddleTopIsNotCaught", 4500, PaddleTop, false},
                    CatchCase{"BottomJustBelowThePaddleTop", 4500, PaddleTop + 1, true},
                    CatchCase{"BottomOnThePaddleBottomIsNotCaught", 4500, PaddleBottom, false},
                    CatchCase{"BottomJustAboveThePaddleBottom", 4500, PaddleBottom - 1, true},
                    CatchCase{"BottomBelowThePaddleIsNotCaught", 4500, PaddleBottom + 100, false}),
    [](const testing::TestParamInfo<CatchCase>& info) { return info.param.name; });

TEST(PrizeTick, APrizeOnThePaddleTopIsCaughtOnTheNextTick) {
    PrizeBoard b;
    b.drop(0, 4500, PaddleTop);
    b.form.Timer3_Timer();
    ASSERT_TRUE(b.form.ImgPrize[0].Visible);
    b.form.Timer3_Timer();
    EXPECT_FALSE(b.form.ImgPrize[0].Visible);
    EXPECT_TRUE(b.form.Magics[0].Enabled);
}

TEST(PrizeTick, AHiddenPrizeNeitherFallsNorIsCaught) {
    PrizeBoard b;
    b.drop(1, 4500, 6080);
    b.form.ImgPrize[1].Visible = false;
    const float top = b.form.ImgPrize[1].Top;
    b.form.Timer3_Timer();
    EXPECT_EQ(b.form.ImgPrize[1].Top, top);
    EXPECT_FALSE(b.form.Magics[1].Enabled);
}

TEST(PrizeTick, TwoPrizesUnderOneBrickAreCaughtTogether) {
    PrizeBoard b;
    for (std::size_t k : {1U, 4U}) {
        b.form.ImgPrize[k].Left = 4200;
        b.form.ImgPrize[k].Top = 5600;
        b.form.ImgPrize[k].Visible = true;
    }
    int ticks = 0;
    while (b.form.ImgPrize[1].Visible && ticks < 20) {
        b.form.Timer3_Timer();
        ++ticks;
        EXPECT_EQ(b.form.ImgPrize[1].Visible, b.form.ImgPrize[4].Visible) << "tick " << ticks;
    }
    EXPECT_EQ(ticks, 5); // bottom 5930 + 5 × 17 = 6015, the first inside the paddle
    EXPECT_TRUE(b.form.Magics[1].Enabled);
    EXPECT_TRUE(b.form.Magics[4].Enabled);
    EXPECT_FALSE(b.form.Magics[0].Enabled);
}

TEST(PrizeTick, AnUncaughtPrizeFallsOnForeverAndTheTopPaddleNeverCatches) {
    PrizeBoard b;
    // Falls through the top paddle (420..585 down, same Left as the bottom one), then beside the bottom one.
    b.form.plate[1].Left = PaddleLeft;
    b.form.plate[1].Top = 420;
    b.form.plate[1].Visible = true;
    b.form.ImgPrize[3].Left = 1000;
    b.form.ImgPrize[3].Top = 0;
    b.form.ImgPrize[3].Visible = true;
    b.form.ImgPrize[0].Left = 4500;
    b.form.ImgPrize[0].Top = 420 - PrizeHeight;
    b.form.ImgPrize[0].Visible = true;
    b.form.plate[0].Left = 8000; // away from both prizes' paths
    for (int tick = 1; tick <= 1000; ++tick) {
        b.form.Timer3_Timer();
        ASSERT_TRUE(b.form.ImgPrize[3].Visible);
        ASSERT_EQ(b.form.ImgPrize[3].Top, 17.0F * static_cast<float>(tick));
    }
    EXPECT_EQ(b.form.ImgPrize[3].Top, 17000.0F); // far beyond the window's bottom
    EXPECT_FALSE(b.form.Magics[3].Enabled);
    EXPECT_TRUE(b.form.ImgPrize[0].Visible); // the top paddle did not catch it
    EXPECT_FALSE(b.form.Magics[0].Enabled);
}

// Power expiry -----------------------------------------------------------------------------------

namespace {

// A board with power k switched on by its key and counted down to its last second, as a player
// would have it: its next countdown tick shows 0, the tick after that ends it.
struct PowerBoard : Board {
    explicit PowerBoard(std::size_t k) {
        form.Powers_Setting();
        form.Speed_Max = 125; // Very Hard, before Super Ball
        form.Magics[k].Enabled = true;
        form.Form_KeyDown(static_cast<std::int16_t>(KeyF1 + k), 0);
        form.Form_KeyUp(static_cast<std::int16_t>(KeyF1 + k), 0);
        form.Power_Time[k] = 1;
    }
    // One tick in a new second of the minute.
    void tickInNewSecond() {
        platform.second = static_cast<std::uint8_t>((form.Last_Sec[1] + 1) % 60);
        form.Timer3_Timer();
    }
};

struct ExpiryCase {
    const char* name;
    std::size_t k;
    std::string lastCaption;
    void (*expectTakenBack)(const Form1&);
};

void widePlateBack(const Form1& f) {
    EXPECT_EQ(f.plate[0].Width, 1680.0F);
    EXPECT_EQ(f.plate[1].Width, 1680.0F);
}
void strongPlateBack(const Form1& f) {
    EXPECT_EQ(f.GScreen.BorderColor, colours::Black);
    EXPECT_EQ(f.GScreen.BorderWidth, 1);
}
void hugeBallBack(const Form1& f) {
    EXPECT_EQ(f.CCL.Width, 280.0F); // not the design 285
    EXPECT_EQ(f.CCL.Height, 285.0F);
}
void superBallBack(const Form1& f) {
    EXPECT_EQ(f.GScreen.BorderColor, colours::Black);
    EXPECT_EQ(f.GScreen.BorderWidth, 1);
    EXPECT_EQ(f.Speed_Max, 90); // not back to the difficulty's 125
    EXPECT_EQ(f.CCL.FillColor, colours::Black);
}

class PowerExpiry : public testing::TestWithParam<ExpiryCase> {};

} // namespace

TEST_P(PowerExpiry, TakesTheEffectBackAndLeavesTheLastCount) {
    const ExpiryCase& c = GetParam();
    PowerBoard b{c.k};
    b.tickInNewSecond();
    ASSERT_EQ(b.form.Power_On[c.k], On);
    ASSERT_EQ(b.form.Power_Time[c.k], 0);
    ASSERT_EQ(b.form.Magics[c.k].Caption, c.lastCaption);

    b.tickInNewSecond();
    EXPECT_EQ(b.form.Power_On[c.k], 0);
    EXPECT_EQ(b.form.Power_Time[c.k], 0); // ended before the countdown could take it below 0
    EXPECT_FALSE(b.form.Magics[c.k].Enabled);
    EXPECT_EQ(b.form.Magics[c.k].Caption, c.lastCaption);
    c.expectTakenBack(b.form);

    // Spent: later ticks leave it alone.
    const Form1 spent = b.form;
    b.tickInNewSecond();
    EXPECT_EQ(b.form.Power_Time[c.k], 0);
    EXPECT_EQ(b.form.Magics[c.k].Caption, c.lastCaption);
    EXPECT_EQ(b.form.Speed_Max, spent.Speed_Max);
}

INSTANTIATE_TEST_SUITE_P(PowerTick, PowerExpiry,
                         testing::Values(ExpiryCase{"WidePlate", 0, "Wide Plate (F1) 0", widePlateBack},
                                         ExpiryCase{"StrongPlate", 1, "Strong Plate (F2) 0", strongPlateBack},
                                         ExpiryCase{"HugeBall", 2, "Huge Ball (F3) 0", hugeBallBack},
                                         ExpiryCase{"SuperBall", 3, "Super Ball(F4) 0", superBallBack}),
                         [](const testing::TestParamInfo<ExpiryCase>& info) { return info.param.name; });

TEST(PowerTick, TheFirstOfStrongPlateAndSuperBallToEndResetsTheSharedBorder) {
    PowerBoard b{1};
    b.form.Magics[3].Enabled = true;
    b.form.Form_KeyDown(KeyF1 + 3, 0);
    b.tickInNewSecond(); // Strong Plate shows 0
    b.tickInNewSecond(); // and ends
    EXPECT_EQ(b.form.Power_On[1], 0);
    EXPECT_EQ(b.form.Power_On[3], On);
    EXPECT_EQ(b.form.GScreen.BorderColor, colours::Black);
    EXPECT_EQ(b.form.GScreen.BorderWidth, 1);
    // Super Ball goes on with its own effects.
    EXPECT_EQ(b.form.CCL.FillColor, colours::Green);
    EXPECT_EQ(b.form.Speed_Max, 135);
    EXPECT_EQ(b.form.Magics[3].Caption, "Super Ball(F4) 10");
}

TEST(PowerTick, SuperBallHoldsTheCeilingAt135OnEveryTick) {
    Board b;
    b.form.Power_On[3] = On;
    b.form.Power_Time[3] = 9;
    for (std::uint8_t ceiling : {80, 100, 125, 90}) {
        b.form.Speed_Max = ceiling;
        b.form.Timer3_Timer(); // the second does not change: no count
        EXPECT_EQ(b.form.Speed_Max, 135);
    }
    EXPECT_EQ(b.form.Power_Time[3], 9);

    b.form.Power_On[3] = 0;
    b.form.Speed_Max = 100;
    b.form.Timer3_Timer();
    EXPECT_EQ(b.form.Speed_Max, 100);
}

// Countdown ---------------------------------------------------------------------------------------

namespace {

struct CountCase {
    const char* name;
    std::uint8_t lastSec;
    std::uint8_t now;
    std::uint8_t timeLeft; // Power_Time of the powers in effect after the tick, from 12
};

class Countdown : public testing::TestWithParam<CountCase> {};

} // namespace

TEST_P(Countdown, CountsOneSecondWheneverTheSecondOfTheMinuteChanged) {
    const CountCase& c = GetParam();
    Board b;
    b.form.Powers_Setting();
    b.form.Power_On[0] = b.form.Power_On[2] = On; // Strong Plate and Super Ball not in effect
    b.form.Last_Sec[1] = c.lastSec;
    b.platform.second = c.now;
    b.form.Timer3_Timer();
    EXPECT_EQ(b.form.Power_Time, (std::array<std::uint8_t, 5>{c.timeLeft, 12, c.timeLeft, 12, 12}));
    EXPECT_EQ(b.form.Last_Sec[1], c.now);
    EXPECT_EQ(b.form.Magics[0].Caption, "Wide Plate (F1) " + std::to_string(c.timeLeft));
    EXPECT_EQ(b.form.Magics[1].Caption, "Strong Plate (F2)");
}

INSTANTIATE_TEST_SUITE_P(
    PowerTick, Countdown,
    testing::Values(CountCase{"SameSecond", 30, 30, 12}, CountCase{"NextSecond", 30, 31, 11},
                    CountCase{"AcrossTheMinutesTurn", 59, 0, 11},
                    // After a pause the recorded second is stale: one count, whichever way.
                    CountCase{"StaleAndLater", 10, 40, 11}, CountCase{"StaleAndEarlier", 40, 10, 11}),
    [](const testing::TestParamInfo<CountCase>& info) { return info.param.name; });

TEST(PowerTick, APowerLastsTwelveCountsAndOneTick) {
    Board b;
    b.form.Powers_Setting();
    b.form.Magics[1].Enabled = true;
    b.form.Last_Sec[1] = 50;
    b.form.Form_KeyDown(KeyF1 + 1, 0);
    int ticks = 0;
    std::uint8_t second = 50;
    while (b.form.Power_On[1] == On && ticks < 100) {
        second = static_cast<std::uint8_t>((second + 1) % 60); // runs across a minute's turn
        b.platform.second = second;
        b.form.Timer3_Timer();
        ++ticks;
        if (ticks == 5) {
            EXPECT_EQ(b.form.Magics[1].Caption, "Strong Plate (F2) 7");
        }
    }
    EXPECT_EQ(ticks, 13);
    EXPECT_EQ(b.form.Magics[1].Caption, "Strong Plate (F2) 0");
}

TEST(PowerTick, ReadsTheSecondOncePerPowerAndOnceAtTheEnd) {
    Board b;
    b.form.Powers_Setting();
    b.form.Power_On[0] = b.form.Power_On[3] = On;
    b.form.Last_Sec[1] = 5;
    // Reads for k = 0 .. 4, then the one recorded in Last_Sec(1); the last value is never read.
    b.platform.secondScript = {5, 6, 6, 6, 6, 7, 42};
    b.form.Timer3_Timer();
    EXPECT_EQ(b.platform.secondScript.size(), 1U);
    EXPECT_EQ(b.form.Power_Time[0], 12); // judged on the first read, still 5
    EXPECT_EQ(b.form.Power_Time[3], 11); // judged on the fourth read
    EXPECT_EQ(b.form.Last_Sec[1], 7);
}

namespace {

struct CaptionCase {
    std::size_t k;
    std::uint8_t timeLeft;
    const char* caption;
};

class PowerCaption : public testing::TestWithParam<CaptionCase> {};

} // namespace

TEST_P(PowerCaption, ShowsTheSecondsLeftAfterTheName) {
    const CaptionCase& c = GetParam();
    Board b;
    b.form.Powers_Setting();
    b.form.Power_On[c.k] = On;
    b.form.Power_Time[c.k] = c.timeLeft;
    b.form.Timer3_Timer(); // the second does not change
    EXPECT_EQ(b.form.Magics[c.k].Caption, c.caption);
    EXPECT_EQ(b.form.Magics[4].Caption, "TnT (f5)");
}

INSTANTIATE_TEST_SUITE_P(PowerTick, PowerCaption,
                         testing::Values(CaptionCase{0, 12, "Wide Plate (F1) 12"},
                                         CaptionCase{1, 7, "Strong Plate (F2) 7"},
                                         CaptionCase{2, 10, "Huge Ball (F3) 10"},
                                         CaptionCase{3, 3, "Super Ball(F4) 3"}));
