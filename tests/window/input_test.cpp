// How the player's input reaches the game: keys first to the form, then the focused widget;
// mouse press, release and click on the panel buttons and the Exit label; options, menu, focus.

#include "replay/state_hash.h"
#include "window/game_key_filter.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

void sendKey(QWidget* to, QEvent::Type type, Qt::Key key, bool autoRepeat = false) {
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(to, &event);
}

} // namespace

TEST(KeyCodes, QtKeysBecomeVirtualKeyCodes) {
    struct Case {
        int qt;
        bool keypad;
        std::int16_t vk;
    };
    const std::array<Case, 30> cases{{
        {Qt::Key_A, false, 65},        {Qt::Key_Z, false, 90},      {Qt::Key_0, false, 48},
        {Qt::Key_9, false, 57},        {Qt::Key_5, true, 101},      {Qt::Key_Space, false, 32},
        {Qt::Key_Return, false, 13},   {Qt::Key_Enter, true, 13},   {Qt::Key_Escape, false, 27},
        {Qt::Key_Tab, false, 9},       {Qt::Key_Backtab, false, 9}, {Qt::Key_Backspace, false, 8},
        {Qt::Key_Left, false, 37},     {Qt::Key_Up, false, 38},     {Qt::Key_Right, false, 39},
        {Qt::Key_Down, false, 40},     {Qt::Key_F1, false, 112},    {Qt::Key_F5, false, 116},
        {Qt::Key_F12, false, 123},     {Qt::Key_Shift, false, 16},  {Qt::Key_Control, false, 17},
        {Qt::Key_Alt, false, 18},      {Qt::Key_Insert, false, 45}, {Qt::Key_Delete, false, 46},
        {Qt::Key_Home, false, 36},     {Qt::Key_End, false, 35},    {Qt::Key_PageUp, false, 33},
        {Qt::Key_PageDown, false, 34}, {Qt::Key_Comma, false, 44},  {Qt::Key_MediaPlay, false, 0},
    }};
    for (const Case& c : cases) {
        EXPECT_EQ(keys::virtualKey(c.qt, c.keypad), c.vk) << QKeySequence(c.qt).toString().toStdString();
    }
}

TEST(KeyCodes, ShiftSetCountsAModifierKeyWhileItIsDown) {
    struct Case {
        int qt;
        bool shift, ctrl, alt, press;
        std::int16_t set;
    };
    const std::array<Case, 6> cases{{
        {Qt::Key_A, true, false, false, true, 1},
        {Qt::Key_A, false, true, true, true, 6},
        {Qt::Key_Control, false, false, false, true, 2}, // X11 reports Ctrl's own press without Ctrl
        {Qt::Key_Control, false, true, false, false, 0}, // and its release with it
        {Qt::Key_Shift, false, true, false, true, 3},
        {Qt::Key_Alt, true, false, true, false, 1},
    }};
    for (const Case& c : cases) {
        EXPECT_EQ(keys::shiftSet(c.qt, c.shift, c.ctrl, c.alt, c.press), c.set) << c.qt;
    }
}

TEST_F(WindowTest, KeyReachesTheGameBeforeTheFocusedStartButton) {
    ASSERT_EQ(window.focusWidget(), widget(Ctl::Cmd_Start));
    QTest::keyPress(window.focusWidget(), Qt::Key_Left);
    EXPECT_EQ(form.Key_Dir, 37);
    EXPECT_EQ(form.Key_Hold, -1);
    QTest::keyRelease(window.focusWidget(), Qt::Key_Left);
    EXPECT_EQ(form.Key_Dir, 0);
    EXPECT_EQ(form.Key_Hold, 0);
}

TEST_F(WindowTest, KeyReachesTheGameOnceWhileItPassesUpThroughTheParents) {
    // Ctrl launches a ball at rest, re-seeding once per key-down it hears.
    startGame();
    form.Ball_Prev[0] = form.CCL.Left;
    widget(Ctl::plate, 0)->setFocus();
    const std::size_t seeds = platform.seeds.size();
    sendKey(window.focusWidget(), QEvent::KeyPress, Qt::Key_Control);
    EXPECT_EQ(platform.seeds.size(), seeds + 1);
    EXPECT_NE(form.Ball_Step[0], 0);
}

TEST_F(WindowTest, HeldKeyRepeatsOnlyItsKeyDown) {
    // Each key goes to whichever widget has the focus then: an arrow also moves the focus on.
    sendKey(window.focusWidget(), QEvent::KeyPress, Qt::Key_Right);
    sendKey(window.focusWidget(), QEvent::KeyRelease, Qt::Key_Right, true);
    EXPECT_EQ(form.Key_Hold, -1) << "the release X11 puts before a repeat is not a key-up";
    sendKey(window.focusWidget(), QEvent::KeyPress, Qt::Key_Right, true);
    EXPECT_EQ(form.Key_Dir, 39);
    sendKey(window.focusWidget(), QEvent::KeyRelease, Qt::Key_Right);
    EXPECT_EQ(form.Key_Hold, 0);
}

TEST_F(WindowTest, LosingTheKeyboardReleasesAHeldArrow) {
    activate();
    QTest::keyPress(window.focusWidget(), Qt::Key_Left);
    ASSERT_EQ(form.Key_Hold, -1);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(form.Key_Hold, 0);
    EXPECT_EQ(form.Key_Dir, 0);
}

TEST_F(WindowTest, NoKeyReachesTheGameWhileAMessageBoxIsOpen) {
    QMessageBox box(&window);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &box);
    sendKey(window.focusWidget(), QEvent::KeyPress, Qt::Key_Left);
    EXPECT_EQ(form.Key_Hold, 0);
    box.hide();
    sendKey(window.focusWidget(), QEvent::KeyPress, Qt::Key_Left);
    EXPECT_EQ(form.Key_Hold, -1);
}

TEST_F(WindowTest, StartButtonRaisesMouseDownThenMouseUpThenClick) {
    Colour faceAtClick = colours::Black;
    platform.onMessage = [&] { faceAtClick = form.Cmd_Start.BackColor; };
    QWidget* start = widget(Ctl::Cmd_Start);

    QTest::mousePress(start, Qt::LeftButton);
    EXPECT_EQ(form.Cmd_Start.BackColor, colours::Green);
    EXPECT_EQ(rgb(grab(), start->mapTo(window.clientArea(), QPoint(6, 14))), 0x00FF00U);
    EXPECT_TRUE(platform.messages.empty());

    QTest::mouseRelease(start, Qt::LeftButton);
    // With no difficulty chosen, the click says so; by then the release has made the face white.
    ASSERT_EQ(platform.messages.size(), 1U);
    EXPECT_EQ(platform.messages[0].text, "Please Select Difficult Level");
    EXPECT_EQ(faceAtClick, colours::White);
}

TEST_F(WindowTest, PanelButtonsShowTheirPressAndClickOnlyWhenReleasedOverThem) {
    struct Case {
        Ctl button;
        PushButton Form1::*scene;
        Frame Form1::*panel;
        Colour pressed;
    };
    const std::array<Case, 5> cases{{
        {Ctl::Cmd_Start, &Form1::Cmd_Start, &Form1::Difficult_fm, colours::Green},
        {Ctl::Command2, &Form1::Command2, &Form1::G_over_fm, colours::Green},
        {Ctl::Command3, &Form1::Command3, &Form1::G_over_fm, colours::Green},
        {Ctl::Cmdlevel, &Form1::Cmdlevel, &Form1::Complete_fm, colours::Green},
        {Ctl::VB_Exit2, &Form1::VB_Exit2, &Form1::Complete_fm, colours::Black},
    }};
    for (const Case& c : cases) {
        (form.*c.panel).Visible = true;
        window.sync();
        QWidget* button = widget(c.button);
        // Any mouse button presses it, as the game's MouseDown takes them all.
        QTest::mousePress(button, Qt::RightButton);
        EXPECT_EQ((form.*c.scene).BackColor, c.pressed);
        QTest::mouseRelease(button, Qt::RightButton, {}, QPoint(-20, -20));
        EXPECT_EQ((form.*c.scene).BackColor, colours::White);
        (form.*c.panel).Visible = false;
        window.sync();
    }
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(platform.ends, 0);
}

TEST_F(WindowTest, OnlyThePrimaryButtonClicks) {
    form.Complete_fm.Visible = true;
    window.sync();
    QWidget* exitGame = widget(Ctl::VB_Exit2);
    QTest::mouseClick(exitGame, Qt::RightButton);
    EXPECT_EQ(form.VB_Exit2.BackColor, colours::White); // pressed and released all the same
    const QPoint word = window.labelTextRect({Ctl::Cmd_exitlb}).center().toPoint();
    QTest::mouseClick(window.clientArea(), Qt::RightButton, {}, word);
    EXPECT_EQ(platform.ends, 0);

    QTest::mouseClick(exitGame, Qt::LeftButton);
    EXPECT_EQ(platform.ends, 1);
}

TEST_F(WindowTest, ExitLabelEndsTheGameWhenItsTextIsClicked) {
    const QRectF text = window.labelTextRect({Ctl::Cmd_exitlb});
    // Its design box is far wider than the word; only the painted word answers.
    const QPoint besideTheWord(int(text.right()) + 20, int(text.center().y()));
    QTest::mouseClick(window.clientArea(), Qt::LeftButton, {}, besideTheWord);
    EXPECT_EQ(platform.ends, 0);

    QTest::mousePress(window.clientArea(), Qt::LeftButton, {}, text.center().toPoint());
    EXPECT_EQ(form.Cmd_exitlb.ForeColor, colours::Green);
    QTest::mouseRelease(window.clientArea(), Qt::LeftButton, {}, text.center().toPoint());
    EXPECT_EQ(form.Cmd_exitlb.ForeColor, colours::White);
    EXPECT_EQ(platform.ends, 1);
}

TEST_F(WindowTest, OptionWidgetsMirrorTheSceneAsTheyAreClicked) {
    const auto checked = [this] {
        std::array<bool, 4> states{};
        for (std::uint8_t k = 0; k < states.size(); ++k) {
            states[k] = static_cast<QAbstractButton*>(widget(Ctl::Options, k))->isChecked();
        }
        return states;
    };
    EXPECT_EQ(checked(), (std::array<bool, 4>{}));
    for (const std::uint8_t k : {2, 2, 0}) { // a second click on the chosen one keeps it chosen
        QTest::mouseClick(widget(Ctl::Options, k), Qt::LeftButton);
        std::array<bool, 4> expected{};
        expected[k] = true;
        EXPECT_EQ(checked(), expected) << int(k);
        EXPECT_TRUE(form.Options[k].Value);
    }
}

TEST_F(WindowTest, FileMenuHoldsTheDesignItemsAndShortcutsAndOptionsFollowsIt) {
    const QList<QAction*> menus = window.menuBar()->actions();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("File"));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("Options"));
    const QList<QAction*> items = menus[0]->menu()->actions();
    ASSERT_EQ(items.size(), 4);
    const std::array<std::pair<const char*, const char*>, 4> expected{
        {{"New Game", "Ctrl+N"}, {"About", ""}, {"Help", ""}, {"Exit", "Ctrl+E"}}};
    for (qsizetype i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->text().toStdString(), expected[std::size_t(i)].first);
        EXPECT_EQ(items[i]->shortcut().toString(QKeySequence::PortableText).toStdString(),
                  expected[std::size_t(i)].second);
    }
    items[1]->trigger();
    ASSERT_EQ(platform.messages.size(), 1U);
    EXPECT_EQ(platform.messages[0].title, "About Message");
}

// Menu on the level-complete panel and Help in the File menu have no handler: the board stays.
TEST_F(WindowTest, ClickingMenuAndChoosingHelpChangeNothingInTheBoard) {
    completeLevel();
    ASSERT_TRUE(widget(Ctl::Cmd_Menu)->isVisible());
    const std::uint64_t before = StateHash::of(form);

    QTest::mouseClick(widget(Ctl::Cmd_Menu), Qt::LeftButton);
    EXPECT_EQ(StateHash::of(form), before) << "Menu";
    const QList<QAction*> items = window.menuBar()->actions()[0]->menu()->actions();
    ASSERT_EQ(items[2]->text(), QStringLiteral("Help"));
    items[2]->trigger();
    EXPECT_EQ(StateHash::of(form), before) << "Help";
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(platform.ends, 0);
}

TEST_F(WindowTest, CtrlNStartsANewGameAndCtrlEEnds) {
    activate();
    startGame();
    ASSERT_FALSE(form.Difficult_fm.Visible);
    QTest::keyClick(window.focusWidget(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(form.Difficult_fm.Visible);
    EXPECT_TRUE(widget(Ctl::Difficult_fm)->isVisible());
    QTest::keyClick(window.focusWidget(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(platform.ends, 1);
}

TEST_F(WindowTest, CloseBoxEndsTheProgram) {
    window.close();
    EXPECT_EQ(platform.ends, 1);
}

TEST_F(WindowTest, TabVisitsOnlyShownControlsInDesignOrder) {
    const std::array<QWidget*, 5> order{widget(Ctl::Options, 0), widget(Ctl::Options, 1),
                                        widget(Ctl::Options, 2), widget(Ctl::Options, 3),
                                        widget(Ctl::Cmd_Start)};
    for (QWidget* next : order) {
        QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(window.focusWidget(), next);
    }
}

TEST_F(WindowTest, HiddenStartButtonPassesTheFocusOnAndTakesNoMoreKeys) {
    activate();
    QTest::mouseClick(widget(Ctl::Options, 0), Qt::LeftButton);
    QTest::mouseClick(widget(Ctl::Cmd_Start), Qt::LeftButton);
    ASSERT_FALSE(form.Difficult_fm.Visible);
    EXPECT_EQ(window.focusWidget(), widget(Ctl::plate, 1)) << "the next shown control in tab order";

    // Space pauses; it must not also press Start again behind the player's back.
    const int draws = platform.drawCount;
    QTest::keyClick(window.focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(form.Label7.Visible);
    EXPECT_EQ(platform.drawCount, draws);
}

TEST_F(WindowTest, GameOverGivesTheFocusToYes) {
    startGame();
    form.Lives = 0;
    window.beat();
    ASSERT_TRUE(form.G_over_fm.Visible);
    EXPECT_EQ(window.focusWidget(), widget(Ctl::Command2));
}

TEST_F(WindowTest, BeatsAreWantedExactlyWhileATimerRuns) {
    // The difficulty panel runs the ball and prize ticks; a pause and the game over stop all three.
    std::vector<bool> told;
    window.onBeatsWanted([&told](bool wanted) { told.push_back(wanted); });
    EXPECT_TRUE(window.wantsBeats());
    activate();
    startGame();
    QTest::keyClick(window.focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(form.Label7.Visible);
    EXPECT_FALSE(window.wantsBeats());
    QTest::keyClick(window.focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(window.wantsBeats());
    form.Lives = 0;
    window.beat(); // the ball tick ends the game
    ASSERT_TRUE(form.G_over_fm.Visible);
    EXPECT_FALSE(window.wantsBeats());
    QTest::mouseClick(widget(Ctl::Command2), Qt::LeftButton); // Yes: a new game, its ball tick running
    EXPECT_TRUE(window.wantsBeats());
    EXPECT_EQ(told, (std::vector<bool>{false, true, false, true}));
}

// A still board lets its beats rest, and every event meets it only after the beat it owes:
// an arrow at rest, a click on the panel and the menu alike. With the arrow held it moves: beats.
TEST_F(WindowTest, AStillBoardRestsAndEveryEventFirstRunsTheBeatItOwes) {
    std::vector<std::string> order;
    window.onCatchUp([&] {
        order.push_back(form.Key_Hold == 0 ? "beat before the key" : "beat after the key");
        window.beat();
    });
    std::vector<bool> told;
    window.onBeatsWanted([&told](bool wanted) { told.push_back(wanted); });
    int rests = 0;
    window.onRest([&rests] { ++rests; });
    activate();
    window.beat();
    ASSERT_TRUE(window.resting()) << "the difficulty panel, no key held";
    EXPECT_FALSE(window.wantsBeats());
    startGame();
    window.beat();
    window.beat();
    ASSERT_TRUE(window.resting()) << "the ball at rest on the paddle";

    QTest::keyPress(window.focusWidget(), Qt::Key_Left);
    EXPECT_EQ(order, (std::vector<std::string>{"beat before the key"}));
    EXPECT_FALSE(window.resting());
    EXPECT_TRUE(window.wantsBeats()) << "the arrow moves the paddle on every beat";
    QTest::keyRelease(window.focusWidget(), Qt::Key_Left);
    window.beat(); // the paddle turns black again
    EXPECT_TRUE(window.resting());

    order.clear();
    window.menuBar()->actions().at(0)->menu()->actions().at(1)->trigger(); // About: the beat runs first
    EXPECT_EQ(order.size(), 1U);
    EXPECT_EQ(platform.messages.size(), 1U);
    // Rested at the panel, beat after Start, rested at rest, beat with the arrow, rested again.
    EXPECT_EQ(told, (std::vector<bool>{false, true, false, true, false}));
    EXPECT_EQ(rests, 3);
}

// A hook that may change the board before a beat sees every beat.
TEST_F(WindowTest, BeatsDoNotRestWhereTheWindowIsToldNotTo) {
    window.beat();
    ASSERT_TRUE(window.resting());
    window.restWhenStill(false); // at once, not only from the next sync
    EXPECT_FALSE(window.resting());
    EXPECT_TRUE(window.wantsBeats());
    window.beat();
    EXPECT_TRUE(window.wantsBeats());
}

TEST_F(WindowTest, EnterAndSpaceClickTheFocusedButton) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        QTest::keyClick(widget(Ctl::Cmd_Start), key);
    }
    EXPECT_EQ(platform.messages.size(), 2U);
}

namespace {

// Arrow keys on a focused panel button: the game hears each, and the focus stays where it was.
void expectArrowsKeepTheFocus(QWidget& window, const Form1& form, QWidget* focused) {
    struct Arrow {
        Qt::Key key;
        std::uint8_t dir; // what the game records while it is down
    };
    for (const Arrow a :
         {Arrow{Qt::Key_Right, 39}, Arrow{Qt::Key_Down, 0}, Arrow{Qt::Key_Left, 37}, Arrow{Qt::Key_Up, 0}}) {
        QTest::keyPress(window.focusWidget(), a.key);
        EXPECT_EQ(form.Key_Hold, -1) << a.key;
        EXPECT_EQ(form.Key_Dir, a.dir) << a.key;
        QTest::keyRelease(window.focusWidget(), a.key);
        EXPECT_EQ(window.focusWidget(), focused) << a.key;
    }
}

} // namespace

// A player still steering as the last ball goes: an arrow must not put the focus on No, whose
// Return would end the program. Tab and Shift+Tab still move the focus.
TEST_F(WindowTest, AnArrowAtGameOverKeepsTheFocusOnYesAndReturnPlaysOn) {
    startGame();
    form.Lives = 0;
    window.beat();
    ASSERT_EQ(window.focusWidget(), widget(Ctl::Command2));
    expectArrowsKeepTheFocus(window, form, widget(Ctl::Command2));

    QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(window.focusWidget(), widget(Ctl::Command3));
    QTest::keyClick(window.focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(window.focusWidget(), widget(Ctl::Command2));

    QTest::keyClick(window.focusWidget(), Qt::Key_Return);
    EXPECT_EQ(platform.ends, 0);
    EXPECT_FALSE(form.G_over_fm.Visible);
    EXPECT_EQ(form.Lives, 3);
}

TEST_F(WindowTest, AnArrowAtTheLevelCompletePanelKeepsTheFocusOnNextLevel) {
    completeLevel();
    ASSERT_TRUE(form.Complete_fm.Visible);
    widget(Ctl::Cmdlevel)->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(window.focusWidget(), widget(Ctl::Cmdlevel));
    expectArrowsKeepTheFocus(window, form, widget(Ctl::Cmdlevel));

    QTest::keyClick(window.focusWidget(), Qt::Key_Space);
    EXPECT_EQ(platform.ends, 0);
    EXPECT_FALSE(form.Complete_fm.Visible);
    EXPECT_EQ(form.Level_No, 2);
}

// The options keep the arrows among themselves, as radio buttons do: none passes the focus on to
// Start, and the option an arrow lands on is chosen, by the game.
TEST_F(WindowTest, AnArrowAtTheOptionsKeepsTheFocusAmongThemAndChoosesWhereItLands) {
    const auto isOption = [&](const QWidget* w) {
        for (std::uint8_t k = 0; k < form.Options.size(); ++k) {
            if (w == widget(Ctl::Options, k)) {
                return true;
            }
        }
        return false;
    };
    for (std::uint8_t k = 0; k < form.Options.size(); ++k) {
        for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) {
            widget(Ctl::Options, k)->setFocus(Qt::TabFocusReason);
            QTest::keyClick(window.focusWidget(), key);
            EXPECT_TRUE(isOption(window.focusWidget())) << "option " << int(k) << ", key " << key;
        }
    }
    // Down walks them in order and stops at the last; Up walks back. The game knows each choice,
    // and only one option shows a dot.
    widget(Ctl::Options, 0)->setFocus(Qt::TabFocusReason);
    for (const auto& [key, to] :
         {std::pair{Qt::Key_Down, 1}, std::pair{Qt::Key_Down, 2}, std::pair{Qt::Key_Down, 3},
          std::pair{Qt::Key_Down, 3}, std::pair{Qt::Key_Up, 2}}) {
        QTest::keyClick(window.focusWidget(), key);
        EXPECT_EQ(window.focusWidget(), widget(Ctl::Options, static_cast<std::uint8_t>(to)))
            << key << " to " << to;
        for (std::uint8_t k = 0; k < form.Options.size(); ++k) {
            EXPECT_EQ(form.Options[k].Value, k == to) << key << " to " << to << ", option " << int(k);
            EXPECT_EQ(static_cast<QAbstractButton*>(widget(Ctl::Options, k))->isChecked(), k == to)
                << key << " to " << to << ", option " << int(k);
        }
    }
}
