#include "window_fixture.h"

#include <vector>

namespace {

using events::Kind;

// Keeps every list it hears, and how often it heard.
struct Recorder : EventListener {
    std::vector<std::vector<events::Event>> lists;
    void heard(const events::EventList& events, const Form1& /*board*/) override {
        lists.emplace_back(events.begin(), events.end());
    }
    int count(Kind kind) const {
        int n = 0;
        for (const auto& list : lists) {
            for (const events::Event& e : list) {
                n += e.kind == kind ? 1 : 0;
            }
        }
        return n;
    }
};

class EventFeedTest : public WindowTest {
protected:
    // Rising into brick 1 from below: the next beat breaks it.
    void aimAtBrickOne() {
        form.CCL.Left = form.Ball_X = 1300;
        form.CCL.Top = form.Ball_Y = 4935;
        form.Ball_Step = {40, 57};
    }
    void launchByKeys() {
        window.beat(); // the resting ball's tick records its place, which the launch compares with
        QTest::keyPress(window.focusWidget(), Qt::Key_Control);
        QTest::keyRelease(window.focusWidget(), Qt::Key_Control, Qt::ControlModifier);
    }
};

TEST_F(EventFeedTest, ABrickBrokenInTheWindowReachesAListenerOnceWithItsPlace) {
    Recorder heard;
    window.eventFeed().add(heard);
    startGame();
    launchByKeys();
    ASSERT_EQ(heard.count(Kind::Launch), 1);

    aimAtBrickOne();
    heard.lists.clear();
    for (int n = 0; n < 3; ++n) {
        window.beat();
    }
    ASSERT_EQ(heard.lists.size(), 3U) << "one hearing every beat, empty or not";
    ASSERT_EQ(heard.lists[0].size(), 1U);
    const events::Event& broke = heard.lists[0][0];
    const PushButton& brick = form.Obj[1];
    EXPECT_EQ(broke.kind, Kind::BrickBroken);
    EXPECT_EQ(broke.index, 1);
    EXPECT_EQ(broke.x, brick.Left + brick.Width / 2);
    EXPECT_EQ(broke.y, brick.Top + brick.Height / 2);
    EXPECT_EQ(heard.count(Kind::BrickBroken), 1);

    // A key's handler is heard at once, not at the next beat.
    QTest::keyClick(window.focusWidget(), Qt::Key_Space);
    EXPECT_EQ(heard.count(Kind::Paused), 1);
    window.eventFeed().remove(heard);
}

// What happened while nobody listened is not news to the first listener that comes on.
TEST_F(EventFeedTest, AListenerHearsNothingOfWhatHappenedBeforeItCameOn) {
    startGame();
    launchByKeys();
    aimAtBrickOne();
    window.beat();
    ASSERT_FALSE(form.Obj[1].Visible);

    Recorder heard;
    window.eventFeed().add(heard);
    window.beat();
    ASSERT_EQ(heard.lists.size(), 1U);
    EXPECT_TRUE(heard.lists[0].empty());
    window.eventFeed().remove(heard);
    window.beat();
    EXPECT_EQ(heard.lists.size(), 1U);
}

// A player whose device went away leaves from inside heard(); the others still hear that beat.
TEST_F(EventFeedTest, AListenerMayLeaveFromInsideHeard) {
    struct Leaver : EventListener {
        EventFeed* feed = nullptr;
        int heardTimes = 0;
        void heard(const events::EventList& /*events*/, const Form1& /*board*/) override {
            ++heardTimes;
            feed->remove(*this);
        }
    };
    Leaver leaver;
    leaver.feed = &window.eventFeed();
    Recorder stays;
    window.eventFeed().add(leaver);
    window.eventFeed().add(stays);
    window.beat();
    window.beat();
    EXPECT_EQ(leaver.heardTimes, 1);
    EXPECT_EQ(stays.lists.size(), 2U);
    window.eventFeed().remove(stays);
    EXPECT_FALSE(window.eventFeed().listened());
}

} // namespace
