#include "window/qt_platform.h"

#include <QDateTime>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <QString>

#include <bit>

namespace {

constexpr std::uint64_t PcgMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t PcgIncrement = 1442695040888963407ULL;
constexpr int SecondsPerMinute = 60;
constexpr auto OffsetRefreshPeriod = std::chrono::minutes(15);

std::uint64_t splitMix64(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

} // namespace

void Random24::seed(std::uint64_t value) {
    state_ = splitMix64(value);
}

std::uint32_t Random24::next() {
    const std::uint64_t old = state_;
    state_ = old * PcgMultiplier + PcgIncrement;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rotation = static_cast<int>(old >> 59U);
    return std::rotr(xorShifted, rotation) >> (32U - Bits);
}

float Random24::draw() {
    return static_cast<float>(next()) / static_cast<float>(1U << Bits);
}

namespace wallclock {

double secondsSinceMidnight(std::chrono::system_clock::duration sinceEpoch, std::chrono::seconds utcOffset) {
    // The day is taken off in whole ticks of the clock, which is exact; only the time of day,
    // less than a day, becomes floating point.
    constexpr std::chrono::system_clock::duration Day = std::chrono::days(1);
    auto ofDay = (sinceEpoch + utcOffset) % Day;
    if (ofDay < ofDay.zero()) {
        ofDay += Day;
    }
    return std::chrono::duration<double>(ofDay).count();
}

std::uint8_t secondOfMinute(std::chrono::system_clock::duration sinceEpoch, std::chrono::seconds utcOffset) {
    const std::chrono::seconds local = std::chrono::floor<std::chrono::seconds>(sinceEpoch) + utcOffset;
    const auto second = local.count() % SecondsPerMinute;
    return static_cast<std::uint8_t>(second < 0 ? second + SecondsPerMinute : second);
}

std::chrono::system_clock::time_point offsetRefreshAfter(std::chrono::system_clock::time_point now) {
    const auto sinceEpoch = now.time_since_epoch();
    return std::chrono::system_clock::time_point(sinceEpoch - sinceEpoch % OffsetRefreshPeriod +
                                                 OffsetRefreshPeriod);
}

} // namespace wallclock

QtPlatform::QtPlatform(std::function<void()> end) : end_(std::move(end)) {}

void QtPlatform::attach(QWidget* window, std::function<void(const PushButton&)> focus,
                        std::function<void()> show) {
    window_ = window;
    focus_ = std::move(focus);
    show_ = std::move(show);
}

std::chrono::seconds QtPlatform::utcOffsetAt(std::chrono::system_clock::time_point now) {
    if (now >= offsetExpires_) {
        const auto epochSeconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch());
        utcOffset_ =
            std::chrono::seconds(QDateTime::fromSecsSinceEpoch(epochSeconds.count()).offsetFromUtc());
        offsetExpires_ = wallclock::offsetRefreshAfter(now);
    }
    return utcOffset_;
}

double QtPlatform::localSecondsSinceMidnight() {
    const auto now = this->now();
    return wallclock::secondsSinceMidnight(now.time_since_epoch(), utcOffsetAt(now));
}

float QtPlatform::SecondsSinceMidnight() {
    return static_cast<float>(localSecondsSinceMidnight());
}

std::uint8_t QtPlatform::SecondOfMinute() {
    const auto now = this->now();
    // The offset changes only on a quarter hour, so a whole UTC second has one second of the minute.
    if (now < secondFrom_ || now >= secondUntil_) {
        second_ = wallclock::secondOfMinute(now.time_since_epoch(), utcOffsetAt(now));
        secondFrom_ = std::chrono::floor<std::chrono::seconds>(now);
        secondUntil_ = secondFrom_ + std::chrono::seconds(1);
    }
    return second_;
}

float QtPlatform::Rnd() {
    return random_.draw();
}

void QtPlatform::Randomize(float seed) {
    // The same seed always gives the same sequence; the seed's bits say which one.
    random_.seed(std::bit_cast<std::uint32_t>(seed));
}

void QtPlatform::MsgBox(const std::string& text, const std::string& title) {
    // exec() runs its own event loop, so the beats go on behind the box, as the game expects.
    QMessageBox box(window_);
    box.setIcon(QMessageBox::NoIcon);
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(text));
    box.setWindowTitle(title.empty() ? QStringLiteral("TwinBreak") : QString::fromStdString(title));
    box.setStandardButtons(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setIcon(QIcon()); // a plain OK, as on the desktop the game was made for
    if (show_) {
        show_();
    }
    box.exec();
    if (boxClosed_) {
        boxClosed_();
    }
}

void QtPlatform::End() {
    end_();
}

void QtPlatform::SetFocus(const PushButton& button) {
    if (focus_) {
        focus_(button);
    }
}
