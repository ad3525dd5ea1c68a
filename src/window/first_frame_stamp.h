#pragma once

#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QWidget>

#include <chrono>
#include <cstdio>

// For the whole-program benchmark: the steady-clock time in nanoseconds once a window's first
// frame is drawn, on stderr. It is read on the event loop's next turn after the first paint, by
// when the whole frame painted in that pass has gone to the screen. The game and the bench's
// yardstick stamp their frames with this one class, so that the two figures compare.
class FirstFrameStamp : public QObject {
public:
    explicit FirstFrameStamp(QWidget& watched) { watched.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [] {
                    const auto now = std::chrono::steady_clock::now().time_since_epoch();
                    std::fprintf(stderr, "first-frame %lld\n",
                                 static_cast<long long>(std::chrono::nanoseconds(now).count()));
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};
