#include "events/game_events.h"

#include "board/design.h"
#include "board/rules.h"
#include "fake_platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using events::Kind;
using namespace keys;

struct Named {
    Kind kind;
    std::int16_t index = 0;
    bool operator==(const Named&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const Named& n) {
        return os << events::nameOf(n.kind) << "(" << n.index << ")";
    }
};

std::vector<Named> named(const events::EventList& list) {
    std::vector<Named> out;
    for (const events::Event& e : list) {
        out.push_back({e.kind, e.index});
    }
    return out;
}

// The bricks the prizes lie under after start(): prize 2 under brick 0, the rest out of the way.
constexpr std::array<std::size_t, 5> PrizeBricks{49, 43, 0, 37, 51};

// A loaded board played through its handlers on the fake platform. Where a case needs the ball or a
// prize at a place that play would take long to reach, it is put there, and nothing else is touched.
struct Game : Board {
    // Easy chosen and Start pressed, with the prizes under PrizeBricks; one beat lets the resting
    // ball's tick record its place, which the launch test compares with.
    void start() {
        const std::size_t colourDraws = 3 * form.Obj.size();
        for (std::size_t n = 0; n < colourDraws; ++n) {
            platform.draws.push_back(0.5F);
        }
        for (const std::size_t brick : PrizeBricks) {
            platform.draws.push_back((static_cast<float>(brick) + 0.5F) /
                                     static_cast<float>(form.Obj.size() - 1));
        }
        form.chooseOption(0);
        form.Cmd_Start_Click();
        form.Beat();
    }
    void press(std::int16_t key, std::int16_t shift = 0) {
        form.Form_KeyDown(key, shift);
        form.Form_KeyUp(key, shift);
    }
    void launch() {
        start();
        press(KeyCtrl, CtrlOnly);
    }
    void place(float left, float top, std::int16_t across, std::int16_t up) {
        form.CCL.Left = form.Ball_X = left;
        form.CCL.Top = form.Ball_Y = top;
        form.Ball_Step = {across, up};
    }
    void showPrize(std::size_t k, float left, float top) {
        form.ImgPrize[k].Left = left;
        form.ImgPrize[k].Top = top;
        form.ImgPrize[k].Visible = true;
    }
    // The prize falls onto the middle of the bottom paddle and is caught on the next beat.
    void catchPrize(std::size_t k) {
        const PictureBox& paddle = form.plate[0];
        showPrize(k, paddle.Left + paddle.Width / 2 - form.ImgPrize[k].Width / 2,
                  paddle.Top + 5 - form.ImgPrize[k].Height);
        form.Beat();
    }
    // The ball just below the field, falling: the next beat loses it.
    void loseBallNextBeat() { place(1000, 7080, 40, -57); }
    void loseBall() {
        loseBallNextBeat();
        form.Beat();
    }
    // Two balls lost, each launched again from the paddle.
    void loseAllLivesButOne() {
        for (int life = 0; life < 2; ++life) {
            loseBall();
            form.Beat();
            press(KeyCtrl, CtrlOnly);
        }
    }
    // From a ball at rest after a set-up: launched, and every brick gone by the next brick tick.
    void completeLevel() {
        form.Beat();
        press(KeyCtrl, CtrlOnly);
        for (auto& brick : form.Obj) {
            brick.Visible = false;
        }
        form.Beat();
    }
};

struct Case {
    const char* name;
    std::function<void(Game&)> before;
    std::function<void(Game&)> act;
    std::vector<Named> expected;

    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

void beat(Game& g) {
    g.form.Beat();
}

const std::vector<Case>& cases() {
    static const std::vector<Case> all{
        {"CtrlLaunchesTheResting",
         [](Game& g) { g.start(); },
         [](Game& g) { g.press(KeyCtrl, CtrlOnly); },
         {{Kind::Launch}}},
        // The ball's bottom edge comes inside the paddle's height with the paddle under it.
        {"BottomPaddleReturnsAFallingBall",
         [](Game& g) { g.launch(), g.place(5010, 6450, 57, -57); },
         beat,
         {{Kind::PaddleBounce, 0}}},
        {"TopPaddleReturnsARisingBall",
         [](Game& g) { g.launch(), g.place(5010, 620, 57, 57); },
         beat,
         {{Kind::PaddleBounce, 1}}},
        {"LeftWallTurnsTheBall",
         [](Game& g) { g.launch(), g.place(330, 5600, -57, 57); },
         beat,
         {{Kind::WallBounce, 0}}},
        {"RightWallTurnsTheBall",
         [](Game& g) { g.launch(), g.place(9685, 5600, 57, 57); },
         beat,
         {{Kind::WallBounce, 1}}},
        {"StrongPlateMakesTheTopEdgeAWall",
         [](Game& g) {
             g.launch();
             g.catchPrize(1);
             g.press(KeyF2);
             g.place(3000, 330, 57, 57);
         },
         beat,
         {{Kind::EdgeBounce, 1}}},
        {"SuperBallMakesTheBottomEdgeAWall",
         [](Game& g) {
             g.launch();
             g.catchPrize(3);
             g.press(KeyF4);
             g.place(1000, 6750, 57, -57);
         },
         beat,
         {{Kind::EdgeBounce, 0}}},
        // Breaking flips Ball_Step(1) as a paddle does; no paddle is near.
        {"ABallRisingIntoABrickBreaksIt",
         [](Game& g) { g.launch(), g.place(1300, 4935, 40, 57); },
         beat,
         {{Kind::BrickBroken, 1}}},
        // Its left edge inside brick 31 and its right edge inside brick 30: two breaks flip
        // Ball_Step(1) twice, and the ball goes on up.
        {"ABallRisingIntoTwoBricksBreaksBoth",
         [](Game& g) { g.launch(), g.place(1660, 4300, 40, 57); },
         beat,
         {{Kind::BrickBroken, 30}, {Kind::BrickBroken, 31}}},
        {"ABrokenBrickShowsThePrizeUnderIt",
         [](Game& g) { g.launch(), g.place(800, 5250, 40, 57); },
         beat,
         {{Kind::BrickBroken, 0}, {Kind::PrizeShown, 2}}},
        // Huge Ball makes a resting ball taller downwards, into the paddle: a held arrow then draws
        // its steps at the paddle, which launches it without Ctrl; the ball already touched it.
        {"AnArrowLaunchesAHugeRestingBallAtThePaddle",
         [](Game& g) {
             g.start();
             g.catchPrize(2);
             g.press(KeyF3);
             g.form.Form_KeyDown(KeyLeft, 0);
         },
         beat,
         {{Kind::Launch}}},
        {"TheBottomPaddleCatchesAPrize",
         [](Game& g) {
             g.start();
             g.showPrize(0, 5000, 6450);
         },
         beat,
         {{Kind::PrizeCaught, 0}}},
        {"APrizeBesideThePaddleFallsPastIt",
         [](Game& g) {
             g.start();
             g.showPrize(1, 1000, 6610);
         },
         beat,
         {{Kind::PrizeLost, 1}}},
        {"F1SwitchesACaughtWidePlateOn",
         [](Game& g) {
             g.start();
             g.catchPrize(0);
         },
         [](Game& g) { g.press(KeyF1); },
         {{Kind::PowerOn, 0}}},
        {"WidePlateRunsOutAfterItsSeconds",
         [](Game& g) {
             g.start();
             g.catchPrize(0);
             g.press(KeyF1);
             for (std::uint8_t second = 1; second <= 12; ++second) {
                 g.platform.second = second;
                 g.form.Beat();
             }
         },
         beat,
         {{Kind::PowerOut, 0}}},
        {"F5DropsABomb",
         [](Game& g) {
             g.start();
             g.catchPrize(4);
         },
         [](Game& g) { g.press(KeyF5); },
         {{Kind::PowerOn, 4}}},
        // Bricks whose top-left corner lies within the bombs' reach of (1000, 4100), and on neither
        // line through it: from the layout table, not from what the bombs did.
        {"TheThirdBombSetsAllThreeOff",
         [](Game& g) {
             g.launch();
             g.catchPrize(4);
             g.place(1000, 4100, 40, 57);
             g.press(KeyF5);
             g.press(KeyF5);
         },
         [](Game& g) { g.press(KeyF5); },
         [] {
             std::vector<Named> expected{
                 {Kind::PowerOn, 4}, {Kind::Bomb, 0}, {Kind::Bomb, 1}, {Kind::Bomb, 2}};
             const auto within = [](float d) { return d != 0 && std::abs(d) < rules::BombReach; };
             for (std::size_t i = 0; i < design::BrickPlaces.size(); ++i) {
                 if (within(design::BrickPlaces[i].Left - 1000) &&
                     within(design::BrickPlaces[i].Top - 4100)) {
                     expected.push_back({Kind::BrickBroken, static_cast<std::int16_t>(i)});
                 }
             }
             return expected;
         }()},
        // The ball is seated on the paddle at once, its steps 0 and Timer2 stopped: none of it is a
        // bounce, a launch or a pause.
        {"ABallPastTheBottomCostsALife",
         [](Game& g) { g.launch(), g.loseBallNextBeat(); },
         beat,
         {{Kind::LifeLost, 2}}},
        // All three ticks stop at game over: that is no pause.
        {"TheLastLifeEndsTheGame",
         [](Game& g) {
             g.launch();
             g.loseAllLivesButOne();
             g.loseBallNextBeat();
         },
         beat,
         {{Kind::LifeLost, 0}, {Kind::GameOver}}},
        // The tick after the one that broke the last brick counts it.
        {"TheTickAfterTheLastBrickFinishesTheLevel",
         [](Game& g) {
             g.launch();
             for (std::size_t i = 1; i < g.form.Obj.size(); ++i) {
                 g.form.Obj[i].Visible = false;
             }
             g.form.Beat();
             g.place(800, 5250, 40, 57);
             g.form.Beat();
         },
         beat,
         {{Kind::LevelComplete, 1}}},
        {"NextLevelBeginsTheNextLevel",
         [](Game& g) { g.start(), g.completeLevel(); },
         [](Game& g) { g.form.Cmdlevel_Click(); },
         {{Kind::NewLevel, 2}}},
        // Replay starts all three ticks as it closes its panel: that is no resume.
        {"ReplayBeginsTheLevelAgain",
         [](Game& g) { g.start(), g.completeLevel(); },
         [](Game& g) { g.form.VB_Replay_Click(); },
         {{Kind::NewLevel, 1}}},
        {"NextLevelAfterTheLastIsTheEndOfTheGame",
         [](Game& g) {
             g.start();
             for (int level = 1; level < 7; ++level) {
                 g.completeLevel();
                 g.form.Cmdlevel_Click();
             }
             g.completeLevel();
         },
         [](Game& g) { g.form.Cmdlevel_Click(); },
         {{Kind::EndOfGame}, {Kind::NewLevel, 1}}},
        {"SpacePausesPlay",
         [](Game& g) { g.launch(), g.form.Beat(); },
         [](Game& g) { g.press(KeySpace); },
         {{Kind::Paused}}},
        {"SpaceResumesPlay",
         [](Game& g) { g.launch(), g.form.Beat(), g.press(KeySpace); },
         [](Game& g) { g.press(KeySpace); },
         {{Kind::Resumed}}},
        {"ABeatInFlightNamesNothing", [](Game& g) { g.launch(), g.form.Beat(); }, beat, {}},
        {"CtrlWithSpaceLaunchesAndPausesAtOnce",
         [](Game& g) { g.start(); },
         [](Game& g) { g.press(KeySpace, CtrlOnly); },
         {{Kind::Launch}, {Kind::Paused}}},
        {"NewGameHidesEveryBrickAndBreaksNone",
         [](Game& g) { g.launch(), g.form.Beat(); },
         [](Game& g) { g.form.VBNGame_Click(); },
         {}},
        // Space restarts the ticks behind the panel, and the next tick ends the game again.
        {"SpaceAtTheGameOverPanelIsNoResume",
         [](Game& g) {
             g.launch();
             g.loseAllLivesButOne();
             g.loseBall();
         },
         [](Game& g) { g.press(KeySpace); },
         {}},
        {"TheTickThatEndsTheGameAgainIsNoPause",
         [](Game& g) {
             g.launch();
             g.loseAllLivesButOne();
             g.loseBall();
             g.press(KeySpace);
         },
         beat,
         {}},
        {"YesRestoresTheBoardAndNamesNothing",
         [](Game& g) {
             g.launch();
             g.catchPrize(0);
             g.press(KeyF1);
             g.loseAllLivesButOne();
             g.loseBall();
         },
         [](Game& g) { g.form.Command2_Click(); },
         {}},
    };
    return all;
}

class EveryEvent : public testing::TestWithParam<Case> {};

TEST_P(EveryEvent, IsNamedFromTheBoardsBeforeAndAfter) {
    const Case& c = GetParam();
    Game g;
    c.before(g);
    events::Reader reader(g.form);
    c.act(g);
    EXPECT_EQ(named(reader.read(g.form)), c.expected);
    EXPECT_TRUE(reader.read(g.form).empty()) << "a second read of the same board";
}

INSTANTIATE_TEST_SUITE_P(Board, EveryEvent, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

TEST(EventPlaces, AreTheBrickThePrizeTheBombAndTheBallWhereItWasLost) {
    Game g;
    g.launch();
    g.place(800, 5250, 40, 57);
    events::Reader reader(g.form);
    g.form.Beat();
    const events::EventList broke = reader.read(g.form);
    ASSERT_EQ(broke.size(), 2U);
    const PushButton& brick = g.form.Obj[0];
    EXPECT_EQ(broke[0].x, brick.Left + brick.Width / 2);
    EXPECT_EQ(broke[0].y, brick.Top + brick.Height / 2);
    const Image& prize = g.form.ImgPrize[2];
    EXPECT_EQ(broke[1].x, prize.Left + prize.Width / 2);
    EXPECT_EQ(broke[1].y, prize.Top + prize.Height / 2);

    g.loseBallNextBeat();
    reader.reset(g.form);
    g.form.Beat();
    const events::EventList lost = reader.read(g.form);
    ASSERT_EQ(lost.size(), 1U);
    EXPECT_EQ(lost[0].x, 1000 + g.form.CCL.Width / 2);
    EXPECT_EQ(lost[0].y, 7080 + g.form.CCL.Height / 2);

    g.form.Beat();
    g.press(KeyCtrl, CtrlOnly);
    g.catchPrize(4);
    reader.reset(g.form);
    g.press(KeyF5);
    const events::EventList dropped = reader.read(g.form);
    ASSERT_EQ(dropped.size(), 1U);
    EXPECT_EQ(dropped[0].x, g.form.CCL.Left + g.form.TNT_Img[0].Width / 2);
    EXPECT_EQ(dropped[0].y, g.form.CCL.Top + g.form.TNT_Img[0].Height / 2);
}

// A paddle that draws new steps as the ball passes a side wall sends it further out: from then on
// the wall flips Ball_Step(0) every beat while the ball climbs beside it. The ride begins with one
// bounce, and no beat of it is another.
TEST(Riding, ASideWallIsOneBounceHoweverManyBeatsTheBallFlipsThere) {
    Game g;
    g.start();
    g.form.Form_KeyDown(KeyRight, 0);
    for (int n = 0; n < 40; ++n) {
        g.form.Beat();
    }
    g.form.Form_KeyUp(KeyRight, 0);
    g.form.Beat();
    g.press(KeyCtrl, CtrlOnly);
    ASSERT_EQ(g.form.plate[0].Left + g.form.plate[0].Width, g.form.GScreen.Left + g.form.GScreen.Width);

    // Past the right wall by 30 after the move, with its bottom edge inside the paddle; Left held.
    g.place(9685, 6458, 50, -57);
    g.form.Form_KeyDown(KeyLeft, 0);
    events::Reader reader(g.form);
    g.form.Beat();
    g.form.Form_KeyUp(KeyLeft, 0);
    EXPECT_EQ(named(reader.read(g.form)),
              (std::vector<Named>{{Kind::PaddleBounce, 0}, {Kind::WallBounce, 1}}));

    for (int n = 0; n < 20; ++n) {
        const std::int16_t across = g.form.Ball_Step[0];
        g.form.Beat();
        ASSERT_EQ(g.form.Ball_Step[0], -across) << "the ball no longer rides, beat " << n;
        EXPECT_EQ(named(reader.read(g.form)), std::vector<Named>{}) << "beat " << n;
    }
}

// The window's box runs the beats behind it, and the window reads after each of them: the message
// is named while it is open, the new level once it is closed. Two bombs left waiting at the end of
// the last level go with the set-up after the message, and none of them went off.
TEST(EndOfGame, IsNamedOnceWhileItsMessageIsOpenAndLevelOneAfterIt) {
    struct BoxPlatform : FakePlatform {
        std::function<void()> behindTheBox;
        void MsgBox(const std::string& text, const std::string& title) override {
            FakePlatform::MsgBox(text, title);
            behindTheBox();
        }
    };
    BoxPlatform platform;
    Form1 form(platform);
    form.Form_Load();
    form.chooseOption(0);
    form.Cmd_Start_Click();
    for (int level = 1; level <= 7; ++level) {
        form.Beat();
        form.Form_KeyDown(KeyCtrl, CtrlOnly);
        for (auto& brick : form.Obj) {
            brick.Visible = false;
        }
        form.Beat();
        ASSERT_TRUE(form.Complete_fm.Visible);
        if (level < 7) {
            form.Cmdlevel_Click();
        }
    }
    const PictureBox& paddle = form.plate[0];
    form.ImgPrize[4].Left = paddle.Left + paddle.Width / 2;
    form.ImgPrize[4].Top = paddle.Top + 5 - form.ImgPrize[4].Height;
    form.ImgPrize[4].Visible = true;
    form.Beat();
    form.Form_KeyDown(KeyF5, 0);
    form.Form_KeyDown(KeyF5, 0);
    ASSERT_TRUE(form.TNT_Img[1].Visible && form.Magics[4].Enabled);
    events::Reader reader(form);
    std::vector<Named> inTheBox;
    platform.behindTheBox = [&] {
        for (int n = 0; n < 3; ++n) {
            form.Beat();
            for (const Named& e : named(reader.read(form))) {
                inTheBox.push_back(e);
            }
        }
    };
    form.Cmdlevel_Click();
    const std::vector<Named> after = named(reader.read(form));
    ASSERT_EQ(platform.messages.size(), 1U);
    EXPECT_EQ(std::count(inTheBox.begin(), inTheBox.end(), Named{Kind::EndOfGame}), 1);
    EXPECT_EQ(std::count_if(inTheBox.begin(), inTheBox.end(),
                            [](const Named& e) { return e.kind == Kind::NewLevel || e.kind == Kind::Bomb; }),
              0);
    EXPECT_EQ(after, (std::vector<Named>{{Kind::NewLevel, 1}}));
    EXPECT_FALSE(form.Magics[4].Enabled);
}

} // namespace
