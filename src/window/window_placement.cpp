#include "window/window_placement.h"

#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

QRect centredClient(QSize client, QMargins frame, const QRect& screen) {
    const QPoint frameCorner =
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, client.grownBy(frame), screen).topLeft();
    return {frameCorner + QPoint(frame.left(), frame.top()), client};
}

void WindowPlacement::centre(QWidget& window) {
    const QScreen* where = window.screen();
    if (where == nullptr || window.windowHandle() == nullptr) {
        return;
    }
    // Placed by its client area, which means the same on every platform.
    margins_ = window.windowHandle()->frameMargins();
    window.setGeometry(centredClient(window.size(), margins_, where->availableGeometry()));
}

void WindowPlacement::shown(QWidget& window) {
    if (!centred_) {
        centred_ = true;
        centre(window);
    }
}

void WindowPlacement::changed(QWidget& window, const QEvent& event) {
    // The window manager tells the frame's size only once the window is up: centre again with it.
    if (event.type() == QEvent::ActivationChange && window.isActiveWindow() && !recentred_) {
        recentred_ = true;
        if (window.windowHandle() != nullptr && window.windowHandle()->frameMargins() != margins_) {
            centre(window);
        }
    }
}
