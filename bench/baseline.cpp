// A bare Qt program for whole_program.sh to set the game against: a window with the game's
// client area that repaints a scene of that size on an absolute schedule of the game's beats. The
// script gives it both, as twinbreak_bench_places prints them from the game itself:
//   twinbreak_baseline <client width> <client height> <beat in microseconds>
//
// SIGUSR1 makes it idle: the beats go on but nothing is repainted, the floor for the game's
// panels; SIGUSR2 makes it repaint every beat again. Idle, a key pressed or released is drawn on
// the next beat, as the game draws a paddle an arrow moves: the floor of key to screen. With
// TWINBREAK_BENCH_FIRST_FRAME set it reports its first drawn frame on stderr, and with
// TWINBREAK_BEAT_LOG=<path> it logs its beats, both the way the game does.

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

volatile std::sig_atomic_t idle = 0;

extern "C" void becomeIdle(int /*signal*/) {
    idle = 1;
}

extern "C" void becomeBusy(int /*signal*/) {
    idle = 0;
}

long long steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class Scene : public QWidget {
public:
    Scene(QSize client, qint64 beatNs) : beatNs_(beatNs) {
        setFixedSize(client);
        setWindowTitle("TwinBreak baseline");
        setFocusPolicy(Qt::StrongFocus);
        if (const char* path = std::getenv("TWINBREAK_BEAT_LOG"); path != nullptr && *path != '\0') {
            log_.reset(std::fopen(path, "a"));
        }
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { beat(); });
        clock_.start();
        timer_.start(0);
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        if (!painted_ && std::getenv("TWINBREAK_BENCH_FIRST_FRAME") != nullptr) {
            // Stamped on the next turn of the event loop, once the frame is on its way to the
            // screen, as the game stamps its own; the steady clock is twinbreak_first_map's.
            QMetaObject::invokeMethod(
                this, [] { std::fprintf(stderr, "first-frame %lld\n", steadyNs()); }, Qt::QueuedConnection);
        }
        painted_ = true;
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xF0, 0xE6, 0xD2));
        painter.fillRect(QRect(14, 14, 672, 462), Qt::white);
        for (int i = 0; i < 6; ++i) {
            painter.fillRect(QRect(60 + i * 100, 60, 70, 32), QColor::fromHsv(i * 60, 200, 220));
        }
        painter.setBrush(Qt::black);
        painter.drawEllipse(QRectF(x_, y_, 19, 19));
    }
    void keyPressEvent(QKeyEvent* event) override { keyed_ = keyed_ || !event->isAutoRepeat(); }
    void keyReleaseEvent(QKeyEvent* event) override { keyed_ = keyed_ || !event->isAutoRepeat(); }

private:
    void beat() {
        if (log_) {
            std::fprintf(log_.get(), "%lld\n", steadyNs() / 1000);
            if (++logged_ % 64 == 0) {
                std::fflush(log_.get());
            }
        }
        if (idle == 0) {
            x_ += dx_;
            y_ += dy_;
            dx_ = (x_ < 14 || x_ > 667) ? -dx_ : dx_;
            dy_ = (y_ < 14 || y_ > 457) ? -dy_ : dy_;
            update();
        } else if (keyed_) {
            update(QRect(300, 400, 120, 20)); // where the game's paddle is
        }
        keyed_ = false;
        // A late beat runs once and the schedule skips ahead, as the game's clock does.
        const qint64 now = clock_.nsecsElapsed();
        for (next_ += beatNs_; next_ <= now; next_ += beatNs_) {
        }
        timer_.start(static_cast<int>((next_ - now + 999'999) / 1'000'000));
    }

    qint64 beatNs_;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 next_ = 0;
    double x_ = 300, y_ = 400, dx_ = 4.5, dy_ = -3.5;
    bool painted_ = false;
    bool keyed_ = false;
    struct Close {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Close> log_;
    long long logged_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    const auto number = [&](int i) { return i < argc ? std::strtoll(argv[i], nullptr, 10) : 0; };
    const QSize client(static_cast<int>(number(1)), static_cast<int>(number(2)));
    const qint64 beatUs = number(3);
    if (argc != 4 || client.isEmpty() || beatUs <= 0) {
        std::fprintf(stderr, "usage: %s <client width> <client height> <beat in microseconds>\n", argv[0]);
        return 2;
    }
    std::signal(SIGUSR1, becomeIdle);
    std::signal(SIGUSR2, becomeBusy);
    QApplication app(argc, argv);
    Scene scene(client, beatUs * 1000);
    scene.show();
    return QApplication::exec();
}
