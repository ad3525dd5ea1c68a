#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

// The timing of the beats: exactly 64 a second, on an absolute schedule from the start.
namespace beats {

inline constexpr std::chrono::nanoseconds Period{15'625'000}; // 1/64 s

// When beat `beat` is due, counted from the start: a whole number of nanoseconds, so that the
// schedule never drifts from the start however long it runs.
constexpr std::chrono::nanoseconds dueAt(std::int64_t beat) {
    return beat * Period;
}

// After the beat numbered `ran`, with `elapsed` since the start, the number of the next beat.
// Beats whose time has already passed are skipped, never replayed in a burst.
std::int64_t nextBeat(std::int64_t ran, std::chrono::nanoseconds elapsed);

// The timer interval until beat `beat` is due, in whole milliseconds rounded up so that a beat
// never comes early; zero when it is already due. Only a clock without a timer file needs it.
std::chrono::milliseconds waitUntil(std::int64_t beat, std::chrono::nanoseconds elapsed);

} // namespace beats

// The time of every beat, one steady-clock count of microseconds a line, appended to a file so
// that a benchmark can judge how regular the beats are. A beat costs one buffered write; the
// buffer goes to the file once a second of beats, so a program ended by a signal loses at most
// that second. When the beats stop, a line "stopped" says so, and all goes to the file at once:
// the time until the next beat is no interval between beats.
class BeatLog {
public:
    static constexpr int BeatsPerFlush = 64;

    // A log that cannot open its file writes nothing.
    explicit BeatLog(const char* path);
    void record(std::chrono::steady_clock::time_point at);
    void stopped();

private:
    struct Close {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Close> file_;
    int unflushed_ = 0;
};

// Calls a function on every beat. Each beat is armed for its deadline start + n × Period on the
// steady clock itself (a timer file with an absolute expiry), so it neither drifts nor waits for
// a rounded millisecond. Stopped, it arms nothing and so never wakes the program; started again,
// it keeps the grid of its first start.
class BeatClock : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // `now` must tell steady-clock time: the deadlines it gives are armed on the steady clock.
    explicit BeatClock(std::function<void()> beat, Clock now = &std::chrono::steady_clock::now);
    ~BeatClock() override;
    BeatClock(const BeatClock&) = delete;
    BeatClock& operator=(const BeatClock&) = delete;

    // The first beat is due one period from now, and the grid runs from now.
    void start();
    // No beat comes until resume(); a beat may stop the clock too.
    void stop();
    // The next beat is the first on the grid that is still to come; nothing if already running.
    void resume();
    bool running() const { return running_; }
    // While stopped: beats are owed from now on, the first of them the next on the grid. A board
    // that comes to rest with no beat running (a pause ended on a still board) owes none before.
    void owe();
    // While stopped: the time the last beat due since then was due, once, and the grid moves on
    // past it; none if no beat has come due since the stop or since the last one taken. A board
    // that let its beats rest runs that one beat, on that time, before an event reaches it.
    std::optional<std::chrono::steady_clock::time_point> takeOwed();
    // The deadline armed for the next beat, or none while stopped.
    std::optional<std::chrono::steady_clock::time_point> nextDue() const;
    // From now on the time each beat starts is logged to `path`.
    void logTo(const char* path) { log_.emplace(path); }

private:
    void onDue();
    void arm(std::chrono::nanoseconds elapsed);
    // Stopped, with a grid: only then can beats be owed.
    bool stoppedAfterStart() const { return !running_ && start_ != std::chrono::steady_clock::time_point{}; }
    void disarm();

    std::function<void()> beat_;
    Clock now_;
    int timerFile_ = -1;                        // a timer file on the steady clock, or -1 without one
    std::unique_ptr<QSocketNotifier> notifier_; // readable once the armed deadline has passed
    QTimer fallback_;                           // in milliseconds, where no timer file could be made
    std::chrono::steady_clock::time_point start_{};
    std::int64_t next_ = 1;
    bool running_ = false;
    std::optional<BeatLog> log_;
};
