// Runs a program and reports when its first top-level window is mapped, timed from the exec.
// whole_program.sh gives each program a display of its own, so the first window mapped on the
// display is that program's. Listening for the map event costs no polling and misses nothing.
//
//   twinbreak_first_map RESULT_FILE PROGRAM [ARGS...]
//
// This process becomes PROGRAM (same pid); a forked watcher writes "EXEC_NS MAP_NS WINDOW" to
// RESULT_FILE, steady-clock nanoseconds and the window id, or "timeout" after 60 s.

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::int64_t nowNs() {
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

Window waitForMap(Display* display, std::int64_t deadlineNs) {
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && event.xmap.override_redirect == False) {
                return event.xmap.window;
            }
        }
        const std::int64_t left = deadlineNs - nowNs();
        if (left <= 0) {
            return None;
        }
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left / 1'000'000 + 1));
    }
}

void watch(Display* display, int execPipe, const char* resultPath) {
    std::int64_t execNs = 0;
    if (read(execPipe, &execNs, sizeof execNs) != sizeof execNs) {
        _exit(1);
    }
    const Window window = waitForMap(display, execNs + 60'000'000'000);
    const std::int64_t mapNs = nowNs();
    std::FILE* result = std::fopen(resultPath, "w");
    if (result == nullptr) {
        _exit(1);
    }
    if (window == None) {
        std::fprintf(result, "timeout\n");
    } else {
        std::fprintf(result, "%lld %lld 0x%lx\n", static_cast<long long>(execNs),
                     static_cast<long long>(mapNs), window);
    }
    std::fclose(result);
    _exit(0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RESULT_FILE PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 2;
    }
    // Listen before the program starts, so its map cannot come first.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    int execPipe[2];
    if (pipe(execPipe) != 0) {
        return 2;
    }
    // The watcher is a grandchild, so the program never inherits a child it does not know.
    const pid_t child = fork();
    if (child == 0) {
        if (fork() == 0) {
            close(execPipe[1]);
            watch(display, execPipe[0], argv[1]);
        }
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    close(execPipe[0]);
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
    fcntl(execPipe[1], F_SETFD, FD_CLOEXEC);

    const std::int64_t execNs = nowNs();
    if (write(execPipe[1], &execNs, sizeof execNs) != sizeof execNs) {
        return 2;
    }
    execvp(argv[2], argv + 2);
    std::perror(argv[2]);
    return 127;
}
