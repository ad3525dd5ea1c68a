// Key to screen: how long from a key pressed on the X server until the window it goes to is
// drawn again. The key comes from XTest, the drawing is seen as a DAMAGE notification, and both
// are timed on this process's steady clock.
//
//   twinbreak_key_to_screen WINDOW COUNT KEY [KEY...]
//
// Presses and releases the keys in turn, COUNT events in all, each once the drawing the last one
// caused has come and a pause of a scripted length has passed, so that the events fall on every
// phase of the program's beat. Prints "n N mean MS p99 MS max MS missed M", where a missed event
// is one that nothing was drawn for within a quarter of a second.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <poll.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto GiveUpAfter = std::chrono::milliseconds(250);

// Waits for the next DAMAGE notification of any drawable and returns when it came.
std::optional<Clock::time_point> nextDamage(Display* display, int damageEvent, Clock::time_point deadline) {
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == damageEvent + XDamageNotify) {
                const auto at = Clock::now();
                XDamageSubtract(display, reinterpret_cast<XDamageNotifyEvent&>(event).damage, None, None);
                return at;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left.count()) + 1);
    }
}

// Drops what was drawn until the program has been quiet for `quiet`.
void settle(Display* display, int damageEvent, std::chrono::milliseconds quiet) {
    while (nextDamage(display, damageEvent, Clock::now() + quiet)) {
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s WINDOW COUNT KEY [KEY...]\n", argv[0]);
        return 2;
    }
    const auto window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    const int count = std::atoi(argv[2]);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 2;
    }
    int damageEvent = 0;
    int damageError = 0;
    int major = 0;
    int minor = 0;
    int xtestEvent = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError) ||
        !XTestQueryExtension(display, &xtestEvent, &damageError, &major, &minor)) {
        std::fprintf(stderr, "%s: the X server has no DAMAGE or no XTEST\n", argv[0]);
        return 2;
    }
    std::vector<KeyCode> keys;
    for (int i = 3; i < argc; ++i) {
        const KeySym sym = XStringToKeysym(argv[i]);
        if (sym == NoSymbol) {
            std::fprintf(stderr, "%s: no key %s\n", argv[0], argv[i]);
            return 2;
        }
        keys.push_back(XKeysymToKeycode(display, sym));
    }
    XDamageCreate(display, window, XDamageReportNonEmpty);
    XSync(display, False);
    settle(display, damageEvent, std::chrono::milliseconds(100));

    std::vector<double> latencies;
    int missed = 0;
    std::uint32_t lcg = 12345; // the pauses between events, scripted so that runs compare
    for (int event = 0; event < count; ++event) {
        const KeyCode key = keys[static_cast<std::size_t>(event / 2) % keys.size()];
        const bool press = event % 2 == 0;
        const auto sent = Clock::now();
        XTestFakeKeyEvent(display, key, press ? True : False, CurrentTime);
        XFlush(display);
        if (const auto drawn = nextDamage(display, damageEvent, sent + GiveUpAfter)) {
            latencies.push_back(std::chrono::duration<double, std::milli>(*drawn - sent).count());
        } else {
            ++missed;
        }
        // What else the event draws comes within a beat or two; then a pause of 20 to 50 ms.
        settle(display, damageEvent, std::chrono::milliseconds(20));
        lcg = lcg * 1664525u + 1013904223u;
        const auto pause = std::chrono::microseconds(20'000 + (lcg >> 8) % 30'000);
        nextDamage(display, damageEvent, Clock::now() + pause);
    }
    if (latencies.empty()) {
        std::printf("n 0 mean n/a p99 n/a max n/a missed %d\n", missed);
        return 1;
    }
    std::vector<double> sorted = latencies;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (const double ms : sorted) {
        sum += ms;
    }
    const std::size_t p99 = std::min(sorted.size() - 1, (sorted.size() * 99 + 99) / 100 - 1);
    std::printf("n %zu mean %.2f p99 %.2f max %.2f missed %d\n", sorted.size(), sum / double(sorted.size()),
                sorted[p99], sorted.back(), missed);
    return 0;
}
