#include "window/beat_clock.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

namespace beats {

std::int64_t nextBeat(std::int64_t ran, std::chrono::nanoseconds elapsed) {
    const std::int64_t due = elapsed / Period; // the last beat whose time has come
    return std::max(ran + 1, due + 1);
}

std::chrono::milliseconds waitUntil(std::int64_t beat, std::chrono::nanoseconds elapsed) {
    const std::chrono::nanoseconds left = dueAt(beat) - elapsed;
    return std::max(std::chrono::ceil<std::chrono::milliseconds>(left), std::chrono::milliseconds(0));
}

} // namespace beats

BeatLog::BeatLog(const char* path) : file_(std::fopen(path, "a")) {}

void BeatLog::record(std::chrono::steady_clock::time_point at) {
    if (!file_) {
        return;
    }
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(at.time_since_epoch());
    std::fprintf(file_.get(), "%lld\n", static_cast<long long>(micros.count()));
    if (++unflushed_ == BeatsPerFlush) {
        unflushed_ = 0;
        std::fflush(file_.get());
    }
}

namespace {

// The steady clock is CLOCK_MONOTONIC, so its time points are the timer file's absolute times.
static_assert(std::chrono::steady_clock::is_steady);

itimerspec expiry(std::chrono::nanoseconds sinceEpoch) {
    const auto whole = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    itimerspec armed{};
    armed.it_value.tv_sec = static_cast<time_t>(whole.count());
    armed.it_value.tv_nsec = static_cast<long>((sinceEpoch - whole).count());
    return armed;
}

} // namespace

BeatClock::BeatClock(std::function<void()> beat, Clock now)
    : beat_(std::move(beat)), now_(std::move(now)),
      timerFile_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
    if (timerFile_ >= 0) {
        notifier_ = std::make_unique<QSocketNotifier>(timerFile_, QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
            std::uint64_t expirations = 0;
            // Emptied even when stopped meanwhile; a beat that is late is still one beat.
            if (read(timerFile_, &expirations, sizeof expirations) == sizeof expirations) {
                onDue();
            }
        });
    } else {
        fallback_.setSingleShot(true);
        fallback_.setTimerType(Qt::PreciseTimer);
        connect(&fallback_, &QTimer::timeout, this, &BeatClock::onDue);
    }
}

BeatClock::~BeatClock() {
    notifier_.reset();
    if (timerFile_ >= 0) {
        close(timerFile_);
    }
}

void BeatClock::start() {
    start_ = now_();
    next_ = 1;
    running_ = true;
    arm(std::chrono::nanoseconds(0));
}

void BeatClock::stop() {
    running_ = false;
    disarm();
}

void BeatClock::resume() {
    if (running_) {
        return;
    }
    running_ = true;
    const std::chrono::nanoseconds elapsed = now_() - start_;
    // The beat that was due when the clock stopped still comes if its time is yet to come.
    next_ = beats::nextBeat(next_ - 1, elapsed);
    arm(elapsed);
}

std::optional<std::chrono::steady_clock::time_point> BeatClock::nextDue() const {
    if (!running_) {
        return std::nullopt;
    }
    return start_ + beats::dueAt(next_);
}

void BeatClock::onDue() {
    if (!running_) {
        return;
    }
    if (log_) {
        log_->record(now_());
    }
    beat_();
    if (!running_) {
        return; // the beat stopped the clock
    }
    // One reading of the clock after the beat both skips the beats already missed and times the next.
    const std::chrono::nanoseconds elapsed = now_() - start_;
    next_ = beats::nextBeat(next_, elapsed);
    arm(elapsed);
}

void BeatClock::arm(std::chrono::nanoseconds elapsed) {
    if (timerFile_ < 0) {
        fallback_.start(beats::waitUntil(next_, elapsed));
        return;
    }
    const itimerspec due = expiry((start_ + beats::dueAt(next_)).time_since_epoch());
    timerfd_settime(timerFile_, TFD_TIMER_ABSTIME, &due, nullptr);
}

void BeatClock::disarm() {
    if (timerFile_ < 0) {
        fallback_.stop();
        return;
    }
    const itimerspec none{};
    timerfd_settime(timerFile_, TFD_TIMER_ABSTIME, &none, nullptr);
    std::uint64_t expirations = 0;
    // A deadline that passed before the disarm would still wake the loop once.
    while (read(timerFile_, &expirations, sizeof expirations) < 0 && errno == EINTR) {
    }
}
