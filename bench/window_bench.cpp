// The cost of the window layer: a sync and the repaint it asks for, drawn offscreen.

#include "bench_platform.h"
#include "window/board_window.h"
#include "window/scene_art.h"

#include <QApplication>
#include <QEvent>
#include <QRegion>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int BeatsPerRun = 16; // the ball breaks its first brick on beat 28 of the launch

// Counts the paint events of a widget and its children, to check that a repaint really ran.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

double seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// What a shown window does with the repaint that a sync asked for when its update request
// comes, sent at once instead of on a later turn of the event loop.
void repaintNow(QWidget& window) {
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&window, &request);
}

// Without the pictures the board draws plain fills, which would flatter the repaint.
bool picturesLoaded() {
    const art::Pictures pictures(QSize(1, 1));
    return !pictures.background().isNull();
}

struct Board {
    BenchPlatform platform;
    Form1 form{platform};
    BoardWindow window{form, platform};

    Board() {
        window.show();
        // The offscreen platform exposes the window through the event loop; until then
        // nothing paints.
        QApplication::processEvents();
        repaintNow(window);
    }
};

Form1 inPlay(Board& board) {
    Form1 launched = board.form;
    launchBall(launched);
    return launched;
}

int area(const QRegion& region) {
    int pixels = 0;
    for (const QRect& rect : region) {
        pixels += rect.width() * rect.height();
    }
    return pixels;
}

void BM_SyncNothingChanged(benchmark::State& state) {
    Board board;
    board.form = inPlay(board);
    board.window.sync();
    repaintNow(board.window);
    for (auto _ : state) {
        board.window.sync();
    }
    if (!board.window.lastRepaint().isEmpty()) {
        state.SkipWithError("a sync with nothing changed asked for a repaint");
    }
}
BENCHMARK(BM_SyncNothingChanged);

// The same with a listener of the game's events on, as sound or speech is: each sync reads the
// board's events once more. The difference from the one above is what a listener costs the window.
void BM_SyncNothingChangedHeard(benchmark::State& state) {
    struct Deaf : EventListener {
        std::size_t times = 0;
        void heard(const events::EventList& /*events*/, const Form1& /*board*/) override { ++times; }
    };
    Board board;
    board.form = inPlay(board);
    board.window.sync();
    repaintNow(board.window);
    Deaf deaf;
    board.window.eventFeed().add(deaf);
    for (auto _ : state) {
        board.window.sync();
    }
    board.window.eventFeed().remove(deaf);
    if (deaf.times == 0) {
        state.SkipWithError("the listener heard nothing");
    }
}
BENCHMARK(BM_SyncNothingChangedHeard);

// The sync and repaint after one beat in play: the ball moves, and only what it left and
// where it is now are painted again.
void BM_SyncRepaintBeat(benchmark::State& state) {
    if (!picturesLoaded()) {
        state.SkipWithError("the game's pictures are not compiled in");
        return;
    }
    Board board;
    const Form1 launched = inPlay(board);
    PaintCounter counter;
    board.window.clientArea()->installEventFilter(&counter);
    int beat = BeatsPerRun;
    std::int64_t pixels = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (beat == BeatsPerRun) {
            board.form = launched;
            board.window.sync();
            repaintNow(board.window);
            beat = 0;
        }
        board.form.Beat();
        ++beat;
        const int before = counter.paints;
        const auto start = std::chrono::steady_clock::now();
        board.window.sync();
        repaintNow(board.window);
        state.SetIterationTime(seconds(start));
        pixels += area(board.window.lastRepaint());
        frames += counter.paints > before ? 1 : 0;
    }
    if (frames != state.iterations()) {
        state.SkipWithError("a beat in play did not repaint");
    }
    state.counters["repaint_px"] =
        benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SyncRepaintBeat)->UseManualTime();

// A sync that changes nearly everything, from the difficulty panel to a ball in play and
// back, and a repaint of the whole window.
void BM_SyncRepaintWhole(benchmark::State& state) {
    if (!picturesLoaded()) {
        state.SkipWithError("the game's pictures are not compiled in");
        return;
    }
    Board board;
    const Form1 panel = board.form;
    const Form1 launched = inPlay(board);
    PaintCounter counter;
    board.window.clientArea()->installEventFilter(&counter);
    bool playing = false;
    for (auto _ : state) {
        playing = !playing;
        board.form = playing ? launched : panel;
        const int before = counter.paints;
        const auto start = std::chrono::steady_clock::now();
        board.window.sync();
        board.window.update();
        repaintNow(board.window);
        state.SetIterationTime(seconds(start));
        if (counter.paints == before) {
            state.SkipWithError("the whole window was not repainted");
            break;
        }
    }
}
BENCHMARK(BM_SyncRepaintWhole)->UseManualTime();

// Ways to a phase in which nothing on the board moves; each says whether it got there.
bool atDifficultyPanel(Form1& form) {
    return form.Difficult_fm.Visible;
}

void inFlight(Form1& form) {
    launchBall(form);
    for (int beat = 0; beat < 4; ++beat) {
        form.Beat();
    }
}

bool paused(Form1& form) {
    inFlight(form);
    form.Form_KeyDown(keys::KeySpace, 0);
    form.Form_KeyUp(keys::KeySpace, 0);
    return form.Label7.Visible;
}

// The next ball tick finds the ball beyond the bottom of the field.
void loseTheBall(Form1& form) {
    form.Ball_Y = form.GScreen.Top + form.GScreen.Height + 1000;
    form.Beat();
}

bool ballAtRest(Form1& form) {
    inFlight(form);
    const auto lives = form.Lives;
    loseTheBall(form);
    return form.Lives + 1 == lives && !form.Timer2.Enabled;
}

// A missed prize falls on below the field for ever: the scene changes on every beat, the
// screen does not.
bool ballAtRestPrizeFallingUnseen(Form1& form) {
    if (!ballAtRest(form)) {
        return false;
    }
    form.ImgPrize[0].Visible = true;
    form.ImgPrize[0].Top = form.GScreen.Top + form.GScreen.Height + 2000;
    return true;
}

bool gameOver(Form1& form) {
    inFlight(form);
    form.Lives = 1;
    loseTheBall(form);
    return form.G_over_fm.Visible;
}

bool levelComplete(Form1& form) {
    inFlight(form);
    for (Image& prize : form.ImgPrize) {
        prize.Top = -10000; // under no brick, so none falls behind the panel
    }
    for (PushButton& brick : form.Obj) {
        brick.Visible = false;
    }
    form.Beat();
    return form.Complete_fm.Visible;
}

// One beat and its sync where nothing on the board moves: the beats still run, and no repaint
// is asked for. This is the work of each of the 64 wake-ups a second at a panel.
void BM_BeatWhileStill(benchmark::State& state, bool (*reach)(Form1&)) {
    Board board;
    if (!reach(board.form)) {
        state.SkipWithError("the phase was not reached");
        return;
    }
    board.window.sync();
    board.window.beat(); // the phase's own first tick may still change the scene
    repaintNow(board.window);
    bool repainted = false;
    for (auto _ : state) {
        board.window.beat();
        repainted = repainted || !board.window.lastRepaint().isEmpty();
    }
    if (repainted) {
        state.SkipWithError("a beat asked for a repaint");
    }
}
BENCHMARK_CAPTURE(BM_BeatWhileStill, difficulty_panel, atDifficultyPanel);
BENCHMARK_CAPTURE(BM_BeatWhileStill, pause, paused);
BENCHMARK_CAPTURE(BM_BeatWhileStill, ball_at_rest, ballAtRest);
BENCHMARK_CAPTURE(BM_BeatWhileStill, ball_at_rest_prize_falling_unseen, ballAtRestPrizeFallingUnseen);
BENCHMARK_CAPTURE(BM_BeatWhileStill, game_over, gameOver);
BENCHMARK_CAPTURE(BM_BeatWhileStill, level_complete, levelComplete);

} // namespace

int main(int argc, char** argv) {
    // Set before QApplication reads it: the benchmark needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    art::registerFontSubstitutes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
