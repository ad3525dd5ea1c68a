// A bare Qt program for whole_program.sh to set the game against: a window with the game's
// client area that repaints a scene of that size on an absolute schedule of 64 beats a second.

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>

class Scene : public QWidget {
public:
    Scene() {
        setFixedSize(874, 490);
        setWindowTitle("TwinBreak baseline");
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { beat(); });
        clock_.start();
        timer_.start(0);
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        if (!painted_ && std::getenv("TWINBREAK_BENCH_FIRST_FRAME") != nullptr) {
            // The steady clock is the one twinbreak_first_map stamps the exec with.
            const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
            std::fprintf(stderr, "first-frame %lld\n", static_cast<long long>(now));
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

private:
    static constexpr qint64 BeatNs = 15'625'000;

    void beat() {
        x_ += dx_;
        y_ += dy_;
        dx_ = (x_ < 14 || x_ > 667) ? -dx_ : dx_;
        dy_ = (y_ < 14 || y_ > 457) ? -dy_ : dy_;
        update();
        // A late beat runs once and the schedule skips ahead, as the game's clock does.
        const qint64 now = clock_.nsecsElapsed();
        for (next_ += BeatNs; next_ <= now; next_ += BeatNs) {
        }
        timer_.start(static_cast<int>((next_ - now + 500'000) / 1'000'000));
    }

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 next_ = 0;
    double x_ = 300, y_ = 400, dx_ = 4.5, dy_ = -3.5;
    bool painted_ = false;
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Scene scene;
    scene.show();
    return QApplication::exec();
}
