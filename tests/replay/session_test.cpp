#include "replay/session.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace {

using session::Control;
using session::control;
using session::Event;
using session::Kind;

struct Reach {
    const char* board;
    std::function<void(Form1&)> arrange;
    Event event;
    bool reachable;
};

Event click(Control c) {
    return {Kind::Click, static_cast<std::int32_t>(c)};
}

void showOver(Form1& f) {
    f.Difficult_fm.Visible = false;
    f.G_over_fm.Visible = true;
}
void showComplete(Form1& f) {
    f.Difficult_fm.Visible = false;
    f.Complete_fm.Visible = true;
}
void showOverAndComplete(Form1& f) {
    showComplete(f);
    f.G_over_fm.Visible = true;
}
void showCompleteOverDifficulty(Form1& f) {
    f.Complete_fm.Visible = true;
}

// What a player can click depends on what the screen shows: panels cover what lies behind them.
TEST(SessionReach, OnlyWhatIsOnScreenCanBeClicked) {
    const auto none = [](Form1&) {};
    const std::array<Reach, 16> cases{{
        {"fresh", none, click(control(Ctl::Cmd_Start)), true},
        {"fresh", none, {Kind::Choose, 3}, true},
        {"fresh", none, {Kind::Choose, 4}, false},
        {"fresh", none, click(control(Ctl::Command2)), false},
        {"fresh", none, {Kind::MouseDown, static_cast<std::int32_t>(control(Ctl::Cmdlevel))}, false},
        {"fresh", none, click(control(Ctl::Cmd_exitlb)), true},
        {"fresh", none, click(control(&Form1::VBAbout)), true},
        {"fresh", none, {Kind::Click, static_cast<std::int32_t>(session::ControlCount)}, false},
        {"game over", showOver, click(control(Ctl::Command3)), true},
        {"game over", showOver, click(control(Ctl::Cmd_Start)), false},
        {"game over", showOver, {Kind::Choose, 0}, false},
        {"level complete", showComplete, click(control(Ctl::VB_Replay)), true},
        // The game-over panel covers the whole level-complete panel.
        {"both", showOverAndComplete, click(control(Ctl::VB_Exit2)), false},
        {"both", showOverAndComplete, click(control(Ctl::Command2)), true},
        // The level-complete panel covers Start, but only part of the Easy option.
        {"complete over difficulty", showCompleteOverDifficulty, click(control(Ctl::Cmd_Start)), false},
        {"complete over difficulty", showCompleteOverDifficulty, {Kind::Choose, 0}, true},
    }};
    for (const Reach& c : cases) {
        session::SessionPlatform platform(1);
        Form1 form(platform);
        form.Form_Load();
        c.arrange(form);
        EXPECT_EQ(session::reachable(form, c.event), c.reachable)
            << c.board << ": " << session::toText({0, {c.event}});
    }
}

TEST(SessionText, EveryEventSurvivesTheTextForm) {
    session::Session s;
    s.seed = 18446744073709551615ULL;
    s.events = {{Kind::Beats, 64},     {Kind::KeyDown, 17, 2}, {Kind::KeyUp, -3, 0},     {Kind::Click, 0},
                {Kind::MouseDown, 9},  {Kind::MouseUp, 6},     {Kind::Choose, 3},        {Kind::NextSecond},
                {Kind::SetSecond, 59}, {Kind::Draw, 16777215}, {Kind::KeyDown, 32767, 7}};
    const std::string text = session::toText(s);
    EXPECT_EQ(session::fromText(text), s) << text;
    EXPECT_EQ(session::fromText("# a comment\n\n" + text), s);
}

TEST(SessionText, RejectsWhatItCannotRead) {
    const std::array<const char*, 10> bad{
        "B3\n",          "seed x\nB3\n",        "seed 1\nB0\n", "seed 1\nD37\n", "seed 1\nC:Nothing\n",
        "seed 1\nJ60\n", "seed 1\nQ16777216\n", "seed 1\nX1\n", "seed 1\nSS\n",  "",
    };
    for (const char* text : bad) {
        EXPECT_FALSE(session::fromText(text)) << text;
    }
}

// The draws are the session's script: the same seed gives the same draws, whatever the game seeds.
TEST(SessionPlatform, DrawsFollowTheSeedAndTheQueueNotTheGamesReseeding) {
    session::SessionPlatform a(42);
    session::SessionPlatform b(42);
    b.Randomize(1234.5F);
    for (int i = 0; i < 1000; ++i) {
        const float r = a.Rnd();
        ASSERT_EQ(r, b.Rnd());
        ASSERT_GE(r, 0.0F);
        ASSERT_LT(r, 1.0F);
    }
    a.queueDraw(0xFFFFFF);
    a.queueDraw(0);
    EXPECT_EQ(a.Rnd(), 0.99999994F);
    EXPECT_EQ(a.Rnd(), 0.0F);
    EXPECT_EQ(a.draws(), 1002U);
}

// Behind a box the game goes on, as in the window: the session can lose a ball behind "End of game".
TEST(SessionPlatform, TheClickedBoardTicksBehindAMessageBox) {
    session::SessionPlatform platform(7);
    Form1 form(platform);
    form.Form_Load();
    session::send(form, platform, {session::Kind::Choose, 0});
    session::send(form, platform, {session::Kind::Click, static_cast<std::int32_t>(control(Ctl::Cmd_Start))});
    form.Timer2.Enabled = form.Timer3.Enabled = true;
    form.Ball_X = form.CCL.Left = 400;
    form.Ball_Y = form.CCL.Top = 5000;
    form.Ball_Step = {1, -1};

    session::send(form, platform,
                  {session::Kind::Click, static_cast<std::int32_t>(control(&Form1::VBAbout))});
    EXPECT_EQ(form.CCL.Top, 5000.0F + session::SessionPlatform::BoxBeats);
    EXPECT_TRUE(form.Timer2.Enabled);

    // Level 7 completed with its ball on the way out: lost behind the box, and level 1 has 3 lives.
    form.Level_No = 7;
    form.Complete_fm.Visible = true;
    form.Timer1.Enabled = form.Timer2.Enabled = false;
    form.Ball_Step = {40, -60};
    session::send(form, platform, {session::Kind::Click, static_cast<std::int32_t>(control(Ctl::Cmdlevel))});
    EXPECT_EQ(form.Level_No, 1);
    EXPECT_EQ(form.Lives, 3);
    EXPECT_EQ(platform.messages().size(), 2U);

    // Outside a click no board is set, and a box returns at once.
    const float top = form.CCL.Top;
    platform.MsgBox("text", "title");
    EXPECT_EQ(form.CCL.Top, top);
}

TEST(SessionPlatform, ClockMovesOnAndJumpsWithinTheMinute) {
    session::SessionPlatform p(1);
    for (int i = 0; i < 59; ++i) {
        p.nextSecond();
    }
    EXPECT_EQ(p.SecondOfMinute(), 59);
    p.nextSecond();
    EXPECT_EQ(p.SecondOfMinute(), 0);
    EXPECT_EQ(p.SecondsSinceMidnight(), session::SessionPlatform::StartSeconds + 60);
    p.setSecond(30);
    EXPECT_EQ(p.SecondOfMinute(), 30);
    EXPECT_EQ(p.SecondsSinceMidnight(), session::SessionPlatform::StartSeconds + 150);
}

} // namespace

// The fuzzer's corpus stores controls by number and recorded sessions by name: both must keep
// meaning what they meant when they were written, whatever order the board's tables take.
TEST(SessionControls, KeepTheNumbersAndNamesOfTheRecordedSessions) {
    constexpr std::array<std::string_view, 10> Recorded{
        "Cmd_Start", "Command2",   "Command3", "Cmdlevel", "VB_Replay",
        "VB_Exit2",  "Cmd_exitlb", "VBNGame",  "VBAbout",  "VBExit",
    };
    ASSERT_EQ(session::ControlCount, Recorded.size());
    for (std::size_t c = 0; c < Recorded.size(); ++c) {
        EXPECT_EQ(session::controlName(static_cast<Control>(c)), Recorded[c]) << c;
    }
}

// A click runs the handler the board names for it, and a press the press handlers: Next Level's
// press turns it green, and its release white again.
TEST(SessionControls, SendRunTheBoardsHandlers) {
    session::SessionPlatform platform(1);
    Form1 form(platform);
    form.Form_Load();
    session::send(form, platform, {Kind::MouseDown, static_cast<std::int32_t>(control(Ctl::Cmdlevel))});
    EXPECT_EQ(form.Cmdlevel.BackColor, colours::Green);
    session::send(form, platform, {Kind::MouseUp, static_cast<std::int32_t>(control(Ctl::Cmdlevel))});
    EXPECT_EQ(form.Cmdlevel.BackColor, colours::White);
    session::send(form, platform, click(control(&Form1::VBExit)));
    EXPECT_TRUE(platform.ended());
}
