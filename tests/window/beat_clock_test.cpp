// The beat schedule: 64 beats a second from the start, late beats skipped rather than replayed.

#include "window/beat_clock.h"

#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <optional>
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

TEST(BeatClock, AnHourOfLateWakeUpsNeitherDriftsNorBunches) {
    // The clock as it runs: it wakes at the armed deadline, a little late by a scripted pattern and
    // now and then by more than a period, and arms the next. Each deadline stays on the grid of the
    // start, however late the wake-ups before it were; a slot is run once or skipped, never twice.
    constexpr std::int64_t HourOfBeats = 64 * 3600;
    const std::array<nanoseconds, 5> lateness{microseconds(140), microseconds(900), microseconds(15),
                                              microseconds(2400), milliseconds(40)};
    std::int64_t next = 1;
    std::int64_t ran = 0;
    std::int64_t skipped = 0;
    for (std::size_t wake = 0; next <= HourOfBeats; ++wake) {
        const nanoseconds deadline = beats::dueAt(next);
        ASSERT_EQ(deadline, next * nanoseconds(15'625'000));
        const nanoseconds now = deadline + lateness[wake % lateness.size()];
        ++ran;
        const std::int64_t after = beats::nextBeat(next, now);
        ASSERT_GT(beats::dueAt(after), now); // the next deadline is still to come
        ASSERT_LE(beats::dueAt(after) - now, beats::Period);
        skipped += after - next - 1;
        next = after;
    }
    // Every fifth wake-up is 40 ms late: the two slots that passed meanwhile are skipped.
    EXPECT_EQ(ran + skipped, next - 1);
    EXPECT_EQ(skipped, 2 * (ran / 5));
    EXPECT_EQ(beats::dueAt(HourOfBeats), hours(1));
    EXPECT_EQ(beats::dueAt(HourOfBeats * 24), hours(24)); // 64.000 a second, to the nanosecond
}

// A clock of our own that starts at the present steady time, so that the deadlines it gives are
// real ones close by, and moves only when told.
struct FakeSteady {
    steady_clock::time_point now = time_point_cast<microseconds>(steady_clock::now());
    BeatClock::Clock clock() {
        return [this] { return now; };
    }
};

TEST(BeatClock, StoppedItArmsNothingAndResumesOnTheSameGrid) {
    FakeSteady time;
    const steady_clock::time_point origin = time.now;
    BeatClock clock([] {}, time.clock());
    clock.start();
    EXPECT_EQ(clock.nextDue(), origin + beats::Period);

    struct Case {
        nanoseconds stoppedAt;
        nanoseconds resumedAt;
        std::int64_t nextBeat; // counted from the first start
    };
    const std::array<Case, 4> cases{{
        {microseconds(3000), microseconds(9000), 1},              // before the pending beat: it still comes
        {microseconds(3000), microseconds(15625), 2},             // exactly on it: it has passed
        {microseconds(3000), milliseconds(161), 11},              // ten periods and a bit later
        {microseconds(3000), hours(1) + microseconds(1), 230401}, // an hour on, still on the grid
    }};
    for (const Case& c : cases) {
        BeatClock each([] {}, time.clock());
        time.now = origin;
        each.start();
        time.now = origin + c.stoppedAt;
        each.stop();
        EXPECT_FALSE(each.running());
        EXPECT_EQ(each.nextDue(), std::nullopt);
        time.now = origin + c.resumedAt;
        each.resume();
        each.resume(); // a second resume changes nothing
        EXPECT_TRUE(each.running());
        EXPECT_EQ(each.nextDue(), origin + beats::dueAt(c.nextBeat)) << c.resumedAt.count();
    }
}

// A board whose beats rested takes, before an event, the last beat that came due: once, on the
// grid, and the clock resumes after it.
TEST(BeatClock, StoppedItOwesTheLastBeatDueOnceAndResumesAfterIt) {
    FakeSteady time;
    const steady_clock::time_point origin = time.now;
    BeatClock clock([] {}, time.clock());
    EXPECT_EQ(clock.takeOwed(), std::nullopt) << "never started";
    clock.start();
    EXPECT_EQ(clock.takeOwed(), std::nullopt) << "running";
    time.now = origin + microseconds(3000);
    clock.stop();
    EXPECT_EQ(clock.takeOwed(), std::nullopt) << "no beat due yet";
    time.now = origin + 5 * beats::Period + microseconds(7);
    EXPECT_EQ(clock.takeOwed(), origin + 5 * beats::Period);
    EXPECT_EQ(clock.takeOwed(), std::nullopt) << "taken once";
    time.now = origin + 6 * beats::Period;
    EXPECT_EQ(clock.takeOwed(), origin + 6 * beats::Period);
    clock.resume();
    EXPECT_EQ(clock.nextDue(), origin + 7 * beats::Period);
}

// Stopped with no timer running, no beat is owed; once the board rests, those from then on are.
TEST(BeatClock, BeatsAreOwedOnlyFromWhenTheBoardRests) {
    FakeSteady time;
    const steady_clock::time_point origin = time.now;
    BeatClock clock([] {}, time.clock());
    clock.start();
    time.now = origin + microseconds(3000);
    clock.stop(); // a pause
    time.now = origin + 40 * beats::Period + microseconds(10);
    clock.owe(); // the pause ends on a still board
    EXPECT_EQ(clock.takeOwed(), std::nullopt) << "the beats due in the pause are not owed";
    time.now = origin + 41 * beats::Period;
    EXPECT_EQ(clock.takeOwed(), origin + 41 * beats::Period);
}

TEST(BeatClock, ABeatMayStopTheClockAndNoFurtherBeatComes) {
    FakeSteady time;
    QEventLoop loop;
    int beats = 0;
    BeatClock* self = nullptr;
    BeatClock clock(
        [&] {
            ++beats;
            time.now += beats::Period;
            self->stop();
        },
        time.clock());
    self = &clock;
    const steady_clock::time_point origin = time.now;
    clock.start();
    // Four periods of the event loop: a clock still armed would have beaten again by then.
    QTimer::singleShot(4 * duration_cast<milliseconds>(beats::Period), &loop, [&] {
        EXPECT_EQ(clock.nextDue(), std::nullopt);
        clock.resume(); // as a click would, from the event loop: the grid goes on after the beat that ran
        loop.quit();
    });
    loop.exec();
    EXPECT_EQ(beats, 1);
    EXPECT_EQ(clock.nextDue(), origin + beats::dueAt(2));
}

TEST(BeatClock, BeatsComeFromTheEventLoopAndNeverEarly) {
    QEventLoop loop;
    int beats = 0;
    const steady_clock::time_point started = steady_clock::now();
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
    // A timer file left readable after its beat would run the next one at once.
    EXPECT_GE(steady_clock::now() - started, 3 * beats::Period);
}

TEST(BeatClock, LogsTheStartOfEveryBeatInSteadyClockMicrosecondsAndWhenTheBeatsStop) {
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("beats")).toStdString();
    // A clock of our own, one period on at every beat, so that the logged times are known.
    FakeSteady time;
    const steady_clock::time_point origin = time.now;
    QEventLoop loop;
    int beats = 0;
    BeatClock* self = nullptr;
    BeatClock clock(
        [&] {
            time.now += beats::Period;
            if (++beats == 3) {
                self->stop();
                loop.quit();
            }
        },
        time.clock());
    self = &clock;
    clock.logTo(path.c_str());
    clock.start();
    loop.exec();

    // Read while the clock still stands: the stop itself put the beats so far in the file.
    std::ifstream log(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) {
        lines.push_back(line);
    }
    const long long first = duration_cast<microseconds>(origin.time_since_epoch()).count();
    EXPECT_EQ(lines, (std::vector<std::string>{std::to_string(first), std::to_string(first + 15'625),
                                               std::to_string(first + 31'250), "stopped"}));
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
