// The check that runs before Qt starts: a clear message instead of Qt's abort when no display is reachable.

#include "window/display_check.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace {

display::Environment environment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> const char* {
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

TEST(DisplayCheck, NeedsAReachableServerOnlyForDesktopPlatforms) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> variables;
        bool reachable;
    };
    const std::array<Case, 5> cases{{
        {"offscreen needs no server", {{"QT_QPA_PLATFORM", "offscreen"}}, true},
        {"nothing set", {}, false},
        {"an X display with no server", {{"DISPLAY", ":9876"}}, false},
        {"xcb asked for, no server", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":9876"}}, false},
        {"wayland with no socket",
         {{"QT_QPA_PLATFORM", "wayland"},
          {"WAYLAND_DISPLAY", "no-such-socket"},
          {"XDG_RUNTIME_DIR", "/nonexistent"}},
         false},
    }};
    for (const Case& c : cases) {
        EXPECT_EQ(display::reachable(environment(c.variables)), c.reachable) << c.what;
    }
}
