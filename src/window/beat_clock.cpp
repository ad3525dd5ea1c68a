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

BeatClock::BeatClock(std::function<void()> beat, Clock now) : beat_(std::move(beat)), now_(std::move(now)) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &BeatClock::onTimeout);
}

void BeatClock::start() {
    start_ = now_();
    next_ = 1;
    arm();
}

void BeatClock::onTimeout() {
    beat_();
    next_ = beats::nextBeat(next_, now_() - start_);
    arm();
}

void BeatClock::arm() {
    timer_.start(beats::waitUntil(next_, now_() - start_));
}
