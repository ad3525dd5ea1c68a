// The board as a screen reader's client sees it through Qt's accessibility interfaces.

#include "window/board_accessible.h"
#include "window/scene_slots.h"
#include "window_fixture.h"

#include "board/rules.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QRadioButton>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace keys;

// These four have no frame in the design but hang under the status bar; the walk over all painted
// labels asks here only once `design::containerOf` has given none.
bool inStatusBar(Ctl control) {
    return control == Ctl::Label2 || control == Ctl::Label3 || control == Ctl::Label4 ||
           control == Ctl::Label5;
}

// Follows the pointer unchecked, so a caller that may hold null tests it first, as `childNamed`
// does.
std::string nameOf(QAccessibleInterface* accessible) {
    return accessible->text(QAccessible::Name).toStdString();
}

// The direct child of `parent` with that name, or null.
QAccessibleInterface* childNamed(QAccessibleInterface* parent, const std::string& name) {
    // The first match wins and grandchildren are not searched: a label in the Powers panel is
    // found from `powers()`, not from `board()`.
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* child = parent->child(i);
        if (child != nullptr && nameOf(child) == name) {
            return child;
        }
    }
    return nullptr;
}

// The helpers look their interface up anew on each call instead of keeping it: a label shown again
// comes back as a new object, so a pointer held across a sync may no longer be the one in the
// tree.
class AccessibleTest : public WindowTest {
protected:
    QAccessibleInterface* board() const { return QAccessible::queryAccessibleInterface(window.clientArea()); }
    // `index` picks one element of a control array, such as `Options` or `Magics`; a single
    // control uses the default 0.
    QAccessibleInterface* of(Ctl control, std::uint8_t index = 0) const {
        return QAccessible::queryAccessibleInterface(widget(control, index));
    }
    QAccessibleInterface* powers() const { return of(Ctl::Powers); }
    // Found by its role, since its name is empty and `childNamed` could not tell it from another
    // unnamed child. Null when no child has that role.
    QAccessibleInterface* statusBar() const {
        for (int i = 0; i < board()->childCount(); ++i) {
            if (board()->child(i)->role() == QAccessible::StatusBar) {
                return board()->child(i);
            }
        }
        return nullptr;
    }
    QAccessibleInterface* exitLabel() const { return childNamed(board(), "Exit"); }

    // The events the last sync would send, as "event name".
    std::vector<std::string> announced() {
        // Reading the events uses them up: a second call with no change between gives an empty
        // list. Tests therefore also call this for its effect alone, to drop what the setup caused
        // before they compare the events of one change.
        std::vector<std::string> events;
        board_accessible::announce(window, [&](QAccessibleEvent* event) {
            const char* what = "other";
            switch (event->type()) {
            case QAccessible::NameChanged:
                what = "name";
                break;
            case QAccessible::StateChanged:
                what = "state";
                break;
            case QAccessible::ObjectShow:
                what = "show";
                break;
            case QAccessible::ObjectHide:
                what = "hide";
                break;
            case QAccessible::LocationChanged:
                what = "moved";
                break;
            case QAccessible::ObjectCreated:
                what = "new";
                break;
            case QAccessible::ObjectDestroyed:
                what = "gone";
                break;
            // A kind not listed stays "other" and is still recorded, so an unexpected event breaks
            // the comparison instead of vanishing.
            default:
                break;
            }
            // The name is copied while the callback runs. That matters for "gone", whose object is
            // being replaced, and it gives the name after the change: a new caption is reported as
            // "name Life:3", not by the old text.
            events.push_back(std::string(what) + " " + nameOf(event->accessibleInterface()));
        });
        return events;
    }

    // Each option's dot against the game's choice, and never more than one.
    void expectOptionsShowTheGamesChoice(const char* after) {
        // Compares three views of one choice for each option: the form's value, the widget's dot
        // and the state a client reads. The total then catches two dots at once, while none at all
        // is allowed.
        int dots = 0;
        for (std::uint8_t k = 0; k < form.Options.size(); ++k) {
            const auto* option = static_cast<QRadioButton*>(widget(Ctl::Options, k));
            EXPECT_EQ(option->isChecked(), form.Options[k].Value) << after << ", option " << int(k);
            EXPECT_EQ(of(Ctl::Options, k)->state().checked, form.Options[k].Value)
                << after << ", option " << int(k);
            dots += option->isChecked() ? 1 : 0;
        }
        EXPECT_LE(dots, 1) << after;
    }

    // A failed ASSERT leaves only this function, not the test that called it. The offered actions
    // are checked first, so a missing one fails here with the object's name and not later as an
    // effect that never came.
    static void press(QAccessibleInterface* accessible, const QString& action) {
        ASSERT_NE(accessible->actionInterface(), nullptr);
        ASSERT_TRUE(accessible->actionInterface()->actionNames().contains(action)) << nameOf(accessible);
        accessible->actionInterface()->doAction(action);
    }
};

TEST_F(AccessibleTest, PaintedLabelsAreChildrenOfTheirContainersInReadingOrder) {
    // The enumerators also index `tails` below: Board is 0, StatusBar 1 and Powers 2. Reordering
    // them would compare the wrong lists at the end.
    enum class In { Board, StatusBar, Powers };
    struct Case {
        In in;
        SceneRef ref;
        const char* name;
        QAccessible::Role role;
        bool shown;
        bool enabled;
    };
    // The rows of each container stand in reading order, because the names are collected in this
    // order and compared with the container's children at the end. The texts are those of a window
    // before its first beat.
    const std::array<Case, 11> cases{{
        {In::Board, {Ctl::Label7}, "Pause", QAccessible::StaticText, false, true},
        {In::Board, {Ctl::Cmd_exitlb}, "Exit", QAccessible::Button, true, true},
        {In::StatusBar, {Ctl::Label5}, "Level:1", QAccessible::StaticText, true, true},
        {In::StatusBar, {Ctl::Label2}, "Time:00:00", QAccessible::StaticText, true, true},
        {In::StatusBar, {Ctl::Label3}, "Life :3", QAccessible::StaticText, true, true},
        {In::StatusBar, {Ctl::Label4}, "Score:0", QAccessible::StaticText, true, true},
        {In::Powers, {Ctl::Magics, 0}, "Wide Plate (F1), not ready", QAccessible::StaticText, true, false},
        {In::Powers, {Ctl::Magics, 1}, "Strong Plate (F2), not ready", QAccessible::StaticText, true, false},
        {In::Powers, {Ctl::Magics, 2}, "Huge Ball (F3), not ready", QAccessible::StaticText, true, false},
        {In::Powers, {Ctl::Magics, 3}, "Super Ball(F4), not ready", QAccessible::StaticText, true, false},
        {In::Powers, {Ctl::Magics, 4}, "TnT (f5), not ready", QAccessible::StaticText, true, false},
    }};
    // Must hold before the loop, which would otherwise follow a null container in the status bar's
    // rows.
    ASSERT_NE(statusBar(), nullptr);
    std::array<std::vector<std::string>, 3> tails;
    for (const Case& c : cases) {
        QAccessibleInterface* container = c.in == In::Powers  ? powers()
                                          : c.in == In::Board ? board()
                                                              : statusBar();
        tails.at(static_cast<std::size_t>(c.in)).push_back(c.name);
        QAccessibleInterface* label = childNamed(container, c.name);
        ASSERT_NE(label, nullptr) << c.name;
        // `indexOfChild` and `child` must undo each other and give the same object, not just one
        // with an equal name.
        EXPECT_EQ(container->child(container->indexOfChild(label)), label) << c.name;
        EXPECT_EQ(label->parent(), container) << c.name;
        EXPECT_EQ(label->role(), c.role) << c.name;
        EXPECT_EQ(label->state().invisible, !c.shown) << c.name;
        EXPECT_EQ(label->state().disabled, !c.enabled) << c.name;
        // Its text is its name, for the readers that read a label's text.
        ASSERT_NE(label->textInterface(), nullptr) << c.name;
        QAccessibleTextInterface* text = label->textInterface();
        EXPECT_EQ(text->text(0, text->characterCount()).toStdString(), c.name);
        if (c.shown) {
            // The last character is the one that would stick out if the reported rectangle were
            // narrower than the text.
            EXPECT_TRUE(label->rect().contains(text->characterRect(text->characterCount() - 1))) << c.name;
        }
        // Where it is drawn, hidden or not, so that a client that first meets it hidden still
        // learns it has a place; and what a client finds there while it shows.
        const QWidget* area = c.in == In::Powers ? widget(Ctl::Powers) : window.clientArea();
        // The text's place is fractional: `toAlignedRect` widens it to whole pixels, so a span
        // from 10.4 to 50.2 covers 10 to 51, and the intersection cuts off what lies outside the
        // area. The result is then moved to screen coordinates, in which accessible rectangles are
        // given.
        const QRect drawn = window.labelTextRect(c.ref).toAlignedRect() & area->rect();
        EXPECT_EQ(label->rect(), QRect(area->mapToGlobal(drawn.topLeft()), drawn.size())) << c.name;
        EXPECT_TRUE(container->rect().contains(label->rect())) << c.name;
        const QPoint middle = label->rect().center();
        // Works both ways: a shown label must be what is found at its middle, and a hidden one,
        // such as "Pause", must not be, although it keeps its rectangle.
        EXPECT_EQ(container->childAt(middle.x(), middle.y()) == label, c.shown) << c.name;
    }
    // The board's labels follow its widgets in the order of the table, then the bricks left and
    // the status bar; the status bar holds the side panel's four values, the Powers panel its five.
    const auto children = [](QAccessibleInterface* container, std::size_t from) {
        std::vector<std::string> names;
        for (auto i = static_cast<int>(from); i < container->childCount(); ++i) {
            names.push_back(nameOf(container->child(i)));
        }
        return names;
    };
    // The board's other children come first, so only its tail is compared: "Pause", "Exit", the
    // bricks left and the status bar's empty name, which makes the last four. The two other
    // containers are compared from 0, so an extra child there fails.
    std::vector<std::string> boardTail = tails[0];
    boardTail.insert(boardTail.end(), {"Bricks left: 0", ""});
    EXPECT_EQ(children(board(), static_cast<std::size_t>(board()->childCount()) - boardTail.size()),
              boardTail);
    EXPECT_EQ(children(statusBar(), 0), tails[1]);
    EXPECT_EQ(children(powers(), 0), tails[2]);
    EXPECT_EQ(statusBar()->parent(), board());

    // The panels are panels named by their captions, without the blanks that centre them.
    for (const auto& [control, caption] : std::array<std::pair<Ctl, const char*>, 4>{{
             {Ctl::Difficult_fm, "Select Difficulty Level"},
             {Ctl::G_over_fm, "Game Over Continue?"},
             {Ctl::Complete_fm, "Congratulation!"},
             {Ctl::Powers, "Powers"},
         }}) {
        EXPECT_EQ(nameOf(of(control)), caption);
        EXPECT_EQ(of(control)->role(), QAccessible::Grouping) << caption;
    }
}

// Wherever the design places a painted label, it is a child of its container and its changes are
// announced, so that a label on any frame reaches the clients.
TEST_F(AccessibleTest, EveryPaintedLabelIsAChildOfItsContainerAndAnnounced) {
    // Counts the labels really visited, so that a walk that skips some, or finds none, cannot
    // pass.
    int labels = 0;
    scene::forEachObject([&](const auto& entry) {
        // Decided at compile time for each entry's type, since the body uses `Caption` and other
        // members that only need to exist on a label.
        if constexpr (std::is_same_v<EntryElement<decltype(entry)>, Label>) {
            const std::optional<Ctl> frame = design::containerOf(entry.control);
            if (frame) {
                // Shown, so that its labels are.
                visitObject(
                    {*frame}, [](auto& container) { container.Visible = true; }, form);
                window.sync();
                // Drops the events of showing the frame, which would otherwise stand in front of
                // the first label's own.
                announced();
            }
            QAccessibleInterface* container = frame                        ? of(*frame)
                                              : inStatusBar(entry.control) ? statusBar()
                                                                           : board();
            using Elements = scene::Elements<typename std::remove_cvref_t<decltype(entry)>::type>;
            // Runs over single controls and control arrays alike.
            for (std::size_t i = 0; i < Elements::count; ++i) {
                Label& label = Elements::at(form.*entry.member, i);
                const std::string what =
                    std::string(scene::nameOf(entry.control)) + "(" + std::to_string(i) + ")";
                // A power's name carries its readiness after the caption: "TnT (f5)" while
                // disabled reads "TnT (f5), not ready".
                const std::string name =
                    label.Caption +
                    (entry.control == Ctl::Magics ? (label.Enabled ? ", ready" : ", not ready") : "");
                QAccessibleInterface* child = childNamed(container, name);
                ASSERT_NE(child, nullptr) << what;
                EXPECT_EQ(child->parent(), container) << what;
                // Shown again, it comes back as a new object: a client may have read it hidden.
                for (int flip = 0; flip < 2; ++flip) {
                    // Two flips leave the label as it was. A shown one is hidden and then shown, a
                    // hidden one the other way round, so each label is shown exactly once here and
                    // must have a new object afterwards.
                    label.Visible = !label.Visible;
                    window.sync();
                    const std::vector<std::string> told =
                        label.Visible
                            ? std::vector<std::string>{"gone " + name, "new " + name, "show " + name}
                            : std::vector<std::string>{"hide " + name};
                    // The whole list is compared, so a flip that also announced another object
                    // would fail.
                    EXPECT_EQ(announced(), told) << what;
                }
                // Only the addresses are compared; the old object has been replaced and must not
                // be followed.
                EXPECT_NE(childNamed(container, name), child) << what;
                ++labels;
            }
        }
    });
    // Ties the walk to the slot table: a label in one but not in the other changes the count.
    EXPECT_EQ(labels, static_cast<int>(LabelSlots.count));
}

TEST_F(AccessibleTest, WhatASyncChangesInTheLabelsIsAnnouncedOnce) {
    ASSERT_TRUE(announced().empty()); // what the clients may already have read
    window.beat();                    // the first ball tick writes the lives without the blank
    EXPECT_EQ(announced(), (std::vector<std::string>{"name Life:3", "moved Life:3"})); // auto-size: narrower
    EXPECT_EQ(nameOf(childNamed(statusBar(), "Life:3")), "Life:3");
    EXPECT_TRUE(announced().empty());

    startGame();
    window.beat();
    form.Form_KeyDown(KeyCtrl, CtrlOnly);
    form.Form_KeyUp(KeyCtrl, 0);
    window.sync();
    // Drops what the start of the game and the key announced, so that the next list begins with
    // the clock.
    announced();
    platform.second = 1; // the wall clock's second rises: the play clock counts one
    window.beat();
    ASSERT_EQ(form.Label2.Caption, "Time:00:01");
    // Only the first event is compared; whatever else the beat changes is left open. The caption
    // is asserted before, as `front` needs a list that is not empty.
    EXPECT_EQ(announced().front(), "name Time:00:01");

    form.Magics[2].Enabled = true; // as a caught prize does
    form.Label7.Visible = true;
    window.sync();
    // The events follow the order of the labels, not of the assignments: "Pause" comes first
    // though the power was set before it. Enabling the power gives two events, because its
    // readiness is part of its name as well as of its state.
    EXPECT_EQ(announced(),
              (std::vector<std::string>{"gone Pause", "new Pause", "show Pause", "name Huge Ball (F3), ready",
                                        "state Huge Ball (F3), ready"}));
    EXPECT_FALSE(childNamed(powers(), "Huge Ball (F3), ready")->state().disabled);
    EXPECT_FALSE(childNamed(board(), "Pause")->state().invisible);

    form.Label4.Caption = "Score:1250"; // wider: its drawn place grows too
    form.Label7.Visible = false;
    window.sync();
    // One "moved" for the wider score; the hidden label gives just "hide", and its object stays
    // until it is shown again.
    EXPECT_EQ(announced(), (std::vector<std::string>{"hide Pause", "name Score:1250", "moved Score:1250"}));
}

TEST_F(AccessibleTest, OptionsAreRadioButtonsWhoseActionsChooseInTheGame) {
    expectOptionsShowTheGamesChoice("at start");
    for (std::uint8_t k = 0; k < form.Options.size(); ++k) {
        EXPECT_EQ(of(Ctl::Options, k)->role(), QAccessible::RadioButton);
        EXPECT_TRUE(of(Ctl::Options, k)->state().checkable);
    }
    struct Step {
        std::uint8_t option;
        QString action;
    };
    const std::array<Step, 4> steps{{
        {0, QAccessibleActionInterface::toggleAction()},
        {1, QAccessibleActionInterface::pressAction()},
        {1, QAccessibleActionInterface::toggleAction()}, // the chosen one stays chosen
        {3, QAccessibleActionInterface::toggleAction()},
    }};
    // The steps build on one another: the third toggles the option the second has just chosen, and
    // the last leaves option 3 chosen for the start below.
    for (const Step& step : steps) {
        press(of(Ctl::Options, step.option), step.action);
        const std::string after = step.action.toStdString() + " on option " + std::to_string(step.option);
        EXPECT_TRUE(form.Options[step.option].Value) << after;
        expectOptionsShowTheGamesChoice(after.c_str());
    }

    // Start pressed the same way starts the game with that choice, without the error box.
    press(of(Ctl::Cmd_Start), QAccessibleActionInterface::pressAction());
    // The press may take effect only once the event loop has run, so this polls instead of
    // checking at once.
    QTRY_VERIFY(!form.Difficult_fm.Visible);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(form.Speed_Max, 125);
    EXPECT_TRUE(of(Ctl::Difficult_fm)->state().invisible);
}

TEST_F(AccessibleTest, KeysAtTheOptionsNeverLeaveADotTheGameDoesNotKnow) {
    // The window must be active before `setFocus` can make the option the application's focus
    // widget, which the loop below reads.
    activate();
    widget(Ctl::Options, 1)->setFocus(Qt::TabFocusReason);
    const std::array<Qt::Key, 7> keys{Qt::Key_Space, Qt::Key_Down,  Qt::Key_Space, Qt::Key_Up,
                                      Qt::Key_Up,    Qt::Key_Right, Qt::Key_Space};
    for (const Qt::Key key : keys) {
        // Read anew for each key, because an arrow may have moved the focus to another option.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key);
        expectOptionsShowTheGamesChoice(QKeySequence(key).toString().toStdString().c_str());
    }
}

TEST_F(AccessibleTest, ExitPressedLikeAClickEndsTheProgram) {
    QAccessibleInterface* exit = exitLabel();
    ASSERT_NE(exit, nullptr);
    press(exit, QAccessibleActionInterface::pressAction());
    // Held down a moment, in the press colour, then released and clicked.
    EXPECT_EQ(form.Cmd_exitlb.ForeColor, colours::Green);
    // The press alone must not end the program; the end comes with the release, which the next
    // line waits for while the event loop runs.
    EXPECT_EQ(platform.ends, 0);
    QTRY_COMPARE(platform.ends, 1);
    EXPECT_EQ(form.Cmd_exitlb.ForeColor, colours::White);
}

TEST_F(AccessibleTest, ADisabledExitOffersNoPress) {
    form.Cmd_exitlb.Enabled = false;
    // Carries the form's change to the window, from which the clients read it.
    window.sync();
    QAccessibleInterface* exit = exitLabel();
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(exit->state().disabled);
    EXPECT_TRUE(exit->actionInterface()->actionNames().isEmpty());
    // Called directly and not through `press`, which would fail because the action is not offered.
    exit->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(platform.ends, 0); // a press that took would have shown its colour at once
    EXPECT_EQ(form.Cmd_exitlb.ForeColor, colours::White);
}

TEST_F(AccessibleTest, BricksAreNoObjectsOfTheTreeAndTheBoardSaysHowManyAreLeft) {
    // Finds the counter and, on the way to it, checks that no child is a brick. The blank in
    // "Brick " keeps the two apart: "Bricks left: 53" has an "s" there. `rfind` with position 0
    // matches only at the start of the name.
    const auto bricksLeft = [&]() -> QAccessibleInterface* {
        for (int i = 0; i < board()->childCount(); ++i) {
            const std::string name = nameOf(board()->child(i));
            EXPECT_NE(name.rfind("Brick ", 0), 0U) << name;
            if (name.rfind("Bricks left: ", 0) == 0) {
                return board()->child(i);
            }
        }
        return nullptr;
    };
    ASSERT_NE(bricksLeft(), nullptr);
    EXPECT_TRUE(bricksLeft()->state().invisible); // no level is on at the difficulty panel
    startGame();
    // Drops the events of the start, so that the broken brick's event stands alone below.
    announced();
    ASSERT_EQ(nameOf(bricksLeft()), "Bricks left: 53");
    EXPECT_FALSE(bricksLeft()->state().invisible);
    // Over the play field, where the bricks are.
    EXPECT_TRUE(bricksLeft()->rect().contains(of(Ctl::Obj, 7)->rect()));

    form.Obj[7].Visible = false; // broken
    window.sync();
    // One brick fewer than the 53 gives 52, and only the name changes: no "hide" for the brick
    // itself, and no "moved" for the counter.
    EXPECT_EQ(announced(), std::vector<std::string>{"name Bricks left: 52"});
    // The brick's interface can still be asked for by its widget, but the board does not count it
    // among its children. -1 is Qt's answer for an object that is no child.
    EXPECT_EQ(board()->indexOfChild(of(Ctl::Obj, 8)), -1);
}

} // namespace
