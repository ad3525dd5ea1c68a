// TwinBreak: the board window, its game and the beats that drive it.

#include "board/form1.h"
#include "window/beat_clock.h"
#include "window/board_window.h"
#include "window/command_line.h"
#include "window/display_check.h"
#include "window/qt_platform.h"
#include "window/scene_art.h"
#include "window/version.h"

#include <QApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// The game keeps nothing on disk, so a request to stop may end it on the spot.
extern "C" void endAtOnce(int /*signal*/) {
    std::_Exit(0);
}

void endOnSignals() {
    struct sigaction action {};
    action.sa_handler = endAtOnce;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

} // namespace

int main(int argc, char* argv[]) {
    // --help and --version answer without a display.
    if (const std::optional<int> done = cli::handle(argc, argv, twinbreak::Version)) {
        return *done;
    }
    if (!display::reachable([](const char* name) { return std::getenv(name); })) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(display::NoDisplayMessage.size()),
                     display::NoDisplayMessage.data());
        return EXIT_FAILURE;
    }
    endOnSignals();

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TwinBreak"));
    QApplication::setApplicationVersion(QString::fromUtf8(twinbreak::Version));
    // Lets the desktop match the window to the installed entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral("io.github.twinbreak.TwinBreak"));
    art::registerFontSubstitutes();

    QtPlatform platform([] {
        std::fflush(nullptr);
        std::_Exit(0);
    });
    Form1 form(platform);
    BoardWindow window(form, platform);
    platform.attach(&window, [&window](const PushButton& button) { window.focusButton(button); });
    BeatClock clock([&window] { window.beat(); });

    window.show();
    clock.start();
    QApplication::exec();
    return 0;
}
