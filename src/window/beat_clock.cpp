#include "window/beat_clock.h"

#include <QEvent>

#include <algorithm>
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

void BeatLog::stopped() {
    if (!file_) {
        return;
    }
    std::fputs("stopped\n", file_.get());
    unflushed_ = 0;
    std::fflush(file_.get());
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

// Runs its function when the timer file turns readable, straight from the event: a beat is the
// program's most frequent work, and a signal would cost more than the rest of a still beat's.
class DueNotifier : public QSocketNotifier {
public:
    DueNotifier(int file, std::function<void()> due)
        : QSocketNotifier(file, QSocketNotifier::Read), due_(std::move(due)) {}

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::SockAct) {
            due_();
            return true;
        }
        return QSocketNotifier::event(event);
    }

private:
    std::function<void()> due_;
};

} // namespace

BeatClock::BeatClock(std::function<void()> beat, Clock now)
    : beat_(std::move(beat)), now_(std::move(now)),
      timerFile_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
    if (timerFile_ >= 0) {
        // Arming the file again, or disarming it, empties it, so its count is never read: a
        // late beat is one beat all the same.
        notifier_ = std::make_unique<DueNotifier>(timerFile_, [this] { onDue(); });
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
    if (running_ && log_) {
        log_->stopped();
    }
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

void BeatClock::owe() {
    if (!stoppedAfterStart()) {
        return;
    }
    next_ = (now_() - start_) / beats::Period + 1;
}

std::optional<std::chrono::steady_clock::time_point> BeatClock::takeOwed() {
    if (!stoppedAfterStart()) {
        return std::nullopt;
    }
    const std::int64_t due = (now_() - start_) / beats::Period; // the last beat whose time has come
    if (due < next_) {
        return std::nullopt;
    }
    next_ = due + 1;
    return start_ + beats::dueAt(due);
}

std::optional<std::chrono::steady_clock::time_point> BeatClock::nextDue() const {
    if (!running_) {
        return std::nullopt;
    }
    return start_ + beats::dueAt(next_);
}

void BeatClock::onDue() {
    if (!running_) {
        disarm(); // a deadline that passed as the clock stopped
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
}
