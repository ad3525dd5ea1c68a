// The beat schedule: 64 beats a second from the start, late beats skipped rather than replayed.

#include "window/beat_clock.h"

#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

using namespace std::chrono;

TEST(BeatClock, NextBeatSkipsThoseWhoseTimeHasPassed) {
    struct Case {
        std::int64_t ran;
        microseconds elapsed;
        std::int64_t next;
    };
    const std::array<Case, 5> cases{{
        {1, microseconds(15625), 2}, // on time
        {1, microseconds(16000), 2}, // a little late
        {1, microseconds(50000), 4}, // three beats late: 2 and 3 are dropped, 4 is next
        {5, microseconds(70000), 6}, // ahead of its time, still only one step on
        {64, microseconds(1000000), 65},
    }};
    for (const Case& c : cases) {
        EXPECT_EQ(beats::nextBeat(c.ran, c.elapsed), c.next) << c.ran << " at " << c.elapsed.count();
    }
}

TEST(BeatClock, WaitRoundsUpToWholeMillisecondsAndNeverGoesNegative) {
    struct Case {
        std::int64_t beat;
        microseconds elapsed;
        milliseconds wait;
    };
    const std::array<Case, 5> cases{{
        {1, microseconds(0), milliseconds(16)},     // 15.625
        {2, microseconds(16000), milliseconds(16)}, // 15.25
        {3, microseconds(32000), milliseconds(15)}, // 14.875
        {4, microseconds(62500), milliseconds(0)},  // due now
        {4, microseconds(70000), milliseconds(0)},  // overdue
    }};
    for (const Case& c : cases) {
        EXPECT_EQ(beats::waitUntil(c.beat, c.elapsed), c.wait) << c.beat;
    }
}

TEST(BeatClock, WholeMillisecondWaitsDoNotDrift) {
    // A timer that fires exactly when asked: after 640 beats ten seconds have passed, to the millisecond.
    microseconds now{0};
    std::int64_t next = 1;
    for (int ran = 0; ran < 640; ++ran) {
        now += beats::waitUntil(next, now);
        next = beats::nextBeat(next, now);
    }
    EXPECT_EQ(next, 641);
    EXPECT_GE(now, seconds(10));
    EXPECT_LT(now, seconds(10) + milliseconds(1));
}

TEST(BeatClock, BeatsComeFromTheEventLoop) {
    QEventLoop loop;
    int beats = 0;
    BeatClock clock([&] {
        if (++beats == 3) {
            loop.quit();
        }
    });
    clock.start();
    bool gaveUp = false;
    QTimer::singleShot(seconds(30), &loop, [&] {
        gaveUp = true;
        loop.quit();
    });
    loop.exec();
    EXPECT_FALSE(gaveUp);
    EXPECT_EQ(beats, 3);
}

TEST(BeatClock, LogsTheStartOfEveryBeatInSteadyClockMicroseconds) {
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("beats")).toStdString();
    // A clock of our own, one period on at every beat, so that the logged times are known.
    const steady_clock::time_point origin{seconds(1000)};
    steady_clock::time_point now = origin;
    {
        QEventLoop loop;
        int beats = 0;
        BeatClock clock(
            [&] {
                now += beats::Period;
                if (++beats == 3) {
                    loop.quit();
                }
            },
            [&] { return now; });
        clock.logTo(path.c_str());
        clock.start();
        loop.exec();
    } // the log is flushed when the clock goes

    std::ifstream log(path);
    std::vector<long long> logged;
    for (long long micros = 0; log >> micros;) {
        logged.push_back(micros);
    }
    EXPECT_EQ(logged, (std::vector<long long>{1'000'000'000, 1'000'015'625, 1'000'031'250}));
}

TEST(BeatClock, ALogThatCannotBeOpenedWritesNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A directory is no file to append to, and a file in a missing directory cannot be made.
    for (const QString& path : {dir.path(), dir.filePath("missing/beats")}) {
        BeatLog log(path.toLocal8Bit().constData());
        for (int i = 0; i < 2 * BeatLog::BeatsPerFlush; ++i) {
            log.record(steady_clock::now()); // and goes on without a file
        }
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}
