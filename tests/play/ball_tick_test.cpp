#include "fake_platform.h"
#include "print_case.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int16_t Held = -1;

// A board in play: paddles and ball shown, the ball seated on the bottom paddle.
struct PlayBoard : Board {
    PlayBoard() {
        form.Picture_Position();
        form.plate[0].Visible = form.plate[1].Visible = form.CCL.Visible = true;
        form.Difficult_fm.Visible = false;
    }
    void place(float left, float top, std::int16_t across, std::int16_t up) {
        form.CCL.Left = form.Ball_X = left;
        form.CCL.Top = form.Ball_Y = top;
        form.Ball_Step = {across, up};
    }
};

} // namespace

TEST(PicturePosition, SeatsPaddleAndBallOnTheDesignField) {
    Board b;
    b.form.Play_Time = {12, 3};
    b.form.Ball_Step = {50, -60};
    b.form.plate[1].Left = 999;
    b.form.Picture_Position();
    EXPECT_EQ(b.form.plate[0].Left, 4312.5F);
    EXPECT_EQ(b.form.plate[0].Top, 6785.0F);
    EXPECT_EQ(b.form.CCL.Left, 5010.0F);
    EXPECT_EQ(b.form.CCL.Top, 6500.0F);
    EXPECT_EQ(b.form.Ball_X, 5010.0F);
    EXPECT_EQ(b.form.Ball_Y, 6500.0F);
    EXPECT_EQ(b.form.Ball_Step, (std::array<std::int16_t, 2>{0, 0}));
    EXPECT_EQ(b.form.Play_Time, (std::array<std::uint8_t, 2>{0, 0}));
    EXPECT_EQ(b.form.plate[1].Left, 999.0F); // the next tick copies the bottom paddle's Left
    EXPECT_FALSE(b.form.CCL.Visible);        // nothing is shown or hidden
}

TEST(BallTick, RewritesTheCountersEveryTickWithoutABlank) {
    PlayBoard b;
    b.form.Lives = 2;
    b.form.Score = -30;
    b.form.Timer1_Timer();
    EXPECT_EQ(b.form.Label3.Caption, "Life:2");
    EXPECT_EQ(b.form.Label4.Caption, "Score:-30");
    b.form.Score = 120;
    b.form.Timer1_Timer();
    EXPECT_EQ(b.form.Label4.Caption, "Score:120");
}

TEST(BallTick, ReseedsFromTheTimeOfDayBeforeAnyDraw) {
    PlayBoard b;
    b.platform.seconds = 1234.5F;
    b.form.Timer1_Timer();
    ASSERT_EQ(b.platform.seeds.size(), 1U);
    EXPECT_EQ(b.platform.seeds[0], 1234.5F);
}

// Paddle drive: one tick from a given paddle place, key state and ball state.
struct DriveCase {
    const char* name;
    float paddleLeft;
    std::int16_t hold;
    std::uint8_t dir;
    bool ballAtRest;
    float wantPaddleLeft;
    Colour wantColour;
    float wantBallX; // where the at-rest ball ends; for a ball in flight its X moves by its step only
};

class PaddleDrive : public testing::TestWithParam<DriveCase> {};

TEST_P(PaddleDrive, MovesClampsAndRecolours) {
    const DriveCase& c = GetParam();
    PlayBoard b;
    b.form.plate[0].Left = c.paddleLeft;
    b.form.Key_Hold = c.hold;
    b.form.Key_Dir = c.dir;
    if (c.ballAtRest) {
        b.place(5010, 3000, 0, 0);
    } else {
        b.place(5010, 3000, 40, 40);
    }
    b.form.Timer1_Timer();
    EXPECT_EQ(b.form.plate[0].Left, c.wantPaddleLeft);
    EXPECT_EQ(b.form.plate[1].Left, c.wantPaddleLeft);
    EXPECT_EQ(b.form.plate[0].BackColor, c.wantColour);
    EXPECT_EQ(b.form.plate[1].BackColor, c.wantColour);
    EXPECT_EQ(b.form.Ball_X, c.wantBallX);
    EXPECT_EQ(b.form.CCL.Left, c.wantBallX);
}

// Paddle 1680 wide, ball 285 wide: the centred ball's Left is paddle Left + 697.5.
INSTANTIATE_TEST_SUITE_P(
    BallTick, PaddleDrive,
    testing::Values(
        DriveCase{"NoKeyRestsBlack", 3000, 0, 0, true, 3000, colours::Black, 5010},
        DriveCase{"LeftMovesRedAndCentresTheBall", 3000, Held, 37, true, 2862, colours::Red, 2862 + 697.5F},
        // Right centres the ball before the move, so it trails the paddle by 138.
        DriveCase{"RightMovesRedAndTheBallTrails", 3000, Held, 39, true, 3138, colours::Red, 3000 + 697.5F},
        DriveCase{"OtherKeyNeitherMovesNorRecolours", 3000, Held, 0, true, 3000, colours::MenuText, 3697.5F},
        // Against the left edge the ball is centred at field left - 138 and the clamp puts the paddle back.
        DriveCase{"LeftAtTheLeftEdgeIsClamped", 315, Held, 37, true, 315, colours::Red, 315 - 138 + 697.5F},
        DriveCase{"RightPastTheRightEdgeIsClamped", 8310, Held, 39, true, 8310, colours::Red, 8310 + 697.5F},
        // A paddle exactly touching the right edge is left alone.
        DriveCase{"TouchingTheRightEdgeIsLeftAlone", 8310, 0, 0, true, 8310, colours::Black, 5010},
        DriveCase{"ABallInFlightIsNotCentred", 3000, Held, 37, false, 2862, colours::Red, 5050}),
    [](const testing::TestParamInfo<DriveCase>& info) { return info.param.name; });

TEST(BallTick, MovesTheBallAndRecordsWhereItWas) {
    PlayBoard b;
    b.place(3000, 3000, 50, -60);
    b.form.Timer1_Timer();
    EXPECT_EQ(b.form.Ball_X, 3050.0F);
    EXPECT_EQ(b.form.Ball_Y, 3060.0F); // a negative vertical step moves the ball down
    EXPECT_EQ(b.form.CCL.Left, 3050.0F);
    EXPECT_EQ(b.form.CCL.Top, 3060.0F);
    EXPECT_EQ(b.form.Ball_Prev, (std::array<float, 2>{3000, 3000}));
}

// One tick of a ball in flight at a chosen place: which steps it leaves with.
struct BounceCase {
    const char* name;
    float left, top;         // where the ball is before the tick
    std::int16_t across, up; // its steps
    std::int16_t hold;       // key state
    std::uint8_t dir;
    std::uint8_t strongPlate; // Power_On(1)
    std::deque<float> draws;
    std::int16_t wantAcross, wantUp;
};

class Bounce : public testing::TestWithParam<BounceCase> {};

TEST_P(Bounce, TurnsTheBall) {
    const BounceCase& c = GetParam();
    PlayBoard b;
    b.form.Speed_Max = 100;
    b.form.plate[0].Left = 3000; // bottom paddle 3000..4680 at Top 6785..6950; top paddle at Top 420..585
    b.form.Key_Hold = c.hold;
    b.form.Key_Dir = c.dir;
    b.form.Power_On[1] = c.strongPlate;
    b.platform.draws = c.draws;
    b.place(c.left, c.top, c.across, c.up);
    b.form.Timer1_Timer();
    EXPECT_EQ(b.form.Ball_Step[0], c.wantAcross);
    EXPECT_EQ(b.form.Ball_Step[1], c.wantUp);
    EXPECT_EQ(b.form.Lives, 3);
}

// Ball 285 × 285 (design). After the move its place is (left + across, top - up).
INSTANTIATE_TEST_SUITE_P(
    BallTick, Bounce,
    testing::Values(
        BounceCase{"RightWall", 9690, 3000, 40, 50, 0, 0, 0, {}, -40, 50},
        // Exactly at field right - width is not beyond it.
        BounceCase{"RightWallIsStrict", 9665, 3000, 40, 50, 0, 0, 0, {}, 40, 50},
        BounceCase{"LeftWall", 340, 3000, -40, 50, 0, 0, 0, {}, 40, 50},
        BounceCase{"LeftWallIsStrict", 355, 3000, -40, 50, 0, 0, 0, {}, -40, 50},
        // Top paddle: Left 3000 after the tick's copy, Top 420, Height 165.
        BounceCase{"TopPaddleReturnsTheBall", 3460, 550, 40, 50, 0, 0, 0, {}, 40, -50},
        BounceCase{"TopPaddleIgnoresALeftEdgeOnItsEnd", 2960, 550, 40, 50, 0, 0, 0, {}, 40, 50},
        BounceCase{"TopPaddleLetsABallOverItsLeftEndPass", 2800, 550, 40, 50, 0, 0, 0, {}, 40, 50},
        // Bottom paddle at Top 6785: ball bottom 6800 inside it.
        BounceCase{"BottomPaddleWithNoKeyNegatesTheVerticalStep", 3500, 6455, 40, -60, 0, 0, 0, {}, 40, 60},
        BounceCase{"BottomPaddleTakesABallOverItsLeftEnd", 2960, 6455, 40, -60, 0, 0, 0, {}, 40, 60},
        // Left held sends the ball up and to the right with two fresh draws, horizontal first.
        BounceCase{"BottomPaddleWithLeftDrawsTwoPositiveSteps",
                   3500,
                   6455,
                   -40,
                   -60,
                   Held,
                   37,
                   0,
                   {0.0F, 0.99999994F},
                   35,
                   99},
        // Right held sends it up and to the left: -Speed_Max to -35, then 35 to Speed_Max - 1.
        BounceCase{"BottomPaddleWithRightSendsTheBallLeft",
                   3500,
                   6455,
                   40,
                   -60,
                   Held,
                   39,
                   0,
                   {0.99999994F, 0.5F},
                   -100,
                   67},
        BounceCase{
            "BottomPaddleWithRightAtLowestDraw", 3500, 6455, 40, -60, Held, 39, 0, {0.0F, 0.0F}, -35, 35},
        // A key other than an arrow held: the paddle still returns the ball, never letting it through.
        BounceCase{
            "BottomPaddleWithAnotherKeyHeldStillReturnsTheBall", 3500, 6455, 40, -60, Held, 0, 0, {}, 40, 60},
        // A ball resting with its bottom on the paddle's top does not touch it (strict).
        BounceCase{"BottomEdgeOnThePaddleTopIsNoContact", 3500, 6500, 0, 0, 0, 0, 0, {}, 0, 0},
        // Strong Plate: the bottom edge beyond the field bottom turns the ball.
        BounceCase{"StrongPlateBottomEdge", 6000, 6780, 40, -60, 0, 0, 255, {}, 40, 60},
        BounceCase{
            "StrongPlateBottomEdgeExactlyOnTheFieldIsNoTurn", 6000, 6705, 40, -60, 0, 0, 255, {}, 40, -60},
        BounceCase{"StrongPlateTopEdge", 6000, 340, 40, 50, 0, 0, 255, {}, 40, -50},
        BounceCase{"WithoutAPowerTheEdgesAreNoWalls", 6000, 6780, 40, -60, 0, 0, 0, {}, 40, -60}),
    [](const testing::TestParamInfo<BounceCase>& info) { return info.param.name; });

TEST(BallTick, SuperBallAlsoMakesTheEdgesWalls) {
    PlayBoard b;
    b.form.Power_On[3] = 255;
    b.place(6000, 340, 40, 50);
    b.form.Timer1_Timer();
    EXPECT_EQ(b.form.Ball_Step[1], -50);
}

struct LossCase {
    const char* name;
    float topAfterMove;
    bool lost;
};

class Loss : public testing::TestWithParam<LossCase> {};

TEST_P(Loss, TakesALifeOnlyBeyondTheMargin) {
    const LossCase& c = GetParam();
    PlayBoard b;
    b.form.Timer2.Enabled = true;
    b.place(6000, c.topAfterMove, 40, 0);
    b.form.Ball_Step[1] = 0;
    b.form.Ball_Step[0] = 40; // in flight, moving across only, so the tick leaves Top as placed
    b.form.Timer1_Timer();
    EXPECT_EQ(b.form.Lives, c.lost ? 2 : 3);
    EXPECT_EQ(b.form.Timer2.Enabled, !c.lost);
    if (c.lost) {
        EXPECT_EQ(b.form.CCL.Left, 5010.0F);
        EXPECT_EQ(b.form.CCL.Top, 6500.0F);
        EXPECT_EQ(b.form.Ball_Step, (std::array<std::int16_t, 2>{0, 0}));
        EXPECT_TRUE(b.form.Timer1.Enabled);
        EXPECT_TRUE(b.form.Timer3.Enabled);
    }
}

INSTANTIATE_TEST_SUITE_P(BallTick, Loss,
                         testing::Values(LossCase{"BelowTheBottomMargin", 7101, true},
                                         LossCase{"ExactlyAtTheBottomMargin", 7100, false},
                                         LossCase{"AboveTheTopMargin", 264, true},
                                         LossCase{"ExactlyAtTheTopMargin", 265, false}),
                         [](const testing::TestParamInfo<LossCase>& info) { return info.param.name; });

TEST(BallTick, AWallEdgeBounceCanStillLoseTheBallInTheSameTick) {
    PlayBoard b;
    b.form.Power_On[1] = 255;
    b.place(6000, 300, 40, 80); // moves to Top 220: beyond the top edge and the margin
    b.form.Timer1_Timer();
    EXPECT_EQ(b.form.Lives, 2);
}

TEST(BallTick, TheLastLifeEndsTheGame) {
    PlayBoard b;
    b.form.Lives = 1;
    b.form.Timer2.Enabled = true;
    b.place(6000, 7200, 40, -60);
    b.form.Timer1_Timer();
    EXPECT_EQ(b.form.Lives, 0);
    EXPECT_EQ(b.form.Label3.Caption, "Life:1"); // the last tick wrote the count before the loss
    EXPECT_TRUE(b.form.G_over_fm.Visible);
    ASSERT_EQ(b.platform.focused.size(), 1U);
    EXPECT_EQ(b.platform.focused[0], &b.form.Command2);
    EXPECT_FALSE(b.form.Timer1.Enabled);
    EXPECT_FALSE(b.form.Timer2.Enabled);
    EXPECT_FALSE(b.form.Timer3.Enabled);
    EXPECT_FALSE(b.form.plate[0].Visible);
    EXPECT_FALSE(b.form.plate[1].Visible);
    EXPECT_FALSE(b.form.CCL.Visible);
}

TEST(BallTick, ALossWithNoLifeLeftOnlyEndsTheGameAgain) {
    PlayBoard b;
    b.form.Lives = 0;
    b.place(6000, 7200, 40, -60);
    b.form.Timer1_Timer();
    EXPECT_EQ(b.form.Lives, 0);
    EXPECT_EQ(b.form.CCL.Top, 7260.0F); // not re-seated
    EXPECT_TRUE(b.form.G_over_fm.Visible);
    EXPECT_FALSE(b.form.Timer1.Enabled);
}

TEST(BallTick, AHugeRestingBallOverlapsThePaddleAndLeftLaunchesIt) {
    PlayBoard b;
    b.form.CCL.Width = 370;
    b.form.CCL.Height = 330; // Top unchanged, so it reaches 45 into the paddle
    b.form.Key_Hold = Held;
    b.form.Key_Dir = 37;
    b.platform.draws = {0.5F, 0.5F};
    b.form.Timer1_Timer();
    EXPECT_EQ(b.form.Ball_Step, (std::array<std::int16_t, 2>{57, 57}));
}
