#include "window/game_main.h"

#include "board/form1.h"
#include "window/app_info.h"
#include "window/audio_output.h"
#include "window/beat_clock.h"
#include "window/board_window.h"
#include "window/command_line.h"
#include "window/display_check.h"
#include "window/first_frame_stamp.h"
#include "window/game_sound.h"
#include "window/plain_style.h"
#include "window/qt_platform.h"
#include "window/scene_art.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QThreadPool>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <malloc.h>
#include <optional>
#include <variant>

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

bool wanted(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

} // namespace

int runGame(int argc, char* argv[], const BeatHook& beforeEachBeat) {
    // --help and --version answer without a display.
    const std::variant<cli::Settings, int> command = cli::handle(argc, argv, twinbreak::Version);
    if (const int* done = std::get_if<int>(&command)) {
        return *done;
    }
    const cli::Settings settings = std::get<cli::Settings>(command);
    endOnSignals();
    // Before any thread starts: it sets the environment the sound server's client library reads.
    audio::nameStream("TwinBreak", twinbreak::AppId);
    // The font worker, the picture decoder and Qt's X event reader would each get a malloc arena
    // of their own; their few allocations go as well to the main one.
    mallopt(M_ARENA_MAX, 1);
    // Frames go to the X server in the request itself rather than through shared memory: for
    // regions the size of ours it costs the game and the server less, and shared memory makes Qt
    // wait for a round trip on every frame that overlaps the last. A player's own setting stands.
    setenv("QT_XCB_NO_MITSHM", "1", 0);

    std::optional<display::PlatformGuard> platformGuard(std::in_place,
                                                        [](const char* name) { return std::getenv(name); });
    QApplication app(argc, argv);
    platformGuard.reset();
    QApplication::setApplicationName(QStringLiteral("TwinBreak"));
    QApplication::setApplicationVersion(QString::fromUtf8(twinbreak::Version));
    // Lets the desktop match the window to the installed entry and its icon.
    QApplication::setDesktopFileName(QString::fromUtf8(twinbreak::AppId));
    art::registerFontSubstitutes();
    QApplication::setStyle(new PlainStyle); // the application owns it
    // Qt's raster engine hands each tall blit, such as the background of the first frame, to the
    // global thread pool in slices; a worker a core, each with a stack and a malloc arena of its
    // own, is far more than copying a frame of this size needs.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    // Fontconfig's set-up and Qt's list of the installed fonts take milliseconds on first use: a
    // worker makes them while the window is being built, and its first font waits for them.
    std::future<QStringList> fontList =
        std::async(std::launch::async, [] { return QFontDatabase::families(); });

    QtPlatform platform([] {
        std::fflush(nullptr);
        std::_Exit(0);
    });
    Form1 form(platform);
    BoardWindow window(form, platform);
    fontList.wait();
    platform.attach(
        &window, [&window](const PushButton& button) { window.focusButton(button); },
        [&window] { window.sync(); });
    // Muted, Sound starts unchecked and the device stays closed until it is checked.
    window.options().sound().setChecked(!settings.mute);
    GameSound sound(window.eventFeed(), !settings.mute);
    sound.follow(window.options());
    if (wanted("TWINBREAK_SOUND_LOG")) {
        sound.logTo(std::getenv("TWINBREAK_SOUND_LOG"));
    }
    BeatClock clock([&] {
        if (beforeEachBeat) {
            beforeEachBeat(form);
        }
        window.beat();
    });
    if (wanted("TWINBREAK_BEAT_LOG")) {
        clock.logTo(std::getenv("TWINBREAK_BEAT_LOG"));
    }
    std::optional<FirstFrameStamp> firstFrame;
    if (wanted("TWINBREAK_BENCH_FIRST_FRAME")) {
        firstFrame.emplace(*window.clientArea());
    }

    // No timer runs, or the board is still: no beat comes, and the program sleeps through a pause,
    // a game over, the difficulty panel and a ball at rest.
    window.onBeatsWanted([&clock](bool wanted) { wanted ? clock.resume() : clock.stop(); });
    // A hook may change the board before any beat: it sees every one.
    window.restWhenStill(!beforeEachBeat);
    const auto catchUp = [&] {
        const std::optional<std::chrono::steady_clock::time_point> due = clock.takeOwed();
        if (!due) {
            return;
        }
        // The beat runs on the wall clock's time of its due time.
        const auto late = std::chrono::steady_clock::now() - *due;
        platform.pinClock(std::chrono::system_clock::now() -
                          std::chrono::duration_cast<std::chrono::system_clock::duration>(late));
        window.beat();
        platform.pinClock(std::nullopt);
    };
    window.onCatchUp(catchUp);
    window.onRest([&clock] { clock.owe(); });
    // The beats behind a box may have rested; the handler that opened it goes on after them.
    platform.onBoxClosed([&window] { window.beforeInput(); });
    window.show();
    clock.start();
    if (!window.wantsBeats()) {
        clock.stop();
    }
    QApplication::exec();
    return 0;
}
