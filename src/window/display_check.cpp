#include "window/display_check.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <charconv>
#include <cstddef>
#include <cstring>

namespace display {

namespace {

constexpr int XTcpBasePort = 6000;
constexpr std::string_view XSocketPrefix = "/tmp/.X11-unix/X";
constexpr std::string_view DefaultWaylandDisplay = "wayland-0";

// A socket that closes itself.
class Socket {
public:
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

bool waylandReachable(const Environment& environment) {
    const char* set = environment("WAYLAND_DISPLAY");
    const std::string name = set != nullptr && *set != '\0' ? set : std::string(DefaultWaylandDisplay);
    if (name.front() == '/') {
        return connectLocal(name, false);
    }
    const char* runtime = environment("XDG_RUNTIME_DIR");
    return runtime != nullptr && *runtime != '\0' && connectLocal(std::string(runtime) + "/" + name, false);
}

} // namespace

std::optional<XDisplay> parseXDisplay(std::string_view name) {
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
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return display;
}

bool reachable(const Environment& environment) {
    const char* wanted = environment("QT_QPA_PLATFORM");
    std::string platforms = wanted != nullptr ? wanted : "";
    if (platforms.empty()) {
        const char* wayland = environment("WAYLAND_DISPLAY");
        platforms = wayland != nullptr && *wayland != '\0' ? "wayland;xcb" : "xcb";
    }
    // Qt tries the platforms of a list in turn; any one that works will do.
    std::string_view rest = platforms;
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        const std::string_view entry = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const std::string_view platform = entry.substr(0, entry.find(':'));
        if (platform == "xcb") {
            if (xReachable(environment("DISPLAY"))) {
                return true;
            }
        } else if (platform.starts_with("wayland")) {
            if (waylandReachable(environment)) {
                return true;
            }
        } else if (!platform.empty()) {
            return true;
        }
    }
    return false;
}

} // namespace display
