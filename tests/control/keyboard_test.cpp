/*
 * Sends key events straight to a form's key handlers and checks what they do to the launch, the
 * pause, the power keys and the paddle's held mark. A test builds a board with the ball at rest,
 * adjusts it, scripts the random draws where a launch is due, sends the keys and compares the form
 * and the platform's record with what it expects. No clock runs here: time passes only where a
 * test calls Timer1_Timer itself, and that matters because a launch depends on where the ball
 * stood at the last tick. Most rules are tables of named cases that share one test body.
 */
#include "board/rules.h"
#include "fake_platform.h"
#include "game_values.h"
#include "print_case.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::PrintTo; // cases print by name

using namespace keys;
constexpr std::int16_t KeyA = 65;
// As the top draw of a range that excludes 1, it must give the largest step, Speed_Max - 1: 79 for
// 80 and 134 for 135.
constexpr float JustBelowOne = 0.99999994F; // the largest float below 1

// Records how many draws had been taken at each re-seed, so a test can tell seeding from drawing.
struct SeedOrderPlatform : FakePlatform {
    // Runs parallel to the platform's seeds: entry i is the number of draws taken before seed i,
    // so 0 means the seed came first.
    std::vector<int> drawsAtSeed;
    void Randomize(float seed) override {
        drawsAtSeed.push_back(drawCount);
        FakePlatform::Randomize(seed);
    }
};

// A board set up for play with the ball at rest on the paddle, after one ball tick (so the
// ball's Left did not change during the latest tick), Timer2 stopped as after a lost life.
struct RestingBoard {
    // Declared before the form, which is constructed on it and so must be destroyed first.
    SeedOrderPlatform platform;
    Form1 form{platform};

    // The handlers are called in sequence by hand, and the tick comes last because it lets the
    // ball's Left settle against Ball_Prev(0); without that a launch would be refused.
    RestingBoard() {
        form.Form_Load();
        form.Powers_Setting();
        form.Picture_Position();
        form.plate[0].Visible = form.plate[1].Visible = form.CCL.Visible = true;
        form.Difficult_fm.Visible = false;
        form.Timer2.Enabled = false;
        form.Timer1_Timer();
        // The setup may seed or draw too, so the record is emptied to leave only the calls of the
        // test's own keys.
        forgetPlatformCalls();
    }
    // The form is tied to the platform inside the same object, so a board is never copied whole;
    // tests that need a snapshot copy the form alone.
    RestingBoard(const RestingBoard&) = delete;
    RestingBoard& operator=(const RestingBoard&) = delete;

    // Empties both seed lists together so that their entries keep matching. The scripted draws and
    // the time of day stay as they are.
    void forgetPlatformCalls() {
        platform.seeds.clear();
        platform.drawsAtSeed.clear();
        platform.drawCount = 0;
    }
    // With false it asks that all three are stopped, which is not the opposite of allTimers(true):
    // a board with only Timer2 stopped fails both.
    bool allTimers(bool on) const {
        return form.Timer1.Enabled == on && form.Timer2.Enabled == on && form.Timer3.Enabled == on;
    }
};

// Everything a key-down may touch, apart from Key_Hold.
void expectSameExceptKeyHold(const Form1& a, const Form1& b) {
    // The list is kept by hand, so any further state a key-down comes to write goes unchecked
    // until it gets a line here.
    EXPECT_EQ(a.Power_On, b.Power_On);
    EXPECT_EQ(a.Power_Time, b.Power_Time);
    EXPECT_EQ(a.Speed_Max, b.Speed_Max);
    EXPECT_EQ(a.Ball_Step, b.Ball_Step);
    EXPECT_EQ(a.Ball_X, b.Ball_X);
    EXPECT_EQ(a.Key_Dir, b.Key_Dir);
    EXPECT_TRUE(a.GScreen == b.GScreen);
    EXPECT_TRUE(a.CCL == b.CCL);
    EXPECT_TRUE(a.plate == b.plate);
    EXPECT_TRUE(a.Magics == b.Magics);
    EXPECT_TRUE(a.TNT_Img == b.TNT_Img);
    EXPECT_TRUE(a.Obj == b.Obj);
    EXPECT_TRUE(a.Label7 == b.Label7);
    EXPECT_TRUE(a.Timer1 == b.Timer1);
    EXPECT_TRUE(a.Timer2 == b.Timer2);
    EXPECT_TRUE(a.Timer3 == b.Timer3);
}

// Launch conditions: one key-down after a preparation of the resting board.
struct LaunchCase {
    const char* name;
    // Runs after the board is built and may press keys or run ticks itself.
    void (*prepare)(RestingBoard&);
    std::int16_t keyCode;
    // A bit mask in which Shift is 1, Ctrl 2 and Alt 4, so 3 is Ctrl with Shift and 6 is Ctrl with
    // Alt. Both must be refused, which means the handler has to compare the whole mask and not
    // just test the Ctrl bit.
    std::int16_t shift;
    bool launches;
};

class Launch : public testing::TestWithParam<LaunchCase> {};

TEST_P(Launch, LaunchesOnlyARestingBallWithCtrlAlone) {
    const LaunchCase& c = GetParam();
    RestingBoard b;
    c.prepare(b);
    // A preparation can reach the platform through its own keys and ticks, and the counts below
    // must cover the tested key alone.
    b.forgetPlatformCalls();
    // Two draws of 0 give the lowest step, 35, in both directions, so a launch has one exact
    // result.
    b.platform.draws = {0.0F, 0.0F};
    // Taken after the preparation, because a refused key must keep whatever was there: 40 and 50
    // for the ball in flight, not 0 and 0.
    const std::array<std::int16_t, 2> stepsBefore = b.form.Ball_Step;
    const Timer t1 = b.form.Timer1, t2 = b.form.Timer2, t3 = b.form.Timer3;
    const bool pauseShown = b.form.Label7.Visible;

    b.form.Form_KeyDown(c.keyCode, c.shift);

    if (c.launches) {
        EXPECT_TRUE(b.allTimers(true));
        EXPECT_EQ(b.form.Ball_Step, (std::array<std::int16_t, 2>{35, 35}));
        EXPECT_EQ(b.platform.drawCount, 2);
    } else {
        EXPECT_EQ(b.form.Ball_Step, stepsBefore);
        EXPECT_TRUE(b.form.Timer1 == t1);
        EXPECT_TRUE(b.form.Timer2 == t2);
        EXPECT_TRUE(b.form.Timer3 == t3);
        // A refused launch must not even re-seed, since that would change the random numbers that
        // follow.
        EXPECT_TRUE(b.platform.seeds.empty());
        EXPECT_EQ(b.platform.drawCount, 0);
    }
    EXPECT_EQ(b.form.Label7.Visible, pauseShown); // only Space shows or hides "Pause"
}

// The mask decides, not the key: A with Ctrl held launches, while the Ctrl key code with an empty
// mask does not.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, Launch,
    testing::Values(LaunchCase{"CtrlAlone", [](RestingBoard&) {}, KeyCtrl, Ctrl, true},
                    LaunchCase{"CtrlWithAnyOtherKey", [](RestingBoard&) {}, KeyA, Ctrl, true},
                    LaunchCase{"CtrlWithShiftDoesNot", [](RestingBoard&) {}, KeyCtrl, 3, false},
                    LaunchCase{"CtrlWithAltDoesNot", [](RestingBoard&) {}, KeyCtrl, 6, false},
                    LaunchCase{"NoModifierDoesNot", [](RestingBoard&) {}, KeyCtrl, NoShift, false},
                    LaunchCase{"ShiftAloneDoesNot", [](RestingBoard&) {}, KeyA, 1, false},
                    LaunchCase{"PanelShownDoesNot",
                               [](RestingBoard& b) { b.form.Difficult_fm.Visible = true; }, KeyCtrl, Ctrl,
                               false},
                    LaunchCase{"BallInFlightDoesNot",
                               [](RestingBoard& b) {
                                   b.form.Ball_Step = {40, 50};
                                   // The tick moves the ball, so its Left no longer matches the
                                   // place before, and that is what marks it as in flight.
                                   b.form.Timer1_Timer();
                               },
                               KeyCtrl, Ctrl, false},
                    // Left held: the resting ball is centred on the moving paddle, so its Left changed.
                    LaunchCase{"BallFollowingAMovingPaddleDoesNot",
                               [](RestingBoard& b) {
                                   b.form.Form_KeyDown(KeyLeft, NoShift);
                                   b.form.Timer1_Timer();
                               },
                               KeyCtrl, Ctrl, false},
                    // Against the left edge the clamp holds the paddle, and the ball's place repeats.
                    LaunchCase{"BallOnAPaddleHeldAgainstTheEdgeLaunches",
                               [](RestingBoard& b) {
                                   b.form.plate[0].Left = 315;
                                   b.form.Form_KeyDown(KeyLeft, NoShift);
                                   // Two ticks are needed: the first carries the ball over to the
                                   // shifted paddle, which changes its Left, and the second finds
                                   // it in the same place.
                                   b.form.Timer1_Timer();
                                   b.form.Timer1_Timer();
                               },
                               KeyCtrl, Ctrl, true},
                    // New Game leaves Ball_Prev(0) at 0 while the ball sits elsewhere.
                    LaunchCase{"StaleBallPrevDoesNot", [](RestingBoard& b) { b.form.Ball_Prev[0] = 0; },
                               KeyCtrl, Ctrl, false},
                    // Launches and starts all three timers; "Pause" stays until the next Space.
                    LaunchCase{"PausedWithTheBallAtRest",
                               [](RestingBoard& b) { b.form.Form_KeyDown(KeySpace, NoShift); }, KeyCtrl, Ctrl,
                               true}),
    [](const testing::TestParamInfo<LaunchCase>& info) { return info.param.name; });

struct StepCase {
    const char* name;
    std::uint8_t speedMax;
    // The draws in the order they are taken: r1 sets the step across and r2 the step up. They
    // differ in each case, so a swapped order fails.
    float r1, r2;
    std::int16_t wantAcross, wantUp;
};

class LaunchSteps : public testing::TestWithParam<StepCase> {};

// The expected steps are the whole part of (Speed_Max - 35) × draw, plus 35. For Speed_Max 100, a
// draw of 0.5 gives 32.5, so 32 + 35 = 67, and 0.25 gives 16.25, so 51.
TEST_P(LaunchSteps, DrawsBothStepsAfterReseedingFromTheTimeOfDay) {
    const StepCase& c = GetParam();
    RestingBoard b;
    b.form.Speed_Max = c.speedMax;
    b.platform.seconds = 4321.5F;
    b.platform.draws = {c.r1, c.r2};
    b.form.Form_KeyDown(KeyCtrl, Ctrl);
    EXPECT_EQ(b.form.Ball_Step[0], c.wantAcross);
    EXPECT_EQ(b.form.Ball_Step[1], c.wantUp);
    ASSERT_EQ(b.platform.seeds.size(), 1U);
    EXPECT_EQ(b.platform.seeds[0], 4321.5F);
    EXPECT_EQ(b.platform.drawsAtSeed[0], 0); // re-seeded before either draw
    EXPECT_EQ(b.platform.drawCount, 2);
}

INSTANTIATE_TEST_SUITE_P(Keyboard, LaunchSteps,
                         testing::Values(StepCase{"LowestAndHighestDraw", 80, 0.0F, JustBelowOne, 35, 79},
                                         StepCase{"HorizontalIsDrawnFirst", 135, JustBelowOne, 0.0F, 134, 35},
                                         StepCase{"MiddleDraws", 100, 0.5F, 0.25F, 67, 51}),
                         [](const testing::TestParamInfo<StepCase>& info) { return info.param.name; });

// Rest is judged by the ball's place, not by its steps. No tick has moved the ball after the first
// launch, so the second key-down launches again, and its draws replace 35 and 35 with 79 and 79.
TEST(Keyboard, ARepeatedCtrlBeforeTheNextTickDrawsNewSteps) {
    RestingBoard b;
    b.platform.draws = {0.0F, 0.0F, JustBelowOne, JustBelowOne};
    b.form.Form_KeyDown(KeyCtrl, Ctrl);
    b.form.Form_KeyDown(KeyCtrl, Ctrl);
    EXPECT_EQ(b.form.Ball_Step, (std::array<std::int16_t, 2>{79, 79}));
    EXPECT_EQ(b.platform.seeds.size(), 2U);
}

TEST(Keyboard, CtrlLeftLaunchesAndRecordsTheArrow) {
    RestingBoard b;
    b.platform.draws = {0.5F, 0.5F};
    b.form.Form_KeyDown(KeyLeft, Ctrl);
    // At Speed_Max 80, 45 × 0.5 is 22.5, so both steps are 22 + 35 = 57.
    EXPECT_EQ(b.form.Ball_Step, (std::array<std::int16_t, 2>{57, 57}));
    EXPECT_TRUE(b.allTimers(true));
    EXPECT_EQ(b.form.Key_Dir, KeyLeft);
    EXPECT_EQ(b.form.Key_Hold, -1);
}

// The launch runs before the pause toggle, so Ctrl+Space starts the timers and then stops them.
TEST(Keyboard, CtrlSpaceLaunchesThenPausesInOneEvent) {
    RestingBoard b;
    // With Timer2 already stopped, all three are off. The opposite order would then resume first
    // and launch second, leaving everything running, so the end state tells the two orders apart.
    b.form.Timer1.Enabled = b.form.Timer3.Enabled = false;
    b.platform.draws = {0.0F, 0.0F};
    b.form.Form_KeyDown(KeySpace, Ctrl);
    EXPECT_EQ(b.form.Ball_Step, (std::array<std::int16_t, 2>{35, 35}));
    EXPECT_TRUE(b.allTimers(false));
    EXPECT_TRUE(b.form.Label7.Visible);
}

// One Space from a given timer state: Timer1 alone decides whether it pauses or resumes.
struct SpaceCase {
    const char* name;
    bool t1, t2, t3;
    bool wantRunning;
};

class Space : public testing::TestWithParam<SpaceCase> {};

TEST_P(Space, TogglesAllTimersByTimer1) {
    const SpaceCase& c = GetParam();
    RestingBoard b;
    b.form.Timer1.Enabled = c.t1;
    b.form.Timer2.Enabled = c.t2;
    b.form.Timer3.Enabled = c.t3;
    // Keeps "Pause" in agreement with Timer1 before the key, so the check below sees it change in
    // every case.
    b.form.Label7.Visible = !c.t1;
    b.form.Form_KeyDown(KeySpace, NoShift);
    EXPECT_TRUE(b.allTimers(c.wantRunning));
    EXPECT_EQ(b.form.Label7.Visible, !c.wantRunning);
    // The ball is at rest, yet Space without Ctrl must neither seed nor set steps.
    EXPECT_TRUE(b.platform.seeds.empty());
    EXPECT_EQ(b.form.Ball_Step, (std::array<std::int16_t, 2>{0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Keyboard, Space,
                         testing::Values(SpaceCase{"RunningPauses", true, true, true, false},
                                         SpaceCase{"AfterALostLifePauses", true, false, true, false},
                                         SpaceCase{"PausedResumes", false, false, false, true},
                                         // The level-complete state: Timer3 still runs.
                                         SpaceCase{"Timer1OffResumesAll", false, false, true, true}),
                         [](const testing::TestParamInfo<SpaceCase>& info) { return info.param.name; });

TEST(Keyboard, TwoSpacesRestoreARunningGame) {
    RestingBoard b;
    b.form.Timer2.Enabled = true;
    b.form.Form_KeyDown(KeySpace, NoShift);
    b.form.Form_KeyDown(KeySpace, NoShift);
    EXPECT_TRUE(b.allTimers(true));
    EXPECT_FALSE(b.form.Label7.Visible);
}

// Resuming switches on all three timers rather than restoring the earlier mix, so Timer2 runs
// although the ball has not been launched.
TEST(Keyboard, PauseAndResumeAfterALostLifeAlsoStartsTimer2) {
    RestingBoard b; // Timer2 stopped, Timer1 and Timer3 running
    b.form.Form_KeyDown(KeySpace, NoShift);
    b.form.Form_KeyDown(KeySpace, NoShift);
    EXPECT_TRUE(b.allTimers(true));
    EXPECT_EQ(b.form.Ball_Step, (std::array<std::int16_t, 2>{0, 0})); // still at rest
}

TEST(Keyboard, SpaceReloadsBallXFromTheBallOnBothBranches) {
    RestingBoard b;
    // A value the ball's Left does not have, so the check passes only if the key reloads it. The
    // first Space takes the pausing branch, the second the resuming one.
    b.form.Ball_X = 1234;
    b.form.Form_KeyDown(KeySpace, NoShift);
    EXPECT_EQ(b.form.Ball_X, b.form.CCL.Left);
    b.form.Ball_X = 4321;
    b.form.Form_KeyDown(KeySpace, NoShift);
    EXPECT_EQ(b.form.Ball_X, b.form.CCL.Left);
}

TEST(Keyboard, SpaceWhileTheDifficultyPanelShowsDoesNothing) {
    RestingBoard b;
    b.form.Difficult_fm.Visible = true;
    b.form.Ball_X = 1234;
    const Form1 before = b.form;
    b.form.Form_KeyDown(KeySpace, NoShift);
    expectSameExceptKeyHold(b.form, before);
    // The held mark is set even while the panel blocks the pause.
    EXPECT_EQ(b.form.Key_Hold, -1);
}

// An enabled power key, pressed twice: the second key-down repeats the same assignments.
struct PowerCase {
    const char* name;
    // One index for the key, counted from F1, and for the entries of Magics, Power_On and
    // Power_Time.
    std::size_t k;
    float wantPlateWidth;
    Colour wantBorderColour;
    int wantBorderWidth;
    float wantBallWidth, wantBallHeight;
    Colour wantFill;
    std::uint8_t wantSpeedMax;
};

class PowerKey : public testing::TestWithParam<PowerCase> {};

TEST_P(PowerKey, AppliesItsEffectsAndARepeatAppliesThemAgain) {
    const PowerCase& c = GetParam();
    RestingBoard b; // plates 1680, border black 1, ball 280 × 285 black, Speed_Max 80
    b.form.Magics[c.k].Enabled = true;
    const float ballLeft = b.form.CCL.Left, ballTop = b.form.CCL.Top, plateLeft = b.form.plate[0].Left;
    std::array<std::uint8_t, 5> wantOn{};
    wantOn[c.k] = 255;
    // The second press shows that effects are set, not added: F1 takes the plates from 1680 to
    // 2300, and a repeat must leave 2300, not 2920.
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        b.form.Form_KeyDown(static_cast<std::int16_t>(KeyF1 + c.k), NoShift);
        EXPECT_EQ(b.form.Power_On, wantOn);
        EXPECT_EQ(b.form.plate[0].Width, c.wantPlateWidth);
        EXPECT_EQ(b.form.plate[1].Width, c.wantPlateWidth);
        EXPECT_EQ(b.form.GScreen.BorderColor, c.wantBorderColour);
        EXPECT_EQ(b.form.GScreen.BorderWidth, c.wantBorderWidth);
        EXPECT_EQ(b.form.CCL.Width, c.wantBallWidth);
        EXPECT_EQ(b.form.CCL.Height, c.wantBallHeight);
        EXPECT_EQ(b.form.CCL.FillColor, c.wantFill);
        EXPECT_EQ(b.form.Speed_Max, c.wantSpeedMax);
        // The objects keep their places, and the trigger leaves the label and the time alone.
        EXPECT_EQ(b.form.CCL.Left, ballLeft);
        EXPECT_EQ(b.form.CCL.Top, ballTop);
        EXPECT_EQ(b.form.plate[0].Left, plateLeft);
        EXPECT_TRUE(b.form.Magics[c.k].Enabled);
        EXPECT_EQ(b.form.Power_Time[c.k], 12);
    }
}

// Values a power does not touch are listed at their starting value, so a stray effect fails. F4
// shares F2's white border of width 3, but only its own Power_On entry may be set.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, PowerKey,
    testing::Values(
        PowerCase{"F1WidensBothPlates", 0, 2300, colours::Black, 1, 280, 285, colours::Black, 80},
        PowerCase{"F2MakesTheFieldEdgesWalls", 1, 1680, colours::White, 3, 280, 285, colours::Black, 80},
        PowerCase{"F3EnlargesTheBall", 2, 1680, colours::Black, 1, 370, 330, colours::Black, 80},
        PowerCase{"F4GivesTheSuperBall", 3, 1680, colours::White, 3, 280, 285, colours::Green, 135}),
    [](const testing::TestParamInfo<PowerCase>& info) { return info.param.name; });

class DisabledPowerKey : public testing::TestWithParam<std::size_t> {};

// Every other label is enabled, so a key that looked at the wrong label would act.
TEST_P(DisabledPowerKey, ChangesNothingButTheHeldMark) {
    const std::size_t k = GetParam();
    RestingBoard b;
    for (auto& label : b.form.Magics) {
        label.Enabled = true;
    }
    b.form.Magics[k].Enabled = false;
    const Form1 before = b.form;
    b.form.Form_KeyDown(static_cast<std::int16_t>(KeyF1 + k), NoShift);
    expectSameExceptKeyHold(b.form, before);
    // A refused power key still counts as a held key.
    EXPECT_EQ(b.form.Key_Hold, -1);
}

INSTANTIATE_TEST_SUITE_P(Keyboard, DisabledPowerKey, testing::Values(0U, 1U, 2U, 3U, 4U),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                             return "F" + std::to_string(info.param + 1);
                         });

// A script of key events and the key state it leaves.
struct KeyEvent {
    bool down;
    std::int16_t code;
};

struct KeyStateCase {
    const char* name;
    std::vector<KeyEvent> script;
    std::int16_t wantHold;
    std::uint8_t wantDir;
};

class KeyState : public testing::TestWithParam<KeyStateCase> {};

// The form keeps one held mark and one direction, not a set of pressed keys. Any key-up clears
// both, so Left down, A down, A up leaves 0 and 0 with Left still pressed, until a repeated Left
// down sets -1 and 37 again.
TEST_P(KeyState, FollowsTheLastEvents) {
    const KeyStateCase& c = GetParam();
    RestingBoard b;
    for (const KeyEvent& e : c.script) {
        if (e.down) {
            b.form.Form_KeyDown(e.code, NoShift);
        } else {
            b.form.Form_KeyUp(e.code, NoShift);
        }
    }
    EXPECT_EQ(b.form.Key_Hold, c.wantHold);
    EXPECT_EQ(b.form.Key_Dir, c.wantDir);
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, KeyState,
    testing::Values(KeyStateCase{"LeftDown", {{true, KeyLeft}}, -1, 37},
                    KeyStateCase{"RightDown", {{true, KeyRight}}, -1, 39},
                    KeyStateCase{"OtherKeyDownHoldsWithoutDirection", {{true, KeyA}}, -1, 0},
                    KeyStateCase{"OtherKeyDownKeepsTheArrow", {{true, KeyLeft}, {true, KeyA}}, -1, 37},
                    KeyStateCase{"LaterArrowWins", {{true, KeyLeft}, {true, KeyRight}}, -1, 39},
                    KeyStateCase{"ArrowUpClears", {{true, KeyLeft}, {false, KeyLeft}}, 0, 0},
                    KeyStateCase{
                        "TapWhileLeftHeldClears", {{true, KeyLeft}, {true, KeyA}, {false, KeyA}}, 0, 0},
                    KeyStateCase{"RepeatedLeftDownAfterATapRecordsAgain",
                                 {{true, KeyLeft}, {true, KeyA}, {false, KeyA}, {true, KeyLeft}},
                                 -1,
                                 37}),
    [](const testing::TestParamInfo<KeyStateCase>& info) { return info.param.name; });

TEST(Keyboard, TappingAKeyWhileLeftIsHeldStopsThePaddle) {
    RestingBoard b;
    b.form.Form_KeyDown(KeyLeft, NoShift);
    b.form.Timer1_Timer();
    // The paddle's place after one tick with Left held. Releasing A clears the held mark, so the
    // next tick must leave the paddle here and its colour black.
    const float moved = b.form.plate[0].Left;
    b.form.Form_KeyDown(KeyA, NoShift);
    b.form.Form_KeyUp(KeyA, NoShift);
    b.form.Timer1_Timer();
    EXPECT_EQ(b.form.plate[0].Left, moved);
    EXPECT_EQ(b.form.plate[0].BackColor, colours::Black);
}

} // namespace
