#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

// The timing of the beats: exactly 64 a second, on an absolute schedule from the start.
namespace beats {

inline constexpr std::chrono::microseconds Period{15625}; // 1/64 s

// After the beat numbered `ran`, with `elapsed` since the start, the number of the next beat.
// Beats whose time has already passed are skipped, never replayed in a burst.
std::int64_t nextBeat(std::int64_t ran, std::chrono::nanoseconds elapsed);

// The timer interval until beat `beat` is due, in whole milliseconds rounded up so that a beat
// never comes early; zero when it is already due.
std::chrono::milliseconds waitUntil(std::int64_t beat, std::chrono::nanoseconds elapsed);

} // namespace beats

// The time of every beat, one steady-clock count of microseconds a line, appended to a file so
// that a benchmark can judge how regular the beats are. A beat costs one buffered write; the
// buffer goes to the file once a second of beats, so a program ended by a signal loses at most
// that second.
class BeatLog {
public:
    static constexpr int BeatsPerFlush = 64;

    // A log that cannot open its file writes nothing.
    explicit BeatLog(const char* path);
    void record(std::chrono::steady_clock::time_point at);

private:
    struct Close {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Close> file_;
    int unflushed_ = 0;
};

// Calls a function on every beat with one precise single-shot timer, re-armed each time for the
// next deadline start + n × Period, so that rounding to milliseconds never adds up to drift.
class BeatClock : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit BeatClock(std::function<void()> beat, Clock now = &std::chrono::steady_clock::now);
    void start();
    // From now on the time each beat starts is logged to `path`.
    void logTo(const char* path) { log_.emplace(path); }

private:
    void onTimeout();
    void arm(std::chrono::nanoseconds elapsed);

    std::function<void()> beat_;
    Clock now_;
    QTimer timer_;
    std::chrono::steady_clock::time_point start_{};
    std::int64_t next_ = 1;
    std::optional<BeatLog> log_;
};
