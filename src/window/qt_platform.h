#pragma once

#include "board/platform.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

// A small, fast generator of our own: PCG32 cut to 24 bits, so that every draw is exactly
// k / 2^24 for a whole k, and so lies in [0, 1) as a float without rounding.
class Random24 {
public:
    static constexpr std::uint32_t Bits = 24;

    void seed(std::uint64_t value);
    std::uint32_t next(); // 0 .. 2^24 - 1
    float draw();         // next() / 2^24

private:
    std::uint64_t state_ = 0x853C49E6748FEA9BULL;
};

namespace wallclock {

// The local time of day in seconds, from the time since the epoch and the zone's UTC offset.
double secondsSinceMidnight(std::chrono::system_clock::duration sinceEpoch, std::chrono::seconds utcOffset);

// The second of the local minute, 0 to 59, in whole seconds: no floating point on the way.
std::uint8_t secondOfMinute(std::chrono::system_clock::duration sinceEpoch, std::chrono::seconds utcOffset);

// The UTC offset is read again after each quarter hour of UTC: zones change their offset only
// on such a boundary, and reading it on every tick would consult the time-zone database each time.
std::chrono::system_clock::time_point offsetRefreshAfter(std::chrono::system_clock::time_point now);

} // namespace wallclock

// The platform services on Qt: the wall clock, our generator, message boxes, program end and focus.
class QtPlatform : public Platform {
public:
    // `end` ends the program; main's flushes and leaves at once, tests record the call.
    explicit QtPlatform(std::function<void()> end);

    // The window that message boxes belong to, how a push button is given the focus, and how the
    // window shows the scene as it stands: done before a box waits, since the handler that opened
    // it has not synced yet and the beats go on behind it.
    void attach(QWidget* window, std::function<void(const PushButton&)> focus,
                std::function<void()> show = {});

    // Run once a message box has closed, before the handler that opened it goes on.
    void onBoxClosed(std::function<void()> closed) { boxClosed_ = std::move(closed); }
    // While set, the clock tells this time rather than the wall clock's: a beat that was due
    // earlier runs on the time it was due.
    void pinClock(std::optional<std::chrono::system_clock::time_point> at) { pinned_ = at; }

    float SecondsSinceMidnight() override;
    std::uint8_t SecondOfMinute() override;
    float Rnd() override;
    void Randomize(float seed) override;
    void MsgBox(const std::string& text, const std::string& title) override;
    void End() override;
    void SetFocus(const PushButton& button) override;

private:
    // The UTC offset for `now`, read again once it may have changed.
    std::chrono::seconds utcOffsetAt(std::chrono::system_clock::time_point now);
    double localSecondsSinceMidnight();
    std::chrono::system_clock::time_point now() const {
        return pinned_ ? *pinned_ : std::chrono::system_clock::now();
    }

    std::function<void()> end_;
    QWidget* window_ = nullptr;
    std::function<void(const PushButton&)> focus_;
    std::function<void()> show_;
    std::function<void()> boxClosed_;
    std::optional<std::chrono::system_clock::time_point> pinned_;
    Random24 random_;
    std::chrono::seconds utcOffset_{0};
    std::chrono::system_clock::time_point offsetExpires_{};
    // The second of the minute last told, and the UTC second it holds for: a tick asks for it up
    // to seven times, and most beats fall within the second of the beat before.
    std::chrono::system_clock::time_point secondFrom_{};
    std::chrono::system_clock::time_point secondUntil_{};
    std::uint8_t second_ = 0;
};
