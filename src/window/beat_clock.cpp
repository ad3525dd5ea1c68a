#include "window/beat_clock.h"

#include <algorithm>

namespace beats {

std::int64_t nextBeat(std::int64_t ran, std::chrono::nanoseconds elapsed) {
    const std::int64_t due = elapsed / Period; // the last beat whose time has come
    return std::max(ran + 1, due + 1);
}

std::chrono::milliseconds waitUntil(std::int64_t beat, std::chrono::nanoseconds elapsed) {
    const std::chrono::nanoseconds left = beat * Period - elapsed;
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

BeatClock::BeatClock(std::function<void()> beat, Clock now) : beat_(std::move(beat)), now_(std::move(now)) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &BeatClock::onTimeout);
}

void BeatClock::start() {
    start_ = now_();
    next_ = 1;
    arm(std::chrono::nanoseconds(0));
}

void BeatClock::onTimeout() {
    if (log_) {
        log_->record(now_());
    }
    beat_();
    // One reading of the clock after the beat both skips the beats already missed and times the next.
    const std::chrono::nanoseconds elapsed = now_() - start_;
    next_ = beats::nextBeat(next_, elapsed);
    arm(elapsed);
}

void BeatClock::arm(std::chrono::nanoseconds elapsed) {
    timer_.start(beats::waitUntil(next_, elapsed));
}
