#pragma once

#include <QByteArray>
#include <QString>
#include <QtMessageHandler>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// When Qt can open none of its platforms it aborts with several lines about plugins. A player
// should get one line instead that says what is missing and how to get it. Qt alone decides
// which display it opens; this only explains why it could not.
namespace display {

// An X display name, "[host]:number[.screen]".
struct XDisplay {
    std::string host; // empty or "unix" for the local socket
    int number = 0;

    bool operator==(const XDisplay&) const = default;
};

std::optional<XDisplay> parseXDisplay(std::string_view name);

// Reads an environment variable; null when unset.
using Environment = std::function<const char*(const char* name)>;

// The display servers that answer: a Wayland compositor where a Wayland client looks for it
// (WAYLAND_DISPLAY, or else wayland-0 in XDG_RUNTIME_DIR), and an X server at DISPLAY.
// Connects to each socket and closes it again.
struct Servers {
    bool wayland = false;
    bool x11 = false;
};
Servers reachableServers(const Environment& environment);

// Which of Qt's platform plugins are where Qt looks for them.
struct Plugins {
    bool wayland = false;
    bool xcb = false;
};

// The one line for a player when Qt could open no platform, without its newline.
std::string platformFailure(const Environment& environment, Servers servers, Plugins plugins);

// Lives around the construction of the QApplication. Meanwhile Qt's messages are held back: if
// Qt gives up for want of a platform, the player gets platformFailure's line on stderr and the
// program ends with status 1; otherwise the messages are passed on when the guard ends.
class PlatformGuard {
public:
    explicit PlatformGuard(Environment environment);
    ~PlatformGuard();
    PlatformGuard(const PlatformGuard&) = delete;
    PlatformGuard& operator=(const PlatformGuard&) = delete;

private:
    struct Held {
        QtMsgType type;
        QByteArray category;
        QString text;
    };
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text);

    Environment environment_;
    QtMessageHandler previous_;
    std::vector<Held> held_;
};

} // namespace display
