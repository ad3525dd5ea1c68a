#include "fake_platform.h"
#include "print_case.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

using ::PrintTo; // cases print by name

// Level 1 bricks used below (Left, Top; all 300 high):
//   37 at 4725, 735, 480 wide: nothing else within 280 twips across in its row;
//   35 at 1260, 3675 and 36 at 735, 3675, both 495 wide: neighbours 30 apart in one row;
//   52 at 1050, 1260, 480 wide.
constexpr std::size_t Lone = 37;

// Bricks shown and coloured with cleared counters, the ball 280 × 285 at rest on the paddle,
// the prizes parked away from every brick, Timer1 and Timer2 running.
struct BrickBoard : Board {
    BrickBoard() {
        form.Computing_Hits();
        form.Powers_Setting();
        form.Picture_Position();
        form.Ball_Prev = {form.CCL.Left, form.CCL.Top};
        for (auto& prize : form.ImgPrize) {
            prize.Left = prize.Top = 0;
        }
        form.Timer1.Enabled = form.Timer2.Enabled = true;
    }
    // The ball as the latest ball tick left it: at (left, top), having come from prevTop.
    void ball(float left, float top, float prevTop, std::int16_t up) {
        form.CCL.Left = form.Ball_X = left;
        form.CCL.Top = form.Ball_Y = top;
        form.Ball_Prev = {left, prevTop};
        form.Ball_Step = {40, up};
    }
    void hideAllBut(std::initializer_list<std::size_t> keep) {
        for (auto& brick : form.Obj) {
            brick.Visible = false;
        }
        for (std::size_t i : keep) {
            form.Obj[i].Visible = true;
        }
    }
    void putPrizeOn(std::size_t prize, std::size_t brick) {
        form.ImgPrize[prize].Left = form.Obj[brick].Left;
        form.ImgPrize[prize].Top = form.Obj[brick].Top;
    }
    double sumOfCounters() const {
        double sum = 0;
        for (std::size_t i = 0; i < form.Obj.size(); ++i) {
            sum += form.Hit_Down[i] + form.Hit_Up[i];
        }
        return sum;
    }
};

// One tick against brick 37 (4725..5205 across, 735..1035 down) with the ball 280 × 285.
struct ContactCase {
    const char* name;
    float left, top, prevTop;
    std::int16_t up;
    bool wantBroken;
    double wantDown, wantUp;
};

class BrickContact : public testing::TestWithParam<ContactCase> {};

TEST_P(BrickContact, BreaksOnlyOnFirstContactInsideTheSpan) {
    const ContactCase& c = GetParam();
    BrickBoard b;
    b.ball(c.left, c.top, c.prevTop, c.up);
    b.form.Timer2_Timer();
    EXPECT_EQ(b.form.Obj[Lone].Visible, !c.wantBroken);
    EXPECT_EQ(b.form.Score, c.wantBroken ? 10 : 0);
    EXPECT_EQ(b.form.Ball_Step[1], c.wantBroken ? -c.up : c.up);
    EXPECT_EQ(b.form.Ball_Step[0], 40);
    EXPECT_EQ(b.form.Hit_Down[Lone], c.wantDown);
    EXPECT_EQ(b.form.Hit_Up[Lone], c.wantUp);
    EXPECT_EQ(b.sumOfCounters(), c.wantDown + c.wantUp); // no other brick was touched
}

INSTANTIATE_TEST_SUITE_P(
    BrickTick, BrickContact,
    testing::Values(
        ContactCase{"DownwardBreak", 4800, 600, 560, -50, true, 0.1, 0},
        ContactCase{"UpwardBreak", 4800, 900, 940, 50, true, 0, 0.1},
        ContactCase{"BottomEdgeOnTheBrickTopIsNoContact", 4800, 450, 400, -50, false, 0, 0},
        ContactCase{"BottomEdgeOnTheBrickBottomIsNoContact", 4800, 750, 700, -50, false, 0, 0},
        ContactCase{"TopEdgeOnTheBrickTopIsNoContact", 4800, 735, 800, 50, false, 0, 0},
        ContactCase{"TopEdgeOnTheBrickBottomIsNoContact", 4800, 1035, 1100, 50, false, 0, 0},
        // Moving down, only the bottom edge counts; moving up, only the top edge.
        ContactCase{"DownwardWithOnlyTheTopEdgeInsideIsNoContact", 4800, 900, 860, -50, false, 0, 0},
        ContactCase{"UpwardWithOnlyTheBottomEdgeInsideIsNoContact", 4800, 600, 640, 50, false, 0, 0},
        ContactCase{"LeftEdgeOnTheBrickLeftBreaksThroughTheRightEdge", 4725, 600, 560, -50, true, 0.1, 0},
        ContactCase{"RightEdgeOnTheBrickLeftIsNoContact", 4445, 600, 560, -50, false, 0, 0},
        ContactCase{"LeftEdgeOnTheBrickRightIsNoContact", 5205, 600, 560, -50, false, 0, 0},
        // A ball that did not move vertically tests neither edge, even with one inside the brick.
        ContactCase{"RestingWithTheBottomEdgeInsideIsNoContact", 4800, 600, 600, 0, false, 0, 0},
        ContactCase{"RestingWithTheTopEdgeInsideIsNoContact", 4800, 900, 900, 0, false, 0, 0}),
    [](const testing::TestParamInfo<ContactCase>& info) { return info.param.name; });

// A brick shown again without its counters cleared: the counter passes 0.1 and never equals it again.
TEST(BrickTick, ASecondContactTickDoesNotBreak) {
    BrickBoard b;
    b.ball(4800, 600, 560, -50);
    b.form.Timer2_Timer();
    ASSERT_FALSE(b.form.Obj[Lone].Visible);
    b.form.Obj[Lone].Visible = true;
    b.form.Timer2_Timer();
    EXPECT_DOUBLE_EQ(b.form.Hit_Down[Lone], 0.2);
    EXPECT_TRUE(b.form.Obj[Lone].Visible);
    EXPECT_EQ(b.form.Score, 10);
    EXPECT_EQ(b.form.Ball_Step[1], 50);
}

TEST(BrickTick, AHiddenBrickIsPassedThroughRaisingOnlyItsCounter) {
    BrickBoard b;
    b.form.Obj[Lone].Visible = false;
    b.ball(4800, 600, 560, -50);
    b.form.Timer2_Timer();
    EXPECT_EQ(b.form.Hit_Down[Lone], 0.1);
    EXPECT_FALSE(b.form.Obj[Lone].Visible);
    EXPECT_EQ(b.form.Score, 0);
    EXPECT_EQ(b.form.Ball_Step[1], -50);
}

TEST(BrickTick, TwoBreaksInOneTickKeepTheVerticalDirection) {
    BrickBoard b;
    b.ball(1100, 3800, 3840, 50); // left edge inside brick 36, right edge inside brick 35
    b.form.Timer2_Timer();
    EXPECT_FALSE(b.form.Obj[35].Visible);
    EXPECT_FALSE(b.form.Obj[36].Visible);
    EXPECT_EQ(b.form.Score, 20);
    EXPECT_EQ(b.form.Ball_Step[1], 50);
}

TEST(BrickTick, TheLevelEndsOnTheTickAfterTheLastBreak) {
    BrickBoard b;
    b.hideAllBut({52});
    b.ball(1100, 1100, 1060, -50); // bottom edge 1385 inside brick 52
    b.form.Timer2_Timer();
    EXPECT_FALSE(b.form.Obj[52].Visible);
    EXPECT_EQ(b.form.Score, 10);
    EXPECT_FALSE(b.form.Complete_fm.Visible);
    EXPECT_TRUE(b.form.Timer1.Enabled);
    EXPECT_TRUE(b.form.Timer2.Enabled);

    b.form.Timer2_Timer();
    EXPECT_TRUE(b.form.Complete_fm.Visible);
    EXPECT_FALSE(b.form.Timer1.Enabled);
    EXPECT_FALSE(b.form.Timer2.Enabled);
    EXPECT_TRUE(b.form.Timer3.Enabled);
    EXPECT_EQ(b.form.Score, 10);
}

// Completion is decided at brick 52's count; the rest of that brick's walk still runs.
TEST(BrickTick, TheCompletingTickStillShowsAPrizeOnTheLastBrick) {
    BrickBoard b;
    b.hideAllBut({});
    b.putPrizeOn(2, 52);
    b.form.Timer2_Timer();
    EXPECT_TRUE(b.form.Complete_fm.Visible);
    EXPECT_TRUE(b.form.ImgPrize[2].Visible);
}

// Prize 1 placed relative to brick 37, which is hidden before the tick or broken during it.
struct RevealCase {
    const char* name;
    bool hiddenBefore;
    bool breakOnThisTick;
    float dx, dy; // the prize's offset from the brick's Left and Top
    bool wantShown;
};

class PrizeReveal : public testing::TestWithParam<RevealCase> {};

TEST_P(PrizeReveal, ShowsPrizesLyingExactlyOnAHiddenBrick) {
    const RevealCase& c = GetParam();
    BrickBoard b;
    b.form.Obj[Lone].Visible = !c.hiddenBefore;
    if (c.breakOnThisTick) {
        b.ball(4800, 600, 560, -50);
    }
    b.form.ImgPrize[1].Left = b.form.Obj[Lone].Left + c.dx;
    b.form.ImgPrize[1].Top = b.form.Obj[Lone].Top + c.dy;
    b.form.Timer2_Timer();
    EXPECT_EQ(b.form.ImgPrize[1].Visible, c.wantShown);
    EXPECT_EQ(b.form.ImgPrize[1].Top, b.form.Obj[Lone].Top + c.dy); // the tick never moves a prize
}

INSTANTIATE_TEST_SUITE_P(
    BrickTick, PrizeReveal,
    testing::Values(RevealCase{"BrokenOnThisTick", false, true, 0, 0, true},
                    RevealCase{"AlreadyHidden", true, false, 0, 0, true},
                    RevealCase{"BrickStillStanding", false, false, 0, 0, false},
                    // Caught or still falling: it has left the brick's Top.
                    RevealCase{"FallenPrizeIsNeverShownAgain", true, false, 0, 17, false},
                    RevealCase{"HalfATwipAcrossIsNotOnTheBrick", true, false, 0.5F, 0, false}),
    [](const testing::TestParamInfo<RevealCase>& info) { return info.param.name; });

TEST(BrickTick, TwoPrizesOnOneBrickAreBothShown) {
    BrickBoard b;
    b.putPrizeOn(0, Lone);
    b.putPrizeOn(4, Lone);
    b.ball(4800, 600, 560, -50);
    b.form.Timer2_Timer();
    EXPECT_TRUE(b.form.ImgPrize[0].Visible);
    EXPECT_TRUE(b.form.ImgPrize[4].Visible);
    EXPECT_FALSE(b.form.ImgPrize[1].Visible);
}

// Play clock. Each tick reads the second of the minute twice: once to compare, once to store.
TEST(PlayClock, AdvancesWheneverTheSecondDiffersIncludingTheTurnOfTheMinute) {
    BrickBoard b;
    b.form.Last_Sec[0] = 57;
    for (const std::uint8_t s : {58, 59, 0, 1}) {
        b.platform.secondScript = {s, s};
        b.form.Timer2_Timer();
    }
    EXPECT_EQ(b.form.Play_Time, (std::array<std::uint8_t, 2>{4, 0}));
    EXPECT_EQ(b.form.Label2.Caption, "Time:00:04");
    EXPECT_EQ(b.form.Last_Sec[0], 1);
}

struct ReadCase {
    const char* name;
    std::uint8_t lastSec, firstRead, secondRead;
    std::uint8_t wantSeconds;
};

class ClockReads : public testing::TestWithParam<ReadCase> {};

TEST_P(ClockReads, ComparesTheFirstReadAndStoresTheSecond) {
    const ReadCase& c = GetParam();
    BrickBoard b;
    b.form.Last_Sec[0] = c.lastSec;
    b.platform.secondScript = {c.firstRead, c.secondRead, 45};
    b.form.Timer2_Timer();
    EXPECT_EQ(b.form.Play_Time[0], c.wantSeconds);
    EXPECT_EQ(b.form.Last_Sec[0], c.secondRead);
    EXPECT_EQ(b.platform.secondScript, (std::deque<std::uint8_t>{45})); // exactly two reads
}

INSTANTIATE_TEST_SUITE_P(PlayClock, ClockReads,
                         testing::Values(ReadCase{"FirstReadDiffers", 30, 31, 32, 1},
                                         ReadCase{"OnlyTheSecondReadDiffers", 30, 30, 31, 0},
                                         ReadCase{"ABackwardChangeAlsoCounts", 30, 29, 29, 1},
                                         // However long the gap, one second per tick.
                                         ReadCase{"ALongGapCountsOneSecond", 10, 50, 50, 1}),
                         [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

struct DisplayCase {
    const char* name;
    std::uint8_t seconds, minutes;
    std::uint8_t wantSeconds, wantMinutes;
    const char* wantLabel;
};

class ClockDisplay : public testing::TestWithParam<DisplayCase> {};

TEST_P(ClockDisplay, OneAdvanceCarriesAndRewritesTheLabel) {
    const DisplayCase& c = GetParam();
    BrickBoard b;
    b.form.Play_Time = {c.seconds, c.minutes};
    b.platform.second = 1; // Last_Sec(0) is 0
    b.form.Timer2_Timer();
    EXPECT_EQ(b.form.Play_Time[0], c.wantSeconds);
    EXPECT_EQ(b.form.Play_Time[1], c.wantMinutes);
    EXPECT_EQ(b.form.Label2.Caption, c.wantLabel);
}

INSTANTIATE_TEST_SUITE_P(PlayClock, ClockDisplay,
                         testing::Values(DisplayCase{"LeadingZeros", 0, 0, 1, 0, "Time:00:01"},
                                         DisplayCase{"MinuteCarry", 59, 0, 0, 1, "Time:01:00"},
                                         DisplayCase{"TenMinutes", 59, 9, 0, 10, "Time:10:00"},
                                         DisplayCase{"ThreeDigitMinutes", 4, 120, 5, 120, "Time:120:05"},
                                         DisplayCase{"IntoTheLastMinute", 59, 254, 0, 255, "Time:255:00"},
                                         DisplayCase{"LastSecond", 58, 255, 59, 255, "Time:255:59"}),
                         [](const testing::TestParamInfo<DisplayCase>& info) { return info.param.name; });

TEST(PlayClock, StaysAt255Minutes59SecondsWhileTheWallClockRuns) {
    BrickBoard b;
    b.form.Play_Time = {58, 255};
    for (const std::uint8_t s : {1, 2, 3, 4}) {
        b.platform.second = s;
        b.form.Timer2_Timer();
    }
    EXPECT_EQ(b.form.Play_Time, (std::array<std::uint8_t, 2>{59, 255}));
    EXPECT_EQ(b.form.Label2.Caption, "Time:255:59");
    EXPECT_EQ(b.form.Last_Sec[0], 4);
}

TEST(PlayClock, TheFirstTickEverAtSecond30AdvancesExactlyOneSecond) {
    BrickBoard b; // Last_Sec(0) still 0 from start-up
    b.platform.second = 30;
    b.form.Timer2_Timer();
    EXPECT_EQ(b.form.Play_Time, (std::array<std::uint8_t, 2>{1, 0}));
    EXPECT_EQ(b.form.Label2.Caption, "Time:00:01");
    b.form.Timer2_Timer();
    EXPECT_EQ(b.form.Play_Time, (std::array<std::uint8_t, 2>{1, 0}));
}

// Picture_Position zeroes the clock without the label; only an advance rewrites it.
TEST(PlayClock, TheLabelChangesOnlyWhenTheClockAdvances) {
    BrickBoard b;
    b.form.Label2.Caption = "Time:03:07";
    b.platform.second = 0;
    b.form.Timer2_Timer();
    EXPECT_EQ(b.form.Label2.Caption, "Time:03:07");
    b.platform.second = 1;
    b.form.Timer2_Timer();
    EXPECT_EQ(b.form.Label2.Caption, "Time:00:01");
}

} // namespace
