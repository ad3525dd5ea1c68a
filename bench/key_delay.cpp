// Key to screen: presses a key through XTest and times how long the window takes to draw
// something after it, from the X server's damage events; no polling. The key is released once
// the window has drawn, and the next press waits until the window has been still a while.
//
//   twinbreak_key_delay <window id> <presses> <key> [<key>...]
//
// The keys take turns (Left Right keeps a paddle in its field). Prints each delay in
// microseconds, then the median, the 90th percentile and the largest, and how many presses drew
// nothing within a second.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <sys/select.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto Patience = std::chrono::seconds(1);
constexpr auto Stillness = std::chrono::milliseconds(300);

// Waits until the window is damaged or the deadline passes; true if damaged. Each damage is
// taken off again, so that the next one is reported too.
bool damagedBefore(Display* display, Damage damage, int damageEvent, Clock::time_point deadline) {
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == damageEvent + XDamageNotify) {
                XDamageSubtract(display, damage, None, None);
                XFlush(display);
                return true;
            }
        }
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero()) {
            return false;
        }
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(left).count();
        timeval wait{static_cast<time_t>(us / 1000000), static_cast<suseconds_t>(us % 1000000)};
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(ConnectionNumber(display), &readable);
        select(ConnectionNumber(display) + 1, &readable, nullptr, nullptr, &wait);
    }
}

void waitForStillness(Display* display, Damage damage, int damageEvent) {
    while (damagedBefore(display, damage, damageEvent, Clock::now() + Stillness)) {
    }
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <window id> <presses> <key>...\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "key_delay: no display\n");
        return 1;
    }
    int damageEvent = 0;
    int damageError = 0;
    int xtest[4] = {};
    if (!XDamageQueryExtension(display, &damageEvent, &damageError) ||
        !XTestQueryExtension(display, &xtest[0], &xtest[1], &xtest[2], &xtest[3])) {
        std::fprintf(stderr, "key_delay: the X server lacks DAMAGE or XTEST\n");
        return 1;
    }
    const auto window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    const int presses = std::atoi(argv[2]);
    std::vector<KeyCode> keys;
    for (int i = 3; i < argc; ++i) {
        const KeySym sym = XStringToKeysym(argv[i]);
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
        if (code == 0) {
            std::fprintf(stderr, "key_delay: no key %s\n", argv[i]);
            return 1;
        }
        keys.push_back(code);
    }
    const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
    XDamageSubtract(display, damage, None, None);
    waitForStillness(display, damage, damageEvent);

    std::vector<long> delays;
    int silent = 0;
    for (int i = 0; i < presses; ++i) {
        const KeyCode key = keys[static_cast<std::size_t>(i) % keys.size()];
        XTestFakeKeyEvent(display, key, True, CurrentTime);
        XFlush(display);
        const auto pressed = Clock::now();
        if (damagedBefore(display, damage, damageEvent, pressed + Patience)) {
            const auto drawn = Clock::now();
            delays.push_back(std::chrono::duration_cast<std::chrono::microseconds>(drawn - pressed).count());
            std::printf("%ld\n", delays.back());
        } else {
            ++silent;
        }
        XTestFakeKeyEvent(display, key, False, CurrentTime);
        XFlush(display);
        waitForStillness(display, damage, damageEvent);
    }
    if (delays.empty()) {
        std::printf("no press drew anything (%d silent)\n", silent);
        return 1;
    }
    std::sort(delays.begin(), delays.end());
    const auto at = [&](double q) { return delays[static_cast<std::size_t>(q * (delays.size() - 1))]; };
    std::printf("median %ld us, p90 %ld us, max %ld us, %zu presses, %d drew nothing\n", at(0.5), at(0.9),
                delays.back(), delays.size(), silent);
    XDamageDestroy(display, damage);
    XCloseDisplay(display);
    return 0;
}
