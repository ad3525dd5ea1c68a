// The window under bad input: floods of random keys, beats and clicks; input while a message box
// is open; the window closed behind a message box; the keyboard lost and regained mid-move.
//
// Input goes to the window's platform window, as a player's does, so that Qt routes it with its
// shortcuts, popups and modality; the game is then read back.

#include "board/members.h"
#include "bot/invariants.h"
#include "window/qt_platform.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <array>
#include <functional>
#include <random>
#include <string>

namespace {

void key(QWidget& window, int code, bool press, Qt::KeyboardModifiers mods = {}, bool repeat = false) {
    QTest::simulateEvent(window.windowHandle(), press, code, mods, QString(), repeat);
}

void keyClick(QWidget& window, Qt::Key code, Qt::KeyboardModifiers mods = {}) {
    QTest::keyClick(window.windowHandle(), code, mods);
}

// A click at a point of a widget, delivered to its top-level window.
void click(const QWidget& widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    const QWidget* window = widget.window();
    QTest::mouseClick(window->windowHandle(), button, {}, widget.mapTo(window, at));
}

void click(const QWidget& widget, Qt::MouseButton button = Qt::LeftButton) {
    click(widget, widget.rect().center(), button);
}

void closePopups() {
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }
}

// Every windowed object's widget is shown exactly when the scene shows it.
std::string widgetsOutOfStep(const BoardWindow& window, const Form1& form) {
    for (const SceneRef ref : design::WindowedStack) {
        const bool shown = visitObject(
            ref, [](const auto& object) { return object.Visible; }, form);
        if (window.widgetOf(ref)->isHidden() == shown) {
            return "object " + std::to_string(int(ref.control)) + "(" + std::to_string(int(ref.index)) + ")";
        }
    }
    return {};
}

// Keys a player can press, weighted towards those the game reads, and some it should never see.
constexpr std::array<int, 44> FloodKeys{
    Qt::Key_Left,      Qt::Key_Left,    Qt::Key_Right,     Qt::Key_Right,   // the paddle, often
    Qt::Key_Control,   Qt::Key_Control, Qt::Key_Space,     Qt::Key_Space,   // launch and pause
    Qt::Key_F1,        Qt::Key_F2,      Qt::Key_F3,        Qt::Key_F4,      // the powers
    Qt::Key_F5,        Qt::Key_F5,      Qt::Key_Shift,     Qt::Key_Alt,     // the bomb, modifiers
    Qt::Key_Meta,      Qt::Key_Up,      Qt::Key_Down,      Qt::Key_Return,  // focus, buttons
    Qt::Key_Enter,     Qt::Key_Escape,  Qt::Key_Tab,       Qt::Key_Backtab, // the tab order
    Qt::Key_N,         Qt::Key_E,       Qt::Key_A,         Qt::Key_0,       // with Ctrl, the menu
    Qt::Key_9,         Qt::Key_F10,     Qt::Key_F12,       Qt::Key_Menu,    // keys the game ignores
    Qt::Key_CapsLock,  Qt::Key_NumLock, Qt::Key_Home,      Qt::Key_PageUp,  // more that it ignores
    Qt::Key_Delete,    Qt::Key_Print,   Qt::Key_MediaPlay, Qt::Key_Eacute,  //   and characters
    Qt::Key_Backspace, Qt::Key_Pause,   Qt::Key_unknown,   0,               // and no key at all
};

constexpr std::array<Qt::KeyboardModifier, 5> FloodModifiers{
    Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier, Qt::KeypadModifier};

} // namespace

class FloodTest : public WindowTest {
protected:
    // The panel buttons, options and Exit word that a player could click now.
    std::vector<std::pair<QWidget*, QPoint>> clickable() const {
        std::vector<std::pair<QWidget*, QPoint>> out;
        for (const Ctl control : {Ctl::Cmd_Start, Ctl::Command2, Ctl::Command3, Ctl::Cmdlevel, Ctl::VB_Replay,
                                  Ctl::Cmd_Menu, Ctl::VB_Exit2}) {
            out.emplace_back(widget(control), widget(control)->rect().center());
        }
        for (std::uint8_t k = 0; k < form.Options.size(); ++k) {
            out.emplace_back(widget(Ctl::Options, k), widget(Ctl::Options, k)->rect().center());
        }
        out.emplace_back(window.clientArea(), window.labelTextRect({Ctl::Cmd_exitlb}).center().toPoint());
        std::erase_if(out, [](const auto& target) { return !target.first->isVisible(); });
        return out;
    }
};

TEST_F(FloodTest, TenThousandRandomKeysWithBeatsAndClicksLeaveAPlayableGame) {
    constexpr int Events = 10000;
    constexpr unsigned Seed = 20260101;
    std::mt19937 random(Seed);
    const auto chance = [&](unsigned in) { return random() % in == 0; };
    activate();

    for (int i = 0; i < Events; ++i) {
        int code = FloodKeys[random() % FloodKeys.size()];
        if (chance(16)) {
            code = int(random() % 0x110000); // any character at all
        }
        Qt::KeyboardModifiers mods;
        for (const Qt::KeyboardModifier mod : FloodModifiers) {
            if (chance(5)) {
                mods |= mod;
            }
        }
        const bool press = chance(2);
        const bool repeat = chance(4);
        key(window, code, press, mods, repeat);
        if (chance(2)) {
            window.beat();
        }
        if (chance(20)) {
            const auto targets = clickable();
            if (!targets.empty()) {
                const auto& [target, at] = targets[random() % targets.size()];
                const std::array<Qt::MouseButton, 3> buttons{Qt::LeftButton, Qt::RightButton,
                                                             Qt::MiddleButton};
                click(*target, at, buttons[random() % buttons.size()]);
            }
        }
        ASSERT_EQ(invariants::broken(form), "") << "after event " << i << ", seed " << Seed;
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(widgetsOutOfStep(window, form), "");
    // The test's End returns, so the flood goes on past every Exit it clicks or types.
    EXPECT_GT(platform.ends, 0) << "no click or shortcut reached the game";

    // A player lets go of everything, starts a new game and launches the ball.
    closePopups();
    activate();
    for (const int arrow : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Control}) {
        key(window, arrow, false);
    }
    keyClick(window, Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(form.Difficult_fm.Visible);
    click(*widget(Ctl::Options, 0));
    click(*widget(Ctl::Cmd_Start));
    ASSERT_FALSE(form.Difficult_fm.Visible);
    ASSERT_TRUE(widget(Ctl::plate, 0)->isVisible());
    // A pause or a game over left the timers off; Space sets them going, as a player would find.
    if (!form.Timer1.Enabled) {
        keyClick(window, Qt::Key_Space);
    }
    window.beat();
    ASSERT_EQ(form.Ball_Step, (std::array<std::int16_t, 2>{0, 0}));
    const float atRest = form.CCL.Top;
    key(window, Qt::Key_Control, true);
    EXPECT_TRUE(form.Timer2.Enabled);
    for (int beat = 0; beat < 8; ++beat) {
        window.beat();
    }
    EXPECT_LT(form.CCL.Top, atRest) << "the ball left the paddle";
    key(window, Qt::Key_Control, false, Qt::ControlModifier);
    EXPECT_EQ(invariants::broken(form), "");
    EXPECT_EQ(widgetsOutOfStep(window, form), "");
}

// The board on the real platform, whose message boxes are modal QMessageBoxes with their own loop.
class MessageBoxTest : public ::testing::Test {
protected:
    MessageBoxTest() {
        platform.attach(
            &window, [this](const PushButton& button) { window.focusButton(button); },
            [this] { window.sync(); });
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget& widget(Ctl control, std::uint8_t index = 0) const { return *window.widgetOf({control, index}); }
    QAction& menuItem(int index) const { return *window.menuBar()->actions()[0]->menu()->actions()[index]; }

    // Runs `whileOpen` inside the message box that `open` shows, then accepts the box if it is
    // still there. Returns whether a box was open when `whileOpen` ran.
    bool withMessageBox(const std::function<void()>& open, const std::function<void()>& whileOpen) {
        bool opened = false;
        // A timer of this call's own, so that it never fires after the call if no box opened.
        QTimer inside;
        inside.setSingleShot(true);
        QObject::connect(&inside, &QTimer::timeout, [&] {
            const QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            opened = box != nullptr;
            if (!opened) {
                return;
            }
            whileOpen();
            if (box != nullptr && box->isVisible()) {
                box->button(QMessageBox::Ok)->click();
            }
        });
        inside.start(0);
        open();
        return opened;
    }

    int ends = 0;
    QtPlatform platform{[this] { ++ends; }};
    Form1 form{platform};
    BoardWindow window{form, platform};
};

TEST_F(MessageBoxTest, KeysAndClicksWhileAMessageBoxIsOpenNeverReachTheGame) {
    struct Seen {
        std::int16_t keyHold;
        std::uint8_t keyDir;
        bool optionChosen;
        Colour startFace;
        bool paused;
    };
    Seen seen{};
    const bool opened = withMessageBox(
        [&] { click(widget(Ctl::Cmd_Start)); }, // no difficulty chosen: the game says so in a box
        [&] {
            for (const int code : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Control, Qt::Key_Space, Qt::Key_F5}) {
                key(window, code, true);
            }
            // Straight to the board's focused widget too, past Qt's own modal blocking.
            for (const int code : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Control}) {
                QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
                QApplication::sendEvent(window.focusWidget(), &press);
            }
            click(widget(Ctl::Options, 1));
            click(widget(Ctl::Cmd_Start), {4, 4}, Qt::RightButton);
            window.beat(); // the beats go on behind the box
            seen = {form.Key_Hold, form.Key_Dir, form.Options[1].Value, form.Cmd_Start.BackColor,
                    form.Label7.Visible};
        });
    ASSERT_TRUE(opened);
    EXPECT_EQ(seen.keyHold, 0);
    EXPECT_EQ(seen.keyDir, 0);
    EXPECT_FALSE(seen.optionChosen);
    EXPECT_EQ(seen.startFace, colours::White) << "a press reached the Start button";
    EXPECT_FALSE(seen.paused);

    // Once the box is gone the same inputs reach the game again.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    key(window, Qt::Key_Left, true);
    EXPECT_EQ(form.Key_Dir, 37);
    key(window, Qt::Key_Left, false);
    click(widget(Ctl::Options, 1));
    EXPECT_TRUE(form.Options[1].Value);
}

TEST_F(MessageBoxTest, TheBoardBehindABoxIsShownAsTheHandlerLeftItAndItsBeatsGoOn) {
    // The last level complete: Next Level hides the panel, starts the ball tick and says the game
    // is over in a box. Behind the box the beats run and sync only what ticks write, so the panel's
    // hiding must already be on screen when the box waits.
    form.Level_No = 7;
    form.Difficult_fm.Visible = false;
    form.Complete_fm.Visible = true;
    form.Timer1.Enabled = false;
    form.Timer2.Enabled = false;
    form.Timer3.Enabled = false;
    window.sync();
    ASSERT_TRUE(widget(Ctl::Complete_fm).isVisible());
    ASSERT_FALSE(window.wantsBeats());
    bool panelShown = true;
    bool beatsWanted = false;
    const bool opened = withMessageBox([&] { click(widget(Ctl::Cmdlevel)); },
                                       [&] {
                                           window.beat();
                                           panelShown = widget(Ctl::Complete_fm).isVisible();
                                           // The ball tick runs: its beats come, or rest on a still board.
                                           beatsWanted = window.wantsBeats() || window.resting();
                                       });
    ASSERT_TRUE(opened);
    EXPECT_FALSE(panelShown);
    EXPECT_TRUE(beatsWanted);
    EXPECT_EQ(widgetsOutOfStep(window, form), "");
}

TEST_F(MessageBoxTest, ClosingTheWindowBehindAMessageBoxEndsTheProgramOnce) {
    struct Case {
        const char* how;
        std::function<void(BoardWindow&)> close;
    };
    const std::array<Case, 3> cases{{
        {"the window is closed", [](BoardWindow& w) { w.close(); }},
        {"its platform window is closed", [](BoardWindow& w) { w.windowHandle()->close(); }},
        {"the session closes every window", [](BoardWindow&) { QApplication::closeAllWindows(); }},
    }};
    for (const Case& c : cases) {
        ends = 0;
        int endsWhileOpen = -1;
        const bool opened = withMessageBox([&] { menuItem(1).trigger(); }, // About
                                           [&] {
                                               c.close(window);
                                               endsWhileOpen = ends;
                                           });
        ASSERT_TRUE(opened) << c.how;
        EXPECT_EQ(endsWhileOpen, 1) << c.how;
        EXPECT_EQ(ends, 1) << c.how;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.how;
        // The test's End returns where the program's would not: the window is still whole.
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << c.how;
        window.beat();
        EXPECT_EQ(invariants::broken(form), "") << c.how;
    }
}

// Losing the keyboard mid-move: the held arrow is let go, and a new key-down drives again.
TEST_F(WindowTest, ArrowHeldWhileTheKeyboardIsLostStopsAndANewPressDrivesAgain) {
    using Away = std::function<void()>;
    struct Case {
        const char* how;
        std::function<void(const Away&)> loseKeyboard; // takes the keyboard, runs `away`, gives it back
    };
    const std::array<Case, 3> cases{{
        {"another window is activated",
         [](const Away& away) {
             QWidget other;
             other.show();
             other.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
             away();
         }},
        {"the File menu opens",
         [this](const Away& away) {
             QMenuBar* bar = window.menuBar();
             click(*bar, bar->actionGeometry(bar->actions()[0]).center());
             ASSERT_NE(QApplication::activePopupWidget(), nullptr);
             away();
             closePopups();
         }},
        {"a message box opens",
         [this](const Away& away) {
             platform.onMessage = [&away] {
                 QMessageBox box;
                 box.setText(QStringLiteral("About"));
                 QTimer inside;
                 inside.setSingleShot(true);
                 QObject::connect(&inside, &QTimer::timeout, [&] {
                     EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
                     away();
                     box.accept();
                 });
                 inside.start(0);
                 box.exec();
             };
             window.menuBar()->actions()[0]->menu()->actions()[1]->trigger(); // About
             platform.onMessage = nullptr;
         }},
    }};
    startGame();
    for (const Case& c : cases) {
        activate();
        key(window, Qt::Key_Right, true);
        const float start = form.plate[0].Left;
        window.beat();
        ASSERT_GT(form.plate[0].Left, start) << c.how;

        float movedWhileAway = -1;
        bool released = false;
        c.loseKeyboard([&] {
            released = form.Key_Hold == 0 && form.Key_Dir == 0;
            const float before = form.plate[0].Left;
            window.beat();
            window.beat();
            movedWhileAway = form.plate[0].Left - before;
        });
        EXPECT_TRUE(released) << c.how;
        EXPECT_EQ(movedWhileAway, 0) << c.how;

        activate();
        key(window, Qt::Key_Left, true);
        const float back = form.plate[0].Left;
        window.beat();
        EXPECT_LT(form.plate[0].Left, back) << c.how << ": a new key-down drives again";
        key(window, Qt::Key_Left, false);
        key(window, Qt::Key_Right, false); // the first key's release, long after it was let go
        EXPECT_EQ(form.Key_Hold, 0) << c.how;
    }
}
