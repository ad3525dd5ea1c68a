/*
 * Works out, after Qt has failed to open a platform, the one line that tells a player why.
 * PlatformGuard installs itself as Qt's message handler and stores what arrives; a fatal message
 * makes it probe the display sockets, look for the plugin files and pass both results to
 * platformFailure(), which picks the message. The probes are real connections, so a stale socket
 * file counts as no server. The handler reaches its guard through one global pointer, so only one
 * guard may exist at a time.
 */
#include "window/display_check.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace display {

namespace {

// Display n is tried on TCP port 6000 + n, so "box:2" means port 6002.
constexpr int XTcpBasePort = 6000;
constexpr std::string_view XSocketPrefix = "/tmp/.X11-unix/X";
constexpr std::string_view DefaultWaylandDisplay = "wayland-0";

// A socket that closes itself.
class Socket {
public:
    // A failed socket() leaves -1 in fd_; connect() then answers false and the destructor closes
    // nothing, so callers need no check of their own. SOCK_CLOEXEC keeps the descriptor out of any
    // program started meanwhile.
    Socket(int domain, int type, int protocol) : fd_(::socket(domain, type | SOCK_CLOEXEC, protocol)) {}
    ~Socket() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    bool connect(const sockaddr* address, socklen_t length) const {
        return fd_ >= 0 && ::connect(fd_, address, length) == 0;
    }

private:
    int fd_;
};

// Connects to a local socket; an abstract one has no file, only a name.
bool connectLocal(std::string_view path, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    if (path.size() + offset + 1 > sizeof(address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + 1);
    const Socket socket(AF_UNIX, SOCK_STREAM, 0);
    return socket.connect(reinterpret_cast<const sockaddr*>(&address), length);
}

bool connectTcp(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
        return false;
    }
    bool connected = false;
    // A host may resolve to several addresses, IPv6 and IPv4 for instance; the first that accepts
    // ends the loop. Each Socket closes at the end of its turn, whether it connected or not.
    for (const addrinfo* a = found; a != nullptr && !connected; a = a->ai_next) {
        const Socket socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        connected = socket.connect(a->ai_addr, a->ai_addrlen);
    }
    ::freeaddrinfo(found);
    return connected;
}

bool xReachable(const char* name) {
    if (name == nullptr || *name == '\0') {
        return false;
    }
    const std::optional<XDisplay> x = parseXDisplay(name);
    if (!x) {
        return false;
    }
    if (x->host.empty() || x->host == "unix") {
        const std::string path = std::string(XSocketPrefix) + std::to_string(x->number);
        return connectLocal(path, false) || connectLocal(path, true);
    }
    return connectTcp(x->host, XTcpBasePort + x->number);
}

bool isSet(const char* value) {
    return value != nullptr && *value != '\0';
}

// Where a Wayland client connects: a set WAYLAND_DISPLAY is used as it is, with no fallback.
std::string waylandSocket(const Environment& environment) {
    const char* set = environment("WAYLAND_DISPLAY");
    const std::string name = isSet(set) ? set : std::string(DefaultWaylandDisplay);
    if (name.front() == '/') {
        return name;
    }
    // A relative name needs this directory; without it the result is empty, which
    // reachableServers() tests before connecting. With WAYLAND_DISPLAY=wayland-1 and
    // XDG_RUNTIME_DIR=/run/user/1000 the path is /run/user/1000/wayland-1.
    const char* runtime = environment("XDG_RUNTIME_DIR");
    return isSet(runtime) ? std::string(runtime) + "/" + name : std::string();
}

// The platforms that QT_QPA_PLATFORM names, "wayland-egl;xcb:option" giving wayland and xcb.
std::vector<std::string> askedPlatforms(const char* variable) {
    std::vector<std::string> platforms;
    std::string_view rest = isSet(variable) ? variable : "";
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        const std::string_view entry = rest.substr(0, end);
        // The last entry has no semicolon, so end is npos; npos + 1 wraps to 0, and substr(0)
        // would give the same text again and loop forever.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const std::string_view name = entry.substr(0, entry.find(':'));
        if (!name.empty()) {
            platforms.emplace_back(name.starts_with("wayland") ? "wayland" : name);
        }
    }
    return platforms;
}

Plugins installedPlugins() {
    Plugins plugins;
    for (const QString& path : QCoreApplication::libraryPaths()) {
        const QDir platforms(path + QStringLiteral("/platforms"));
        plugins.wayland = plugins.wayland ||
                          !platforms.entryList({QStringLiteral("libqwayland-*.so")}, QDir::Files).isEmpty();
        plugins.xcb = plugins.xcb || platforms.exists(QStringLiteral("libqxcb.so"));
    }
    return plugins;
}

// Qt's message handler is a plain function: it finds the guard that holds the messages here.
PlatformGuard* activeGuard = nullptr;

} // namespace

std::optional<XDisplay> parseXDisplay(std::string_view name) {
    // The number follows the last colon: "tcp/box:1.0" gives host box and number 1, with the
    // screen dropped.
    const std::size_t colon = name.rfind(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view host = name.substr(0, colon);
    if (const std::size_t slash = host.find('/'); slash != std::string_view::npos) {
        host = host.substr(slash + 1); // "unix/host" or "tcp/host": the protocol is implied
    }
    const std::string_view rest = name.substr(colon + 1);
    const std::string_view digits = rest.substr(0, rest.find('.'));
    XDisplay display{.host = std::string(host)};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), display.number);
    // from_chars stops at the first character that does not fit a number, so end must reach the
    // end of the text: "1a" would otherwise pass as display 1. A number too large for int fails
    // through error.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return display;
}

Servers reachableServers(const Environment& environment) {
    const std::string wayland = waylandSocket(environment);
    return {.wayland = !wayland.empty() && connectLocal(wayland, false),
            .x11 = xReachable(environment("DISPLAY"))};
}

std::string platformFailure(const Environment& environment, Servers servers, Plugins plugins) {
    const std::vector<std::string> asked = askedPlatforms(environment("QT_QPA_PLATFORM"));
    const auto asks = [&](std::string_view platform) {
        return asked.empty() || std::find(asked.begin(), asked.end(), platform) != asked.end();
    };
    const bool wayland = servers.wayland && asks("wayland");
    const bool x11 = servers.x11 && asks("xcb");
    const std::string program = "twinbreak: ";
    // A missing plugin is reported only when its server answers and was asked for, as installing
    // it would not help otherwise. Wayland is tested first, so when both plugins are missing the
    // player is told of that one.
    if (wayland && !plugins.wayland) {
        return program + "Qt's Wayland platform plugin is not installed; install it with: "
                         "sudo apt-get install qt6-wayland";
    }
    if (x11 && !plugins.xcb) {
        return program + "Qt's X11 platform plugin (libqxcb.so) is missing; install it again with: "
                         "sudo apt-get install --reinstall libqt6gui6";
    }
    const char* session = environment("XDG_SESSION_TYPE");
    const bool waylandSession =
        isSet(session) && std::string_view(session).find("wayland") != std::string_view::npos;
    if (wayland && asked.empty() && !isSet(environment("WAYLAND_DISPLAY")) && !waylandSession) {
        return program + "cannot open a display: a Wayland compositor answers at " +
               waylandSocket(environment) +
               ", but Qt did not look there; start the game with WAYLAND_DISPLAY=" +
               std::string(DefaultWaylandDisplay);
    }
    if (!wayland && !x11) {
        // Other names, such as "offscreen", have no server to probe here, so the message quotes
        // the variable itself. asked is not empty, so the variable is set and can be appended.
        if (!asked.empty() && !asks("wayland") && !asks("xcb")) {
            return program + "Qt cannot open its platform \"" + environment("QT_QPA_PLATFORM") +
                   "\" (QT_QPA_PLATFORM); unset it, or see why with QT_DEBUG_PLUGINS=1";
        }
        std::string none;
        if (asks("wayland")) {
            none = "no Wayland compositor (WAYLAND_DISPLAY, or wayland-0 in XDG_RUNTIME_DIR)";
        }
        if (asks("xcb")) {
            none += (none.empty() ? "no " : " and no ") + std::string("X server (DISPLAY)");
        }
        return program + "cannot open a display: " + none +
               " answers; start it from a graphical desktop session";
    }
    return program + "Qt cannot open a window on this display; see why with QT_DEBUG_PLUGINS=1";
}

PlatformGuard::PlatformGuard(Environment environment)
    : environment_(std::move(environment)), previous_(qInstallMessageHandler(&PlatformGuard::handle)) {
    activeGuard = this;
}

PlatformGuard::~PlatformGuard() {
    // Qt gets its old handler back before activeGuard is cleared, since handle() dereferences that
    // pointer without a test. The replay keeps the order of arrival; type, category and text
    // survive, while the source position is given as null.
    qInstallMessageHandler(previous_);
    activeGuard = nullptr;
    for (const Held& message : held_) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        if (previous_ != nullptr) {
            previous_(message.type, context, message.text);
        }
    }
}

void PlatformGuard::handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    PlatformGuard& guard = *activeGuard;
    if (type != QtFatalMsg) {
        // The category is copied because the context's pointer belongs to the caller and the
        // message is replayed later.
        guard.held_.push_back({type, QByteArray(context.category), text});
        return;
    }
    // The only fatal message while the application is being built: no platform could be opened.
    const std::string line =
        platformFailure(guard.environment_, reachableServers(guard.environment_), installedPlugins());
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    // _Exit ends the program without running destructors or exit handlers, so the held messages
    // are never printed and the new line stands alone. Returning from a fatal message would let Qt
    // abort.
    std::_Exit(EXIT_FAILURE);
}

} // namespace display
