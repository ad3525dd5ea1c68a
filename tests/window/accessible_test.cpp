// The board as a screen reader's client sees it through Qt's accessibility interfaces.

#include "window/board_accessible.h"
#include "window/scene_kinds.h"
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

std::string nameOf(QAccessibleInterface* accessible) {
    return accessible->text(QAccessible::Name).toStdString();
}

// The direct child of `parent` with that name, or null.
QAccessibleInterface* childNamed(QAccessibleInterface* parent, const std::string& name) {
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* child = parent->child(i);
        if (child != nullptr && nameOf(child) == name) {
            return child;
        }
    }
    return nullptr;
}

class AccessibleTest : public WindowTest {
protected:
    QAccessibleInterface* board() const { return QAccessible::queryAccessibleInterface(window.clientArea()); }
    QAccessibleInterface* of(Ctl control, std::uint8_t index = 0) const {
        return QAccessible::queryAccessibleInterface(widget(control, index));
    }
    QAccessibleInterface* powers() const { return of(Ctl::Powers); }
    QAccessibleInterface* exitLabel() const { return childNamed(board(), "Exit"); }

    // The events the last sync would send, as "event name".
    std::vector<std::string> announced() {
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
            default:
                break;
            }
            events.push_back(std::string(what) + " " + nameOf(event->accessibleInterface()));
        });
        return events;
    }

    // Each option's dot against the game's choice, and never more than one.
    void expectOptionsShowTheGamesChoice(const char* after) {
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

    static void press(QAccessibleInterface* accessible, const QString& action) {
        ASSERT_NE(accessible->actionInterface(), nullptr);
        ASSERT_TRUE(accessible->actionInterface()->actionNames().contains(action)) << nameOf(accessible);
        accessible->actionInterface()->doAction(action);
    }
};

TEST_F(AccessibleTest, PaintedLabelsAreChildrenOfTheirContainersInReadingOrder) {
    struct Case {
        bool inPowers; // else on the board itself
        SceneRef ref;
        const char* name;
        QAccessible::Role role;
        bool shown;
        bool enabled;
    };
    const std::array<Case, 11> cases{{
        {false, {Ctl::Label7}, "Pause", QAccessible::StaticText, false, true},
        {false, {Ctl::Label5}, "Level:1", QAccessible::StaticText, true, true},
        {false, {Ctl::Label2}, "Time:00:00", QAccessible::StaticText, true, true},
        {false, {Ctl::Label3}, "Life :3", QAccessible::StaticText, true, true},
        {false, {Ctl::Label4}, "Score:0", QAccessible::StaticText, true, true},
        {false, {Ctl::Cmd_exitlb}, "Exit", QAccessible::Button, true, true},
        {true, {Ctl::Magics, 0}, "Wide Plate (F1)", QAccessible::StaticText, true, false},
        {true, {Ctl::Magics, 1}, "Strong Plate (F2)", QAccessible::StaticText, true, false},
        {true, {Ctl::Magics, 2}, "Huge Ball (F3)", QAccessible::StaticText, true, false},
        {true, {Ctl::Magics, 3}, "Super Ball(F4)", QAccessible::StaticText, true, false},
        {true, {Ctl::Magics, 4}, "TnT (f5)", QAccessible::StaticText, true, false},
    }};
    std::vector<std::string> boardTail;
    std::vector<std::string> powersTail;
    for (const Case& c : cases) {
        QAccessibleInterface* container = c.inPowers ? powers() : board();
        (c.inPowers ? powersTail : boardTail).push_back(c.name);
        QAccessibleInterface* label = childNamed(container, c.name);
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_EQ(container->child(container->indexOfChild(label)), label) << c.name;
        EXPECT_EQ(label->parent(), container) << c.name;
        EXPECT_EQ(label->role(), c.role) << c.name;
        EXPECT_EQ(label->state().invisible, !c.shown) << c.name;
        EXPECT_EQ(label->state().disabled, !c.enabled) << c.name;
        if (c.shown) {
            // Where it is drawn, and what a client finds there.
            const QRect drawn = window.labelTextRect(c.ref).toAlignedRect();
            const QWidget* area = static_cast<QWidget*>(container->object());
            EXPECT_EQ(label->rect(), QRect(area->mapToGlobal(drawn.topLeft()), drawn.size())) << c.name;
            EXPECT_EQ(container->childAt(label->rect().center().x(), label->rect().center().y()), label)
                << c.name;
        } else {
            EXPECT_TRUE(label->rect().isEmpty()) << c.name;
        }
    }
    // They follow their container's widgets, in the order of the table.
    const auto lastChildren = [](QAccessibleInterface* container, std::size_t count) {
        std::vector<std::string> names;
        for (int i = container->childCount() - static_cast<int>(count); i < container->childCount(); ++i) {
            names.push_back(nameOf(container->child(i)));
        }
        return names;
    };
    EXPECT_EQ(lastChildren(board(), boardTail.size()), boardTail);
    EXPECT_EQ(lastChildren(powers(), powersTail.size()), powersTail);
    EXPECT_EQ(powers()->childCount(), static_cast<int>(powersTail.size())); // the frame has no widgets

    // The panels keep their captions, without the blanks that centre them.
    EXPECT_EQ(nameOf(of(Ctl::Difficult_fm)), "Select Difficulty Level");
    EXPECT_EQ(nameOf(of(Ctl::G_over_fm)), "Game Over Continue?");
    EXPECT_EQ(nameOf(of(Ctl::Complete_fm)), "Congratulation!");
    EXPECT_EQ(nameOf(powers()), "Powers");
}

// Wherever the design places a painted label, it is a child of its container and its changes are
// announced, so that a label on any frame reaches the clients.
TEST_F(AccessibleTest, EveryPaintedLabelIsAChildOfItsContainerAndAnnounced) {
    int labels = 0;
    scene::forEachObject([&](const auto& entry) {
        if constexpr (std::is_same_v<EntryElement<decltype(entry)>, Label>) {
            const std::optional<Ctl> frame = design::containerOf(entry.control);
            if (frame) {
                // Shown, so that its labels are.
                visitObject(
                    {*frame}, [](auto& container) { container.Visible = true; }, form);
                window.sync();
                announced();
            }
            QAccessibleInterface* container = frame ? of(*frame) : board();
            using Elements = scene::Elements<typename std::remove_cvref_t<decltype(entry)>::type>;
            for (std::size_t i = 0; i < Elements::count; ++i) {
                Label& label = Elements::at(form.*entry.member, i);
                const std::string what =
                    std::string(scene::nameOf(entry.control)) + "(" + std::to_string(i) + ")";
                QAccessibleInterface* child = childNamed(container, label.Caption);
                ASSERT_NE(child, nullptr) << what;
                EXPECT_EQ(child->parent(), container) << what;
                for (int flip = 0; flip < 2; ++flip) {
                    label.Visible = !label.Visible;
                    window.sync();
                    const std::string event = label.Visible ? "show " : "hide ";
                    EXPECT_EQ(announced(), std::vector<std::string>{event + label.Caption}) << what;
                }
                ++labels;
            }
        }
    });
    EXPECT_EQ(labels, static_cast<int>(LabelSlots.count));
}

TEST_F(AccessibleTest, WhatASyncChangesInTheLabelsIsAnnouncedOnce) {
    ASSERT_TRUE(announced().empty()); // what the clients may already have read
    window.beat();                    // the first ball tick writes the lives without the blank
    EXPECT_EQ(announced(), (std::vector<std::string>{"name Life:3", "moved Life:3"})); // auto-size: narrower
    EXPECT_EQ(nameOf(childNamed(board(), "Life:3")), "Life:3");
    EXPECT_TRUE(announced().empty());

    startGame();
    window.beat();
    form.Form_KeyDown(KeyCtrl, CtrlOnly);
    form.Form_KeyUp(KeyCtrl, 0);
    window.sync();
    announced();
    platform.second = 1; // the wall clock's second rises: the play clock counts one
    window.beat();
    ASSERT_EQ(form.Label2.Caption, "Time:00:01");
    EXPECT_EQ(announced().front(), "name Time:00:01");

    form.Magics[2].Enabled = true; // as a caught prize does
    form.Label7.Visible = true;
    window.sync();
    EXPECT_EQ(announced(), (std::vector<std::string>{"show Pause", "state Huge Ball (F3)"}));
    EXPECT_FALSE(childNamed(powers(), "Huge Ball (F3)")->state().disabled);
    EXPECT_FALSE(childNamed(board(), "Pause")->state().invisible);

    form.Label4.Caption = "Score:1250"; // wider: its drawn place grows too
    form.Label7.Visible = false;
    window.sync();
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
    for (const Step& step : steps) {
        press(of(Ctl::Options, step.option), step.action);
        const std::string after = step.action.toStdString() + " on option " + std::to_string(step.option);
        EXPECT_TRUE(form.Options[step.option].Value) << after;
        expectOptionsShowTheGamesChoice(after.c_str());
    }

    // Start pressed the same way starts the game with that choice, without the error box.
    press(of(Ctl::Cmd_Start), QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(!form.Difficult_fm.Visible);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(form.Speed_Max, 125);
    EXPECT_TRUE(of(Ctl::Difficult_fm)->state().invisible);
}

TEST_F(AccessibleTest, KeysAtTheOptionsNeverLeaveADotTheGameDoesNotKnow) {
    activate();
    widget(Ctl::Options, 1)->setFocus(Qt::TabFocusReason);
    const std::array<Qt::Key, 7> keys{Qt::Key_Space, Qt::Key_Down,  Qt::Key_Space, Qt::Key_Up,
                                      Qt::Key_Up,    Qt::Key_Right, Qt::Key_Space};
    for (const Qt::Key key : keys) {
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
    EXPECT_EQ(platform.ends, 0);
    QTRY_COMPARE(platform.ends, 1);
    EXPECT_EQ(form.Cmd_exitlb.ForeColor, colours::White);
}

TEST_F(AccessibleTest, ADisabledExitOffersNoPress) {
    form.Cmd_exitlb.Enabled = false;
    window.sync();
    QAccessibleInterface* exit = exitLabel();
    ASSERT_NE(exit, nullptr);
    EXPECT_TRUE(exit->state().disabled);
    EXPECT_TRUE(exit->actionInterface()->actionNames().isEmpty());
    exit->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(platform.ends, 0); // a press that took would have shown its colour at once
    EXPECT_EQ(form.Cmd_exitlb.ForeColor, colours::White);
}

TEST_F(AccessibleTest, ShownBricksReportShowingAndHiddenOnesDoNot) {
    EXPECT_TRUE(of(Ctl::Obj, 7)->state().invisible);
    startGame();
    EXPECT_FALSE(of(Ctl::Obj, 7)->state().invisible);
    form.Obj[7].Visible = false; // broken
    window.sync();
    EXPECT_TRUE(of(Ctl::Obj, 7)->state().invisible);
    EXPECT_FALSE(of(Ctl::Obj, 8)->state().invisible);
}

} // namespace
