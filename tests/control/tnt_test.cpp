#include "board/rules.h"
#include "fake_platform.h"
#include "game_values.h"
#include "print_case.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using ::PrintTo; // cases print by name

using namespace keys;

constexpr float BallLeft = 5000;
constexpr float BallTop = 4000;
constexpr float FarAway = 20000; // beyond every bomb's reach

// A board in play with the TnT prize caught: every brick stands far away from the ball unless a test
// moves it, and the ball rests at (5000, 4000).
struct TntBoard : Board {
    TntBoard() {
        form.Powers_Setting();
        form.Difficult_fm.Visible = false;
        form.plate[0].Visible = form.plate[1].Visible = form.CCL.Visible = true;
        for (auto& brick : form.Obj) {
            brick.Left = brick.Top = FarAway;
            brick.Visible = true;
        }
        moveBall(BallLeft, BallTop);
        form.Magics[4].Enabled = true;
    }
    void moveBall(float left, float top) {
        form.CCL.Left = form.Ball_X = left;
        form.CCL.Top = form.Ball_Y = top;
    }
    void f5(std::int16_t shift = NoShift) {
        form.Form_KeyDown(KeyF5, shift);
        form.Form_KeyUp(KeyF5, shift);
    }
    void putBrick(std::size_t i, float left, float top) {
        form.Obj[i].Left = left;
        form.Obj[i].Top = top;
    }
    int bombsShown() const {
        int n = 0;
        for (const auto& bomb : form.TNT_Img) {
            n += bomb.Visible ? 1 : 0;
        }
        return n;
    }
};

} // namespace

TEST(TntBombs, EachF5PlacesTheNextBombWhereTheBallIsAndTheThirdSetsAllOff) {
    TntBoard b;
    b.putBrick(3, 8200, 1500); // within reach of the third bomb only

    b.f5();
    EXPECT_EQ(b.bombsShown(), 1);
    EXPECT_TRUE(b.form.TNT_Img[0].Visible);
    EXPECT_EQ(b.form.TNT_Img[0].Left, BallLeft);
    EXPECT_EQ(b.form.TNT_Img[0].Top, BallTop);

    b.moveBall(2500, 3000);
    b.f5(ShiftKey); // the modifiers do not matter
    EXPECT_EQ(b.bombsShown(), 2);
    EXPECT_TRUE(b.form.TNT_Img[1].Visible);
    EXPECT_EQ(b.form.TNT_Img[1].Left, 2500.0F);
    EXPECT_EQ(b.form.TNT_Img[1].Top, 3000.0F);
    EXPECT_EQ(b.form.TNT_Img[0].Left, BallLeft); // a placed bomb stays where it was put
    EXPECT_TRUE(b.form.Magics[4].Enabled);
    EXPECT_TRUE(b.form.Obj[3].Visible);

    b.moveBall(9000, 1000);
    b.form.Form_KeyDown(KeyF5, Alt); // the third placement and the blast are one key event
    EXPECT_EQ(b.bombsShown(), 0);
    EXPECT_EQ(b.form.TNT_Img[2].Left, 9000.0F);
    EXPECT_EQ(b.form.TNT_Img[2].Top, 1000.0F);
    EXPECT_FALSE(b.form.Obj[3].Visible);
    EXPECT_FALSE(b.form.Magics[4].Enabled);

    // Spent: a further F5 places nothing.
    b.form.Form_KeyUp(KeyF5, Alt);
    b.f5();
    EXPECT_EQ(b.bombsShown(), 0);
}

namespace {

struct ReachCase {
    const char* name;
    std::size_t brick;
    float dx, dy; // the brick's top-left corner from the bombs'
    bool shownBefore;
    bool shownAfter;
};

class BombReach : public testing::TestWithParam<ReachCase> {};

} // namespace

// Three bombs on one spot: the ball does not move between the presses.
TEST_P(BombReach, ClearsCornersStrictlyWithinReachOffBothLines) {
    const ReachCase& c = GetParam();
    TntBoard b;
    b.putBrick(c.brick, BallLeft + c.dx, BallTop + c.dy);
    b.form.Obj[c.brick].Visible = c.shownBefore;
    b.f5();
    b.f5();
    b.f5();
    ASSERT_EQ(b.bombsShown(), 0);
    EXPECT_EQ(b.form.Obj[c.brick].Visible, c.shownAfter);
    for (std::size_t i = 0; i < b.form.Obj.size(); ++i) {
        if (i != c.brick) {
            EXPECT_TRUE(b.form.Obj[i].Visible) << "brick " << i;
        }
    }
}

// Each quadrant around the corner: well inside, just off the corner, and exactly at reach along x and along
// y.
INSTANTIATE_TEST_SUITE_P(TntBombs, BombReach,
                         testing::Values(ReachCase{"UpLeftInside", 10, -1099, -1099, true, false},
                                         ReachCase{"UpLeftNearTheCorner", 10, -1, -1, true, false},
                                         ReachCase{"UpLeftAtReachAcross", 10, -1100, -500, true, true},
                                         ReachCase{"UpLeftAtReachUp", 10, -500, -1100, true, true},
                                         ReachCase{"UpRightInside", 10, 1099, -1099, true, false},
                                         ReachCase{"UpRightNearTheCorner", 10, 1, -1, true, false},
                                         ReachCase{"UpRightAtReachAcross", 10, 1100, -500, true, true},
                                         ReachCase{"UpRightAtReachUp", 10, 500, -1100, true, true},
                                         ReachCase{"DownLeftInside", 10, -1099, 1099, true, false},
                                         ReachCase{"DownLeftNearTheCorner", 10, -1, 1, true, false},
                                         ReachCase{"DownLeftAtReachAcross", 10, -1100, 500, true, true},
                                         ReachCase{"DownLeftAtReachDown", 10, -500, 1100, true, true},
                                         ReachCase{"DownRightInside", 10, 1099, 1099, true, false},
                                         ReachCase{"DownRightNearTheCorner", 10, 1, 1, true, false},
                                         ReachCase{"DownRightAtReachAcross", 10, 1100, 500, true, true},
                                         ReachCase{"DownRightAtReachDown", 10, 500, 1100, true, true},
                                         // The two lines through the corner are never cleared, however close.
                                         ReachCase{"SameLeftAbove", 10, 0, -300, true, true},
                                         ReachCase{"SameLeftBelow", 10, 0, 300, true, true},
                                         ReachCase{"SameTopLeft", 10, -300, 0, true, true},
                                         ReachCase{"SameTopRight", 10, 300, 0, true, true},
                                         ReachCase{"OnTheCorner", 10, 0, 0, true, true},
                                         ReachCase{"TheLastBrick", 52, -500, 500, true, false},
                                         ReachCase{"AGoneBrickStaysGone", 10, 500, 500, false, false},
                                         ReachCase{"AGoneBrickOutOfReachStaysGone", 10, 1500, 500, false,
                                                   false}),
                         [](const testing::TestParamInfo<ReachCase>& info) { return info.param.name; });

TEST(TntBombs, EachBombClearsAroundItsOwnCorner) {
    TntBoard b;
    b.putBrick(1, BallLeft, 3500);       // straight above bomb 0, but near bomb 1's corner
    b.putBrick(2, BallLeft, 4500);       // straight below bomb 0 and out of bomb 1's reach
    b.putBrick(3, BallLeft + 300, 2100); // near bomb 1 only
    b.f5();
    b.moveBall(4500, 3000);
    b.f5();
    b.moveBall(9000, 6000);
    b.f5();
    EXPECT_FALSE(b.form.Obj[1].Visible);
    EXPECT_TRUE(b.form.Obj[2].Visible);
    EXPECT_FALSE(b.form.Obj[3].Visible);
}

TEST(TntBombs, TheBlastTouchesNothingButBricksBombsAndTheLabel) {
    TntBoard b;
    b.form.Ball_Step = {60, -45};
    b.form.Score = 70;
    b.form.Hit_Down[4] = 0.1;
    b.form.Hit_Up[4] = 0.2;
    b.form.Power_On[0] = 255;
    b.form.Power_Time[0] = 5;
    b.form.Magics[0].Enabled = true;
    b.form.Timer2.Enabled = true;
    b.putBrick(4, BallLeft + 600, BallTop - 600);
    // A prize lies under the brick that the blast clears.
    b.form.ImgPrize[2].Left = BallLeft + 600;
    b.form.ImgPrize[2].Top = BallTop - 600;
    b.f5();
    b.f5();
    const Form1 before = b.form;
    b.form.Form_KeyDown(KeyF5, NoShift);

    ASSERT_FALSE(b.form.Obj[4].Visible);
    EXPECT_EQ(b.form.Score, before.Score);
    EXPECT_EQ(b.form.Ball_Step, before.Ball_Step);
    EXPECT_EQ(b.form.CCL, before.CCL);
    EXPECT_EQ(b.form.Ball_X, before.Ball_X);
    EXPECT_EQ(b.form.Ball_Y, before.Ball_Y);
    EXPECT_EQ(b.form.Hit_Down, before.Hit_Down);
    EXPECT_EQ(b.form.Hit_Up, before.Hit_Up);
    EXPECT_EQ(b.form.Power_On, before.Power_On);
    EXPECT_EQ(b.form.Power_Time, before.Power_Time);
    EXPECT_TRUE(b.form.Magics[0].Enabled);
    EXPECT_EQ(b.form.Timer1, before.Timer1);
    EXPECT_EQ(b.form.Timer2, before.Timer2);
    EXPECT_EQ(b.form.Timer3, before.Timer3);
    EXPECT_EQ(b.form.ImgPrize, before.ImgPrize); // the prize is not shown by the blast

    // The next brick tick finds the brick gone and shows its prize, still without scoring.
    b.form.Timer2_Timer();
    EXPECT_TRUE(b.form.ImgPrize[2].Visible);
    EXPECT_EQ(b.form.Score, before.Score);
}

TEST(TntBombs, F5WorksWhilePaused) {
    TntBoard b;
    b.putBrick(6, BallLeft - 200, BallTop + 200);
    b.form.Form_KeyDown(KeySpace, NoShift);
    b.form.Form_KeyUp(KeySpace, NoShift);
    ASSERT_FALSE(b.form.Timer1.Enabled);
    ASSERT_TRUE(b.form.Label7.Visible);
    b.f5();
    EXPECT_EQ(b.bombsShown(), 1);
    b.f5();
    b.f5();
    EXPECT_FALSE(b.form.Obj[6].Visible);
    EXPECT_EQ(b.bombsShown(), 0);
    EXPECT_FALSE(b.form.Timer1.Enabled);
    EXPECT_TRUE(b.form.Label7.Visible);
}

TEST(TntBombs, F5WithTheLabelDisabledDoesNothing) {
    TntBoard b;
    b.putBrick(6, BallLeft - 200, BallTop + 200);
    b.form.Magics[4].Enabled = false;
    b.f5();
    b.f5();
    b.f5();
    EXPECT_EQ(b.bombsShown(), 0);
    EXPECT_TRUE(b.form.Obj[6].Visible);
    EXPECT_EQ(b.form.TNT_Img[0].Left, 1575.0F); // the design place: never moved
}
