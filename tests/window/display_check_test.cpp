// The line a player gets, instead of Qt's abort, when Qt can open no platform.

#include "window/display_check.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <map>

namespace {

// Checks how a display is found and how its absence is reported, in three steps: splitting an X
// display name, probing for servers, and wording the failure line. Variables reach the code
// through a lookup built from a map, so a case sets up its own environment without touching the
// process's. The probing test needs real listening sockets in a temporary folder, while the
// wording test passes servers and plugins in as plain values.
display::Environment environment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> const char* {
        // The pointer returned lies in the map the lambda owns, so it is good only while that
        // lambda lives. An unset name gives null and an empty value gives "", a difference the
        // cases below rely on.
        const auto found = values.find(name);
        return found == values.end() ? nullptr : found->second.c_str();
    };
}

} // namespace

TEST(DisplayCheck, ParsesXDisplayNames) {
    struct Case {
        const char* name;
        std::optional<display::XDisplay> parsed;
    };
    // The screen suffix is dropped, so ":99.1" gives display 99, and "unix/" counts as no host, so
    // "unix/:3" equals ":3". A name without a colon or without a number after it gives nullopt.
    const std::array<Case, 7> cases{{
        {":0", display::XDisplay{"", 0}},
        {":99.1", display::XDisplay{"", 99}},
        {"localhost:10.0", display::XDisplay{"localhost", 10}},
        {"unix/:3", display::XDisplay{"", 3}},
        {"", std::nullopt},
        {"nodisplay", std::nullopt},
        {":x", std::nullopt},
    }};
    for (const Case& c : cases) {
        EXPECT_EQ(display::parseXDisplay(c.name), c.parsed) << c.name;
    }
}

// A compositor's socket that listens and never answers: connecting is all the check does.
class ListeningSocket {
public:
    explicit ListeningSocket(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // copy() writes no terminator; the zeroed address and the byte held back supply it. A path
        // longer than that is cut short.
        path.copy(address.sun_path, sizeof(address.sun_path) - 1);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0) << path;
        // Nothing accepts, so connections wait in this short queue. The table below leads to each
        // socket in two of its cases.
        EXPECT_EQ(::listen(fd_, 1), 0);
    }
    ~ListeningSocket() { ::close(fd_); }
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;

private:
    int fd_;
};

TEST(DisplayCheck, FindsTheCompositorWhereAWaylandClientLooks) {
    // Declared before the sockets, so it is destroyed after them: they close first, then the
    // folder goes with the socket files, which closing leaves behind.
    const QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const std::string dir = runtime.path().toStdString();
    const ListeningSocket fallback(dir + "/wayland-0");
    const ListeningSocket named(dir + "/tb-test");
    struct Case {
        const char* what;
        std::map<std::string, std::string> variables;
        bool wayland;
    };
    // Both sockets listen throughout, so a false result means the lookup did not lead to one. With
    // "no-such-socket", wayland-0 is there in the same folder and must still be passed over. The
    // absolute path comes without XDG_RUNTIME_DIR, so it has to work alone.
    const std::array<Case, 6> cases{{
        {"WAYLAND_DISPLAY in the runtime folder",
         {{"WAYLAND_DISPLAY", "tb-test"}, {"XDG_RUNTIME_DIR", dir}},
         true},
        {"wayland-0 when WAYLAND_DISPLAY is unset", {{"XDG_RUNTIME_DIR", dir}}, true},
        {"wayland-0 when WAYLAND_DISPLAY is empty",
         {{"WAYLAND_DISPLAY", ""}, {"XDG_RUNTIME_DIR", dir}},
         true},
        {"an absolute WAYLAND_DISPLAY", {{"WAYLAND_DISPLAY", dir + "/tb-test"}}, true},
        {"a set WAYLAND_DISPLAY has no fallback to wayland-0",
         {{"WAYLAND_DISPLAY", "no-such-socket"}, {"XDG_RUNTIME_DIR", dir}},
         false},
        {"no runtime folder", {}, false},
    }};
    for (const Case& c : cases) {
        EXPECT_EQ(display::reachableServers(environment(c.variables)).wayland, c.wayland) << c.what;
    }
    // This relies on no X server running as display 9876 on the test machine.
    EXPECT_FALSE(display::reachableServers(environment({{"DISPLAY", ":9876"}})).x11)
        << "an X display with no server";
    EXPECT_FALSE(display::reachableServers(environment({{"DISPLAY", "nodisplay"}})).x11)
        << "not a display name";
}

TEST(DisplayCheck, TheFailureLineSaysWhatIsMissingAndHowToGetIt) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> variables;
        display::Servers servers;
        display::Plugins plugins;
        const char* says;
    };
    const display::Plugins both{.wayland = true, .xcb = true};
    const display::Servers none{};
    const display::Servers wayland{.wayland = true};
    const display::Servers x11{.x11 = true};
    // Each case looks for one fragment, so the first two check different parts of the same kind of
    // message. The two wayland-0 cases differ only in XDG_SESSION_TYPE, which turns the advice
    // from setting WAYLAND_DISPLAY to QT_DEBUG_PLUGINS=1.
    const std::array<Case, 10> cases{{
        {"no server at all", {{"DISPLAY", ":9876"}}, none, both, "no Wayland compositor"},
        {"no server at all, and a way out", {}, none, both, "graphical desktop session"},
        {"a compositor but no Wayland plugin",
         {{"WAYLAND_DISPLAY", "wayland-1"}},
         wayland,
         {.xcb = true},
         "apt-get install qt6-wayland"},
        {"an X server but no X11 plugin", {{"DISPLAY", ":0"}}, x11, {.wayland = true}, "libqt6gui6"},
        {"only wayland asked, only X there",
         {{"QT_QPA_PLATFORM", "wayland"}},
         x11,
         {.wayland = true},
         "cannot open a display: no Wayland compositor (WAYLAND_DISPLAY, or wayland-0 in XDG_RUNTIME_DIR) "
         "answers"},
        {"only xcb asked, only a compositor there",
         {{"QT_QPA_PLATFORM", "xcb"}},
         wayland,
         {.xcb = true},
         "cannot open a display: no X server (DISPLAY) answers"},
        {"wayland-0 answers, nothing told Qt",
         {{"XDG_RUNTIME_DIR", "/run/user/1000"}},
         wayland,
         both,
         "/run/user/1000/wayland-0, but Qt did not look there; start the game with "
         "WAYLAND_DISPLAY=wayland-0"},
        {"wayland-0 answers in a Wayland session, where Qt does look",
         {{"XDG_SESSION_TYPE", "wayland"}, {"XDG_RUNTIME_DIR", "/run/user/1000"}},
         wayland,
         both,
         "QT_DEBUG_PLUGINS=1"},
        {"a platform without a server",
         {{"QT_QPA_PLATFORM", "vnc"}},
         none,
         both,
         "\"vnc\" (QT_QPA_PLATFORM)"},
        {"servers and plugins there, and still no window",
         {{"WAYLAND_DISPLAY", "wayland-1"}},
         wayland,
         both,
         "QT_DEBUG_PLUGINS=1"},
    }};
    for (const Case& c : cases) {
        const std::string line = display::platformFailure(environment(c.variables), c.servers, c.plugins);
        // The fragment may stand anywhere in the line; the prefix and the lack of a line break are
        // required in every case.
        EXPECT_NE(line.find(c.says), std::string::npos) << c.what << ": " << line;
        EXPECT_TRUE(line.starts_with("twinbreak: ")) << c.what << ": " << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << c.what << ": " << line;
    }
}
