// The real platform services: our generator, the wall clock's arithmetic, message boxes, end and focus.

#include "window/qt_platform.h"

#include "board/scene.h"

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <vector>

namespace {

std::vector<float> draws(QtPlatform& platform, float seed, int n) {
    platform.Randomize(seed);
    std::vector<float> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(platform.Rnd());
    }
    return out;
}

} // namespace

TEST(QtPlatform, DrawsAreWholeStepsOfOneIn2To24WithinTheUnitInterval) {
    QtPlatform platform([] {});
    const std::vector<float> sample = draws(platform, 43200.5F, 20000);
    double sum = 0;
    for (const float r : sample) {
        ASSERT_GE(r, 0.0F);
        ASSERT_LT(r, 1.0F);
        const double steps = double(r) * 16777216.0;
        ASSERT_EQ(steps, std::floor(steps)) << r;
        sum += r;
    }
    EXPECT_NEAR(sum / double(sample.size()), 0.5, 0.01);
    EXPECT_GT(std::set<float>(sample.begin(), sample.end()).size(), sample.size() * 99 / 100);
}

TEST(QtPlatform, TheSameSeedGivesTheSameSequence) {
    QtPlatform platform([] {});
    const std::vector<float> first = draws(platform, 61234.5F, 8);
    EXPECT_EQ(draws(platform, 61234.5F, 8), first);
    // Seeds one float step apart, as the ticks of one second are, give other sequences.
    EXPECT_NE(draws(platform, std::nextafter(61234.5F, 1e9F), 8), first);
}

TEST(QtPlatform, SecondsSinceMidnightIsTheLocalTimeOfDay) {
    using namespace std::chrono;
    struct Case {
        system_clock::duration sinceEpoch;
        seconds utcOffset;
        double expected;
    };
    const std::array<Case, 5> cases{{
        {seconds(0), seconds(0), 0.0},
        {milliseconds(86399500), seconds(0), 86399.5},
        {days(20000) + hours(1), hours(-2), 82800.0}, // an hour past UTC midnight, two hours behind
        {days(20000) + hours(23) + milliseconds(250), hours(2), 3600.25}, // and two ahead
        {days(20000) + minutes(30), minutes(330), 21600.0},               // half-hour zones
    }};
    for (const Case& c : cases) {
        EXPECT_NEAR(wallclock::secondsSinceMidnight(c.sinceEpoch, c.utcOffset), c.expected, 1e-6);
    }
}

TEST(QtPlatform, SecondOfMinuteIsTheLocalSecondInWholeSeconds) {
    using namespace std::chrono;
    struct Case {
        system_clock::duration sinceEpoch;
        seconds utcOffset;
        int expected;
    };
    const std::array<Case, 7> cases{{
        {seconds(0), seconds(0), 0},
        {seconds(59) + nanoseconds(999'999'999), seconds(0), 59}, // the last nanosecond of a minute
        {seconds(60), seconds(0), 0},
        {milliseconds(-500), seconds(0), 59}, // before the epoch, counted down
        {days(20000) + seconds(17), hours(-2), 17},
        {days(20000) + seconds(17), minutes(345), 17},                 // a quarter-hour zone
        {days(20000) + seconds(17), -(minutes(17) + seconds(30)), 47}, // an old local mean time
    }};
    for (const Case& c : cases) {
        EXPECT_EQ(wallclock::secondOfMinute(c.sinceEpoch, c.utcOffset), c.expected)
            << c.sinceEpoch.count() << " " << c.utcOffset.count();
    }
    // It is always the floor of the time of day's seconds, taken to the minute.
    for (system_clock::duration at = days(20000) + hours(23); at < days(20000) + hours(23) + minutes(2);
         at += milliseconds(250)) {
        const double ofDay = wallclock::secondsSinceMidnight(at, minutes(30));
        EXPECT_EQ(wallclock::secondOfMinute(at, minutes(30)), static_cast<long long>(std::floor(ofDay)) % 60);
    }
}

TEST(QtPlatform, SecondOfMinuteIsTheLocalClocks) {
    QtPlatform platform([] {});
    // Read between two looks at the local clock that agree, so that no second turned meanwhile.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int before = QTime::currentTime().second();
        const int second = platform.SecondOfMinute();
        const int again = platform.SecondOfMinute();
        if (QTime::currentTime().second() == before) {
            EXPECT_EQ(second, before);
            EXPECT_EQ(again, before);
            return;
        }
    }
    ADD_FAILURE() << "the second turned on every attempt";
}

TEST(QtPlatform, UtcOffsetIsReadAgainAtTheNextQuarterHour) {
    using namespace std::chrono;
    const system_clock::time_point midnight{days(20000)};
    struct Case {
        system_clock::duration after;
        system_clock::duration refresh;
    };
    const std::array<Case, 3> cases{{
        {seconds(0), minutes(15)},
        {minutes(14) + seconds(59), minutes(15)},
        {hours(2) + minutes(31), hours(2) + minutes(45)},
    }};
    for (const Case& c : cases) {
        EXPECT_EQ(wallclock::offsetRefreshAfter(midnight + c.after), midnight + c.refresh);
    }
}

TEST(QtPlatform, MessageBoxHasNoIconOneOkButtonAndTheProgramsTitleByDefault) {
    struct Case {
        std::string title;
        const char* shown;
    };
    QtPlatform platform([] {});
    for (const Case& c : {Case{"", "TwinBreak"}, Case{"Erorr Start", "Erorr Start"}}) {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::Warning;
        qsizetype buttons = 0;
        bool timersRan = false;
        // The timers go with this case's locals, should the box come and go before they fire.
        const QObject scope;
        QTimer::singleShot(0, &scope, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->buttons().size();
            // Other timers, the beats among them, go on while the box waits.
            QTimer::singleShot(0, box, [&timersRan, box] {
                timersRan = true;
                box->button(QMessageBox::Ok)->click();
            });
        });
        platform.MsgBox("Please Select Difficult Level", c.title);
        EXPECT_EQ(title.toStdString(), c.shown);
        EXPECT_EQ(text.toStdString(), "Please Select Difficult Level");
        EXPECT_EQ(icon, QMessageBox::NoIcon);
        EXPECT_EQ(buttons, 1);
        EXPECT_TRUE(timersRan);
    }
}

TEST(QtPlatform, EndAndFocusGoWhereTheProgramSaid) {
    int ended = 0;
    const PushButton* focused = nullptr;
    QtPlatform platform([&ended] { ++ended; });
    platform.attach(nullptr, [&focused](const PushButton& b) { focused = &b; });
    const PushButton yes;
    platform.SetFocus(yes);
    EXPECT_EQ(focused, &yes);
    EXPECT_EQ(ended, 0);
    platform.End();
    EXPECT_EQ(ended, 1);
}
