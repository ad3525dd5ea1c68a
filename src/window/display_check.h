#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Whether a window can be opened at all, checked before Qt is started: without a display Qt
// aborts, where a player should get one line saying what is wrong.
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

// True when the platform Qt will use can reach its display server, or is not one that needs a
// server (offscreen, vnc, ...). Connects to the X or Wayland socket and closes it again.
bool reachable(const Environment& environment);

inline constexpr std::string_view NoDisplayMessage =
    "twinbreak: cannot open a display; run it from a graphical desktop (DISPLAY or WAYLAND_DISPLAY)";

} // namespace display
