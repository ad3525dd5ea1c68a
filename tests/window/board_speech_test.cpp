// What a screen reader is told when something happens: the words for the game's events, and the
// board's speech, which says them through the toolkit only while accessibility is active.

#include "window/board_speech.h"
#include "window/spoken_events.h"
#include "window_fixture.h"

#include "board/rules.h"

#include <QAccessible>

#include <array>
#include <string>
#include <vector>

namespace {

using events::Event;
using events::Kind;
using namespace keys;

TEST(SpokenEvents, EachEventIsSaidInWordsAndTheSilentOnesNot) {
    FakePlatform platform;
    const Form1 board(platform);
    struct Case {
        Event event;
        const char* line;
    };
    const std::array<Case, 18> cases{{
        {{Kind::LifeLost, 0, 0, 2}, "Life lost, 2 lives left."},
        {{Kind::LifeLost, 0, 0, 1}, "Life lost, 1 life left."},
        {{Kind::LifeLost, 0, 0, 0}, "Life lost, none left."},
        {{Kind::GameOver}, "Game Over Continue?"},
        {{Kind::LevelComplete, 0, 0, 3}, "Congratulation! Level 3 complete."},
        {{Kind::NewLevel, 0, 0, 4}, "Level 4."},
        {{Kind::PrizeCaught, 0, 0, 0}, "Wide Plate caught: F1."},
        {{Kind::PrizeCaught, 0, 0, 3}, "Super Ball caught: F4."}, // its label has no blank before the key
        {{Kind::PrizeCaught, 0, 0, 4}, "TnT caught: F5."},
        {{Kind::PowerOut, 0, 0, 1}, "Strong Plate ran out."},
        {{Kind::Paused}, "Paused."},
        {{Kind::Resumed}, "Resumed."},
        {{Kind::EndOfGame}, "End of game."},
        // Many a second, and heard as sounds.
        {{Kind::PaddleBounce}, ""},
        {{Kind::BrickBroken, 0, 0, 7}, ""},
        {{Kind::PrizeShown, 0, 0, 2}, ""},
        {{Kind::Launch}, ""},
        {{Kind::PowerOn, 0, 0, 4}, ""},
    }};
    for (const Case& c : cases) {
        events::EventList one;
        one.push_back(c.event);
        EXPECT_EQ(spoken_events::lineFor(one, board), c.line) << events::nameOf(c.event.kind);
    }
    // A beat that ends a game says it all, in the order read, and skips what is not said.
    events::EventList last;
    last.push_back({Kind::BrickBroken, 0, 0, 3});
    last.push_back({Kind::LifeLost, 0, 0, 0});
    last.push_back({Kind::GameOver});
    EXPECT_EQ(spoken_events::lineFor(last, board), "Life lost, none left. Game Over Continue?");
    EXPECT_EQ(spoken_events::lineFor(events::EventList{}, board), "");
}

// Records what the toolkit would be given to say: on Qt 6.8 and later an announcement, before it a
// notification of the board that shows with the line as its name.
class BoardSpeechTest : public WindowTest {
protected:
    BoardSpeechTest() : speech(window, [this](QAccessibleEvent* event) { record(event); }) {}

    // The lines said since the last call.
    std::vector<std::string> said() { return std::exchange(lines, {}); }

    void record(QAccessibleEvent* event) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (event->type() == QAccessible::Announcement) {
            lines.push_back(static_cast<QAccessibleAnnouncementEvent*>(event)->message().toStdString());
        }
#else
        QAccessibleInterface* note = event->accessibleInterface();
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->role(), QAccessible::Notification);
        EXPECT_EQ(note->parent(), QAccessible::queryAccessibleInterface(window.clientArea()));
        if (event->type() == QAccessible::ObjectShow) {
            EXPECT_FALSE(note->state().invisible);
            lines.push_back(note->text(QAccessible::Name).toStdString());
        } else {
            EXPECT_EQ(event->type(), QAccessible::ObjectHide);
            EXPECT_TRUE(note->state().invisible);
            ++hidden;
        }
#endif
    }

    void key(std::int16_t code, std::int16_t shift = 0) {
        form.Form_KeyDown(code, shift);
        form.Form_KeyUp(code, 0);
        window.sync();
    }

    std::vector<std::string> lines;
    int hidden = 0;
    BoardSpeech speech;
};

TEST_F(BoardSpeechTest, SaysWhatHappensOnceWhileAccessibilityIsActiveAndNothingElse) {
    // Off, the speech is no listener of the feed: the events are not even read.
    speech.accessibilityActiveChanged(false);
    EXPECT_FALSE(window.eventFeed().listened());
    startGame();
    window.beat();
    key(KeyCtrl, CtrlOnly);
    key(KeySpace);
    EXPECT_TRUE(said().empty());
    key(KeySpace); // resumed, unheard

    speech.accessibilityActiveChanged(true);
    EXPECT_TRUE(window.eventFeed().listened());
    key(KeySpace);
    EXPECT_EQ(said(), std::vector<std::string>{"Paused."});
    window.sync(); // nothing new: nothing said again
    EXPECT_TRUE(said().empty());
    key(KeySpace);
    EXPECT_EQ(said(), std::vector<std::string>{"Resumed."});

    // The ball lost, as the ball tick takes a life.
    form.Lives = 2;
    window.beat();
    EXPECT_EQ(said(), std::vector<std::string>{"Life lost, 2 lives left."});
    form.ImgPrize[1].Visible = true; // a prize falls
    window.sync();
    said();
    form.ImgPrize[1].Visible = false; // and the paddle catches it
    form.Magics[1].Enabled = true;
    window.sync();
    EXPECT_EQ(said(), std::vector<std::string>{"Strong Plate caught: F2."});

    completeLevel();
    EXPECT_EQ(said(), std::vector<std::string>{"Congratulation! Level 1 complete."});
    form.Cmdlevel_Click();
    window.sync();
    EXPECT_EQ(said(), std::vector<std::string>{"Level 2."});

    speech.accessibilityActiveChanged(false);
    key(KeyCtrl, CtrlOnly);
    key(KeySpace);
    EXPECT_TRUE(said().empty());
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
TEST_F(BoardSpeechTest, ANotificationHidesAboutASecondAfterItsLineOrAtTheNext) {
    speech.accessibilityActiveChanged(true);
    startGame();
    window.beat();
    key(KeyCtrl, CtrlOnly);
    key(KeySpace);
    ASSERT_EQ(said(), std::vector<std::string>{"Paused."});
    const QAccessibleInterface* paused = speech.announcer().shown();
    ASSERT_NE(paused, nullptr);
    key(KeySpace); // the next line hides it and shows another
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(said(), std::vector<std::string>{"Resumed."});
    EXPECT_NE(speech.announcer().shown(), paused);
    EXPECT_EQ(paused->text(QAccessible::Name).toStdString(), "Paused."); // kept, for a late reader
    for (int beat = 0; beat < 70 && speech.announcer().shown() != nullptr; ++beat) {
        window.beat();
    }
    EXPECT_EQ(speech.announcer().shown(), nullptr);
    EXPECT_EQ(hidden, 2);
    EXPECT_TRUE(said().empty());
}
#endif

} // namespace
