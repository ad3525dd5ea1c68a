#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QEvent;
class QWidget;

// Where a client area goes so that the whole window, frame and all, is centred on the screen.
QRect centredClient(QSize client, QMargins frame, const QRect& screen);

// Centres the window on its screen when it first shows, and once more when the window manager
// has told the frame's size.
class WindowPlacement {
public:
    void shown(QWidget& window);
    void changed(QWidget& window, const QEvent& event);

private:
    void centre(QWidget& window);

    bool centred_ = false;
    bool recentred_ = false;
    QMargins margins_; // the frame's, as of the last centring
};
