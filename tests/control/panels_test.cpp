#include "board/members.h"
#include "board/rules.h"
#include "fake_platform.h"
#include "game_values.h"
#include "levels/layouts.h"
#include "print_case.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using ::PrintTo; // cases print by name

using namespace keys;

// Where set-up seats a 280 × 285 ball on the centred paddle of the design field.
constexpr float SeatedLeft = 5012.5F;
constexpr float SeatedTop = 6500.0F;
constexpr float PaddleTop = 6785.0F;

// Names every part of the board that differs between two copies, so a test can check that a
// command changed nothing, or nothing but what it should.
testing::AssertionResult sameBoard(const Form1& want, const Form1& got) {
    std::vector<std::string> differ;
    scene::forEachMember([&](const auto& entry) {
        if (!(want.*entry.member == got.*entry.member)) {
            differ.emplace_back(entry.name);
        }
    });
    if (differ.empty()) {
        return testing::AssertionSuccess();
    }
    auto failure = testing::AssertionFailure() << "changed:";
    for (const auto& name : differ) {
        failure << ' ' << name;
    }
    return failure;
}

bool allBricksShown(const Form1& f) {
    for (const auto& brick : f.Obj) {
        if (!brick.Visible) {
            return false;
        }
    }
    return true;
}

bool noBrickShown(const Form1& f) {
    for (const auto& brick : f.Obj) {
        if (brick.Visible) {
            return false;
        }
    }
    return true;
}

// Every brick stands on the given level's layout.
testing::AssertionResult onLayout(const Form1& f, int level) {
    for (std::size_t i = 0; i < f.Obj.size(); ++i) {
        const levels::Place place = levels::templatePlace(level, i);
        if (f.Obj[i].Left != place.Left || f.Obj[i].Top != place.Top) {
            return testing::AssertionFailure() << "brick " << i << " is off the layout of level " << level;
        }
    }
    return testing::AssertionSuccess();
}

// Every prize lies hidden under one of bricks 0 to 51 as they stand now.
testing::AssertionResult prizesUnderBricks(const Form1& f) {
    for (std::size_t k = 0; k < f.ImgPrize.size(); ++k) {
        const Image& prize = f.ImgPrize[k];
        if (prize.Visible) {
            return testing::AssertionFailure() << "prize " << k << " is shown";
        }
        bool tied = false;
        for (std::size_t i = 0; i + 1 < f.Obj.size(); ++i) {
            tied = tied || (f.Obj[i].Left == prize.Left && f.Obj[i].Top == prize.Top);
        }
        if (!tied) {
            return testing::AssertionFailure() << "prize " << k << " lies under no brick";
        }
    }
    return testing::AssertionSuccess();
}

// The ball rests on the bottom paddle, 280 × 285, centred at that size, with no step.
void expectBallSeated(const Form1& f) {
    EXPECT_EQ(f.CCL.Width, 280.0F);
    EXPECT_EQ(f.CCL.Height, 285.0F);
    EXPECT_EQ(f.CCL.Left, SeatedLeft);
    EXPECT_EQ(f.CCL.Top, SeatedTop);
    EXPECT_EQ(f.Ball_X, SeatedLeft);
    EXPECT_EQ(f.Ball_Y, SeatedTop);
    EXPECT_EQ(f.plate[0].Top, PaddleTop);
    EXPECT_EQ(f.Ball_Step, (std::array<std::int16_t, 2>{0, 0}));
}

// The powers as set-up leaves them, whatever ran before.
void expectPowersReset(const Form1& f) {
    EXPECT_EQ(f.Power_On, (std::array<std::uint8_t, 5>{}));
    EXPECT_EQ(f.Power_Time, (std::array<std::uint8_t, 5>{12, 12, 12, 12, 12}));
    for (const auto& label : f.Magics) {
        EXPECT_FALSE(label.Enabled);
    }
    for (const auto& bomb : f.TNT_Img) {
        EXPECT_FALSE(bomb.Visible);
    }
    EXPECT_EQ(f.plate[0].Width, 1680.0F);
    EXPECT_EQ(f.plate[1].Width, 1680.0F);
    EXPECT_EQ(f.GScreen.BorderColor, colours::Black);
    EXPECT_EQ(f.GScreen.BorderWidth, 1);
    EXPECT_EQ(f.Magics[1].Caption, "Strong Plate (F2)");
}

// Strong Plate running, TnT caught with a bomb placed, and the clock running: what set-up has to
// take back. (The paddle and ball sizes are left alone: most commands seat the ball before they
// reset them.)
void powerUp(Form1& f) {
    f.Power_On[1] = 255;
    f.Power_Time[1] = 4;
    f.Magics[1].Enabled = f.Magics[4].Enabled = true;
    f.Magics[1].Caption = "Strong Plate (F2) 4";
    f.GScreen.BorderColor = colours::White;
    f.GScreen.BorderWidth = 3;
    f.TNT_Img[0].Visible = true;
    f.Play_Time = {41, 2};
    f.Label2.Caption = "Time:02:41";
}

void loadLevel(Form1& f, int level) {
    constexpr std::array<void (Form1::*)(), 7> loaders{&Form1::Lvl_1, &Form1::Lvl_2, &Form1::Lvl_3,
                                                       &Form1::Lvl_4, &Form1::Lvl_5, &Form1::Lvl_6,
                                                       &Form1::Lvl_7};
    (f.*loaders.at(static_cast<std::size_t>(level - 1)))();
}

// The level-complete phase of a level, as the brick tick leaves it: the level's layout with every
// brick broken, the panel up, Timer1 and Timer2 stopped.
void completeLevel(Form1& f, int level) {
    f.Level_No = static_cast<std::uint8_t>(level);
    f.Label5.Caption = "Level:" + std::to_string(level);
    loadLevel(f, level);
    for (auto& brick : f.Obj) {
        brick.Visible = false;
    }
    f.Complete_fm.Visible = true;
    f.Timer1.Enabled = f.Timer2.Enabled = false;
}

// A started game: difficulty chosen and Start pressed, the ball waiting on the paddle.
struct StartedBoard : Board {
    explicit StartedBoard(std::size_t option = 0) {
        form.chooseOption(option);
        form.Cmd_Start_Click();
    }

    // Plays until the last ball is lost. Each ball is launched with Ctrl after one tick at rest
    // (the launch needs the ball's Left unchanged by the latest tick); then Left is held, so the
    // paddles sit against the left wall and the ball leaves the field.
    void loseEveryBall() {
        for (int ball = 0; ball < 3; ++ball) {
            form.Form_KeyUp(KeyLeft, NoShift);
            form.Beat();
            form.Form_KeyDown(KeyCtrl, Ctrl);
            form.Form_KeyDown(KeyLeft, NoShift);
            const std::uint8_t lives = form.Lives;
            for (int beat = 0; beat < 100000 && form.Lives == lives; ++beat) {
                form.Beat();
            }
            ASSERT_EQ(form.Lives, lives - 1) << "ball " << ball << " was never lost";
        }
        form.Form_KeyUp(KeyLeft, NoShift);
    }
};

} // namespace

// Start -----------------------------------------------------------------------------------------

namespace {

struct DifficultyCase {
    const char* name;
    std::size_t option;
    std::uint8_t speedMax;
};

class StartWithDifficulty : public testing::TestWithParam<DifficultyCase> {};

} // namespace

TEST_P(StartWithDifficulty, SetsTheCeilingAndSeatsTheBallOnTheShownPaddles) {
    const DifficultyCase& c = GetParam();
    Board b;
    b.form.chooseOption(c.option);
    b.form.Cmd_Start_Click();
    const Form1& f = b.form;

    EXPECT_EQ(f.Speed_Max, c.speedMax);
    EXPECT_FALSE(f.Difficult_fm.Visible);
    EXPECT_TRUE(f.plate[0].Visible);
    EXPECT_TRUE(f.plate[1].Visible);
    EXPECT_TRUE(f.CCL.Visible);
    // The ball is centred while it still has its design width 285, then made 280 wide: its Left
    // stays 5010, not the 5012.5 of a ball centred at 280.
    EXPECT_EQ(f.CCL.Left, 5010.0F);
    EXPECT_EQ(f.CCL.Top, 6500.0F);
    EXPECT_EQ(f.CCL.Width, 280.0F);
    EXPECT_EQ(f.CCL.Height, 285.0F);
    EXPECT_EQ(f.CCL.Top + 285.0F, f.plate[0].Top);
    EXPECT_EQ(f.Ball_X, 5010.0F);
    EXPECT_EQ(f.Ball_Y, 6500.0F);
    EXPECT_EQ(f.Ball_Step, (std::array<std::int16_t, 2>{0, 0}));
    EXPECT_TRUE(allBricksShown(f));
    for (const auto& brick : f.Obj) {
        EXPECT_FALSE(colours::isSystem(brick.BackColor)) << "a brick kept its design colour";
    }
    EXPECT_TRUE(prizesUnderBricks(f));
    expectPowersReset(f);
    // Start leaves the timers, the counters and the level as they were.
    EXPECT_TRUE(f.Timer1.Enabled);
    EXPECT_FALSE(f.Timer2.Enabled);
    EXPECT_TRUE(f.Timer3.Enabled);
    EXPECT_EQ(f.Lives, 3);
    EXPECT_EQ(f.Score, 0);
    EXPECT_EQ(f.Level_No, 1);
    EXPECT_TRUE(b.platform.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(StartCommand, StartWithDifficulty,
                         testing::Values(DifficultyCase{"Easy", 0, 80}, DifficultyCase{"Medium", 1, 100},
                                         DifficultyCase{"Hard", 2, 120}, DifficultyCase{"VeryHard", 3, 125}),
                         [](const testing::TestParamInfo<DifficultyCase>& info) { return info.param.name; });

TEST(StartCommand, WithNoDifficultyOnlyAsksForOne) {
    Board b;
    b.form.Speed_Max = 125; // a ceiling that no default would give back
    const Form1 before = b.form;
    b.form.Cmd_Start_Click();

    ASSERT_EQ(b.platform.messages.size(), 1U);
    EXPECT_EQ(b.platform.messages[0].text, "Please Select Difficult Level");
    EXPECT_EQ(b.platform.messages[0].title, "Erorr Start");
    EXPECT_TRUE(sameBoard(before, b.form));
    EXPECT_EQ(b.platform.drawCount, 0);
    EXPECT_EQ(b.platform.ends, 0);
}

// Yes -------------------------------------------------------------------------------------------

TEST(YesCommand, AfterAGameLostInPlayRestartsTheLevelWithThreeLives) {
    StartedBoard b;
    b.loseEveryBall();
    ASSERT_TRUE(b.form.G_over_fm.Visible);
    ASSERT_FALSE(b.form.Timer1.Enabled);
    ASSERT_FALSE(b.form.CCL.Visible);
    // A Huge Ball and a Wide Plate still set when the game ended must not decide where the ball sits.
    b.form.CCL.Width = 370;
    b.form.CCL.Height = 330;
    b.form.plate[0].Width = b.form.plate[1].Width = 2300;
    b.form.Score = 150;
    b.form.Key_Dir = 37;
    b.form.Obj[7].Visible = false;
    b.form.Play_Time = {14, 1};
    b.form.Label2.Caption = "Time:01:14";
    b.platform.messages.clear();

    b.form.Command2_Click();
    const Form1& f = b.form;

    EXPECT_FALSE(f.G_over_fm.Visible);
    EXPECT_TRUE(f.plate[0].Visible);
    EXPECT_TRUE(f.plate[1].Visible);
    EXPECT_TRUE(f.CCL.Visible);
    expectBallSeated(f);
    expectPowersReset(f);
    EXPECT_TRUE(allBricksShown(f));
    EXPECT_TRUE(onLayout(f, 1));
    EXPECT_TRUE(prizesUnderBricks(f));
    EXPECT_TRUE(f.Timer1.Enabled);
    EXPECT_FALSE(f.Timer2.Enabled);
    EXPECT_FALSE(f.Timer3.Enabled);
    EXPECT_EQ(f.Lives, 3);
    EXPECT_EQ(f.Score, 0);
    EXPECT_EQ(f.Level_No, 1);
    EXPECT_EQ(f.Key_Dir, 0);
    EXPECT_EQ(f.Play_Time, (std::array<std::uint8_t, 2>{0, 0}));
    EXPECT_EQ(f.Label2.Caption, "Time:00:00");
    EXPECT_TRUE(b.platform.messages.empty());

    // The next ball tick shows the fresh counters.
    b.form.Beat();
    EXPECT_EQ(f.Label3.Caption, "Life:3");
    EXPECT_EQ(f.Label4.Caption, "Score:0");
}

// Next Level ------------------------------------------------------------------------------------

namespace {

struct NextLevelCase {
    const char* name;
    std::uint8_t from;
    std::uint8_t to;
    bool endOfGame; // the box "End of game" is shown on the way
};

class NextLevel : public testing::TestWithParam<NextLevelCase> {};

} // namespace

TEST_P(NextLevel, LoadsTheFollowingLayoutWithFreshCounters) {
    const NextLevelCase& c = GetParam();
    StartedBoard b;
    completeLevel(b.form, c.from);
    b.form.Score = 530;
    b.form.Lives = 1;
    powerUp(b.form);

    b.form.Cmdlevel_Click();
    const Form1& f = b.form;

    EXPECT_EQ(f.Level_No, c.to);
    EXPECT_EQ(f.Label5.Caption, "Level:" + std::to_string(c.to));
    EXPECT_TRUE(onLayout(f, c.to));
    EXPECT_TRUE(allBricksShown(f));
    EXPECT_TRUE(prizesUnderBricks(f)); // the prizes follow the new layout
    EXPECT_EQ(f.Lives, 3);
    EXPECT_EQ(f.Score, 0);
    EXPECT_EQ(f.Play_Time, (std::array<std::uint8_t, 2>{0, 0}));
    EXPECT_EQ(f.Label2.Caption, "Time:00:00");
    EXPECT_FALSE(f.Complete_fm.Visible);
    EXPECT_TRUE(f.Timer1.Enabled);
    EXPECT_FALSE(f.Timer2.Enabled);
    EXPECT_EQ(f.Ball_Step, (std::array<std::int16_t, 2>{0, 0}));
    expectPowersReset(f);
    if (c.endOfGame) {
        ASSERT_EQ(b.platform.messages.size(), 1U);
        EXPECT_EQ(b.platform.messages[0].text, "End of game");
        EXPECT_EQ(b.platform.messages[0].title, ""); // the window shows the program's name
    } else {
        EXPECT_TRUE(b.platform.messages.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(NextLevelCommand, NextLevel,
                         testing::Values(NextLevelCase{"FromOne", 1, 2, false},
                                         NextLevelCase{"FromThree", 3, 4, false},
                                         NextLevelCase{"FromSix", 6, 7, false},
                                         NextLevelCase{"FromSevenBackToTheDesignLayout", 7, 1, true}),
                         [](const testing::TestParamInfo<NextLevelCase>& info) { return info.param.name; });

namespace {

// Records what stood on the board while a message box was open, with the enabled ticks running
// behind it for `beatsBehindBox` beats as they do behind the window's box.
struct BoxWatchingPlatform : FakePlatform {
    Form1* form = nullptr;
    int beatsBehindBox = 0;
    bool timer1AtBox = false;
    std::uint8_t levelAtBox = 0;
    std::uint8_t livesWhenClosed = 0;
    void MsgBox(const std::string& text, const std::string& title) override {
        timer1AtBox = form->Timer1.Enabled;
        levelAtBox = form->Level_No;
        FakePlatform::MsgBox(text, title);
        for (int i = 0; i < beatsBehindBox; ++i) {
            form->Beat();
        }
        livesWhenClosed = form->Lives;
    }
};

} // namespace

TEST(NextLevelCommand, AfterTheLastLevelTheBallRunsOnWhileEndOfGameIsOpen) {
    BoxWatchingPlatform platform;
    Form1 form{platform};
    platform.form = &form;
    form.Form_Load();
    completeLevel(form, 7);

    form.Cmdlevel_Click();

    ASSERT_EQ(platform.messages.size(), 1U);
    EXPECT_TRUE(platform.timer1AtBox);
    EXPECT_EQ(platform.levelAtBox, 8); // level 1 comes only once the box is closed
    EXPECT_EQ(form.Level_No, 1);
}

TEST(NextLevelCommand, ABallLostBehindEndOfGameCostsLevel1NoLife) {
    BoxWatchingPlatform platform;
    Form1 form{platform};
    platform.form = &form;
    form.Form_Load();
    form.chooseOption(0);
    form.Cmd_Start_Click();
    // Level 7 just completed, its ball on the way down, clear of the paddle, to be lost.
    completeLevel(form, 7);
    form.Ball_X = form.CCL.Left = 400;
    form.Ball_Y = form.CCL.Top = 5000;
    form.Ball_Step = {40, -60};
    form.Lives = 1;
    platform.beatsBehindBox = 10 * 64;

    form.Cmdlevel_Click();

    ASSERT_EQ(platform.messages.size(), 1U);
    ASSERT_EQ(platform.livesWhenClosed, 2) << "the ball was not lost behind the box";
    EXPECT_EQ(form.Level_No, 1);
    EXPECT_EQ(form.Lives, 3);
    expectBallSeated(form);
    EXPECT_FALSE(form.G_over_fm.Visible);
    form.Beat();
    EXPECT_EQ(form.Label3.Caption, "Life:3");
}

// Replay ----------------------------------------------------------------------------------------

TEST(ReplayCommand, PlaysTheSameLayoutAgainWithTheClockRunning) {
    StartedBoard b;
    completeLevel(b.form, 4);
    b.form.Score = 260;
    b.form.Lives = 2;
    powerUp(b.form);

    b.form.VB_Replay_Click();
    const Form1& f = b.form;

    EXPECT_TRUE(f.Timer1.Enabled);
    EXPECT_TRUE(f.Timer2.Enabled);
    EXPECT_TRUE(f.Timer3.Enabled);
    EXPECT_FALSE(f.Complete_fm.Visible);
    EXPECT_EQ(f.Level_No, 4);
    EXPECT_EQ(f.Label5.Caption, "Level:4");
    EXPECT_TRUE(onLayout(f, 4));
    EXPECT_TRUE(allBricksShown(f));
    EXPECT_TRUE(prizesUnderBricks(f));
    expectBallSeated(f);
    expectPowersReset(f);
    EXPECT_EQ(f.Lives, 3);
    EXPECT_EQ(f.Score, 0);
    EXPECT_EQ(f.Play_Time, (std::array<std::uint8_t, 2>{0, 0}));
    EXPECT_EQ(f.Label2.Caption, "Time:00:00");
}

// New Game --------------------------------------------------------------------------------------

namespace {

struct NewGameCase {
    const char* name;
    bool timer1; // Timer1 at the command
    bool gameOver;
    bool levelComplete;
};

class NewGame : public testing::TestWithParam<NewGameCase> {};

} // namespace

TEST_P(NewGame, ShowsTheDifficultyPanelOverAnEmptyField) {
    const NewGameCase& c = GetParam();
    StartedBoard b{2};
    b.form.Form_KeyDown(KeyCtrl, Ctrl);
    for (int beat = 0; beat < 5; ++beat) {
        b.form.Beat();
    }
    b.form.Level_No = 4;
    b.form.Label5.Caption = "Level:4";
    loadLevel(b.form, 4);
    b.form.Timer1.Enabled = c.timer1;
    b.form.G_over_fm.Visible = c.gameOver;
    b.form.Complete_fm.Visible = c.levelComplete;
    b.form.Score = 90;
    b.form.Lives = 2;
    powerUp(b.form);
    ASSERT_NE(b.form.Ball_Prev[0], 0.0F);

    b.form.VBNGame_Click();
    const Form1& f = b.form;

    EXPECT_EQ(f.Timer1.Enabled, c.timer1);
    EXPECT_FALSE(f.Timer2.Enabled);
    EXPECT_FALSE(f.Timer3.Enabled);
    EXPECT_TRUE(f.Difficult_fm.Visible);
    EXPECT_FALSE(f.G_over_fm.Visible);
    EXPECT_FALSE(f.Complete_fm.Visible);
    EXPECT_FALSE(f.CCL.Visible);
    EXPECT_FALSE(f.plate[0].Visible);
    EXPECT_FALSE(f.plate[1].Visible);
    EXPECT_TRUE(noBrickShown(f));
    EXPECT_EQ(f.Ball_Prev, (std::array<float, 2>{0, 0}));
    EXPECT_EQ(f.Ball_X, f.CCL.Left);
    EXPECT_EQ(f.Ball_Y, f.CCL.Top);
    EXPECT_EQ(f.Ball_Step, (std::array<std::int16_t, 2>{0, 0}));
    expectPowersReset(f);
    EXPECT_EQ(f.Lives, 3);
    EXPECT_EQ(f.Score, 0);
    EXPECT_EQ(f.Play_Time, (std::array<std::uint8_t, 2>{0, 0}));
    EXPECT_EQ(f.Label2.Caption, "Time:00:00");
    // The game goes on where it was: level, layout and chosen difficulty are kept.
    EXPECT_EQ(f.Level_No, 4);
    EXPECT_EQ(f.Label5.Caption, "Level:4");
    EXPECT_TRUE(onLayout(f, 4));
    EXPECT_TRUE(f.Options[2].Value);

    b.form.Cmd_Start_Click();
    EXPECT_TRUE(onLayout(f, 4));
    EXPECT_TRUE(allBricksShown(f));
    EXPECT_EQ(f.Speed_Max, 120);
}

INSTANTIATE_TEST_SUITE_P(NewGameCommand, NewGame,
                         testing::Values(NewGameCase{"DuringPlay", true, false, false},
                                         NewGameCase{"WhilePaused", false, false, false},
                                         NewGameCase{"AfterGameOver", false, true, false},
                                         NewGameCase{"AfterALevelIsComplete", false, false, true}),
                         [](const testing::TestParamInfo<NewGameCase>& info) { return info.param.name; });

// About -----------------------------------------------------------------------------------------

TEST(AboutCommand, ShowsTheNameAndItsOrnamentAndChangesNothing) {
    StartedBoard b;
    const Form1 before = b.form;
    b.form.VBAbout_Click();

    ASSERT_EQ(b.platform.messages.size(), 1U);
    // U+00AF U+0060 U+00B7 U+002E U+00B8 ... in UTF-8, and two blanks at the end.
    const std::string about = "TwinBreak (\xC2\xAF`\xC2\xB7.\xC2\xB8\xC2\xB8.\xC2\xB7>>1391/10/29<<"
                              "\xC2\xB7.\xC2\xB8\xC2\xB8.\xC2\xB7\xC2\xB4\xC2\xAF)  ";
    EXPECT_EQ(b.platform.messages[0].text, about);
    EXPECT_EQ(b.platform.messages[0].title, "About Message");
    EXPECT_TRUE(sameBoard(before, b.form));
}

// Program end -----------------------------------------------------------------------------------

namespace {

struct EndCase {
    const char* name;
    void (Form1::*click)();
};

class ProgramEnd : public testing::TestWithParam<EndCase> {};

} // namespace

TEST_P(ProgramEnd, EndsOnceAndDoesNothingElse) {
    StartedBoard b;
    const Form1 before = b.form;
    (b.form.*GetParam().click)();
    EXPECT_EQ(b.platform.ends, 1);
    EXPECT_TRUE(b.platform.messages.empty());
    EXPECT_TRUE(sameBoard(before, b.form));
}

INSTANTIATE_TEST_SUITE_P(ExitCommands, ProgramEnd,
                         testing::Values(EndCase{"No", &Form1::Command3_Click},
                                         EndCase{"ExitGame", &Form1::VB_Exit2_Click},
                                         EndCase{"FileExit", &Form1::VBExit_Click},
                                         EndCase{"ExitLabel", &Form1::Cmd_exitlb_Click}),
                         [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

// Press colours ---------------------------------------------------------------------------------

namespace {

struct PressCase {
    const char* name;
    void (Form1::*down)();
    void (Form1::*up)();
    Colour& (*colour)(Form1&); // the one colour the press shows on
    Colour downColour;
    void (Form1::*endingClick)() = nullptr; // the click that follows the release, if it ends the program
};

Colour& startFace(Form1& f) {
    return f.Cmd_Start.BackColor;
}
Colour& yesFace(Form1& f) {
    return f.Command2.BackColor;
}
Colour& noFace(Form1& f) {
    return f.Command3.BackColor;
}
Colour& nextLevelFace(Form1& f) {
    return f.Cmdlevel.BackColor;
}
Colour& exitGameFace(Form1& f) {
    return f.VB_Exit2.BackColor;
}
Colour& exitLabelText(Form1& f) {
    return f.Cmd_exitlb.ForeColor;
}

class PressColour : public testing::TestWithParam<PressCase> {};

} // namespace

TEST_P(PressColour, DownShowsThePressAndUpLeavesItWhite) {
    const PressCase& c = GetParam();
    Board b;
    Form1 want = b.form;

    (b.form.*c.down)();
    c.colour(want) = c.downColour;
    EXPECT_TRUE(sameBoard(want, b.form));

    (b.form.*c.up)();
    c.colour(want) = colours::White;
    EXPECT_TRUE(sameBoard(want, b.form));

    // A second press shows the same colours: the design colour never comes back.
    (b.form.*c.down)();
    EXPECT_EQ(c.colour(b.form), c.downColour);
    (b.form.*c.up)();
    EXPECT_EQ(c.colour(b.form), colours::White);
    EXPECT_EQ(b.platform.ends, 0);

    // For the three that end the program, the click after the release ends it, the control white.
    if (c.endingClick != nullptr) {
        (b.form.*c.endingClick)();
        EXPECT_EQ(c.colour(b.form), colours::White);
        EXPECT_EQ(b.platform.ends, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    PressColours, PressColour,
    testing::Values(
        PressCase{"Start", &Form1::Cmd_Start_MouseDown, &Form1::Cmd_Start_MouseUp, startFace, colours::Green},
        PressCase{"Yes", &Form1::Command2_MouseDown, &Form1::Command2_MouseUp, yesFace, colours::Green},
        PressCase{"No", &Form1::Command3_MouseDown, &Form1::Command3_MouseUp, noFace, colours::Green,
                  &Form1::Command3_Click},
        PressCase{"NextLevel", &Form1::Cmdlevel_MouseDown, &Form1::Cmdlevel_MouseUp, nextLevelFace,
                  colours::Green},
        PressCase{"ExitGame", &Form1::VB_Exit2_MouseDown, &Form1::VB_Exit2_MouseUp, exitGameFace,
                  colours::Black, &Form1::VB_Exit2_Click},
        PressCase{"ExitLabel", &Form1::Cmd_exitlb_MouseDown, &Form1::Cmd_exitlb_MouseUp, exitLabelText,
                  colours::Green, &Form1::Cmd_exitlb_Click}),
    [](const testing::TestParamInfo<PressCase>& info) { return info.param.name; });
