// The Options menu: Sound with its key M, which the game hears as well, and Ball Tone, which
// follows the screen reader until the player chooses it.

#include "window_fixture.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>

#include <array>

namespace {

// Both accessors return the menu's own QAction objects, so a test compares them by address and
// triggers the very items the player would.
class OptionsTest : public WindowTest {
protected:
    // Whether accessibility is active is one flag for the whole process, and the tests share one
    // QApplication: left on, it would start the next window with Ball Tone checked. A destructor
    // resets it even when an assertion ends the test early.
    ~OptionsTest() override { QAccessible::setActive(false); }

    QAction& sound() const { return window.options().sound(); }
    QAction& ballTone() const { return window.options().ballTone(); }
    // Sends one key-down with no release straight to the focused widget. It exists for the
    // auto-repeat flag, which QTest::keyPress cannot set.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
        QApplication::sendEvent(window.focusWidget(), &event);
    }
};

TEST_F(OptionsTest, HoldsSoundOnWithItsKeyAndBallToneOffBothCheckableAndReadByScreenReaders) {
    const QList<QAction*> items = window.menuBar()->actions()[1]->menu()->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0], &sound());
    EXPECT_EQ(items[1], &ballTone());

    struct Item {
        const char* name;
        const char* key;
        bool checked;
    };
    // In menu order, since the loop matches by index; an empty key means the action has no
    // shortcut.
    const std::array<Item, 2> expected{{{"Sound", "M", true}, {"Ball Tone", "", false}}};
    QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(&window.options().menu());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->childCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const Item& want = expected[static_cast<std::size_t>(i)];
        EXPECT_EQ(items[i]->text().toStdString(), want.name);
        EXPECT_EQ(items[i]->shortcut().toString(QKeySequence::PortableText).toStdString(), want.key);
        EXPECT_TRUE(items[i]->isCheckable()) << want.name;
        EXPECT_EQ(items[i]->isChecked(), want.checked) << want.name;

        QAccessibleInterface* item = menu->child(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(QAccessible::Name).toStdString(), want.name);
        EXPECT_EQ(item->text(QAccessible::Accelerator).toStdString(), want.key);
        EXPECT_TRUE(item->state().checkable) << want.name;
        EXPECT_EQ(bool(item->state().checked), want.checked) << want.name;
    }
    // The interface fetched earlier must report the new state, so a screen reader hears the change
    // without asking for the menu again.
    sound().trigger();
    EXPECT_FALSE(menu->child(0)->state().checked);
}

TEST_F(OptionsTest, MTogglesSoundAfterTheGameHasHeardIt) {
    activate();
    startGame();
    QTest::keyPress(window.focusWidget(), Qt::Key_M);
    EXPECT_EQ(form.Key_Hold, -1) << "the game hears M as any key";
    EXPECT_FALSE(sound().isChecked());
    // A held M repeats to the game, not to the menu.
    press(Qt::Key_M, Qt::NoModifier, true);
    EXPECT_FALSE(sound().isChecked());
    QTest::keyRelease(window.focusWidget(), Qt::Key_M);
    EXPECT_EQ(form.Key_Hold, 0);
    // A fresh press after the release toggles again: on at the start, off at the first press, now
    // on.
    QTest::keyClick(window.focusWidget(), Qt::Key_M);
    EXPECT_TRUE(sound().isChecked());
    // Shift+M is another key.
    QTest::keyClick(window.focusWidget(), Qt::Key_M, Qt::ShiftModifier);
    EXPECT_TRUE(sound().isChecked());
}

TEST_F(OptionsTest, MDoesNothingWhileAMessageBoxHoldsTheKeyboard) {
    activate();
    QMessageBox box(&window);
    box.setModal(true);
    // exec() blocks in its own event loop, so the key must be queued beforehand. The timer fires
    // inside that loop, and accept() then lets exec() return.
    QTimer::singleShot(0, &box, [&] {
        QTest::keyClick(&box, Qt::Key_M);
        box.accept();
    });
    box.exec();
    EXPECT_TRUE(sound().isChecked());
    EXPECT_EQ(form.Key_Hold, 0);
}

TEST_F(OptionsTest, BallToneFollowsTheScreenReaderUntilThePlayerChoosesIt) {
    EXPECT_FALSE(ballTone().isChecked());
    QAccessible::setActive(true);
    EXPECT_TRUE(ballTone().isChecked());
    QAccessible::setActive(false);
    EXPECT_FALSE(ballTone().isChecked());
    QAccessible::setActive(true);
    // trigger() emits triggered as a menu click does, whereas setChecked() would emit only
    // toggled.
    ballTone().trigger(); // the player turns it off while the screen reader runs
    EXPECT_FALSE(ballTone().isChecked());
    // Switching off first makes the next call a real change: the same step checked the item
    // earlier, but now the player's choice holds.
    QAccessible::setActive(false);
    QAccessible::setActive(true);
    EXPECT_FALSE(ballTone().isChecked());
}

} // namespace
