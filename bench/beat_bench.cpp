// The cost of one beat of a board in play: the ball in flight and all 53 bricks shown.

#include "bench_platform.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

// Launched with the bench platform's draws, the ball breaks its first brick on beat 28, so a
// run of 16 beats from the launch always sees the full wall.
constexpr int BeatsPerRun = 16;

// A run that lost the ball or broke a brick would time a different board.
bool staysInFlight(Form1 form) {
    for (int beat = 0; beat < BeatsPerRun; ++beat) {
        form.Beat();
    }
    const bool wallStands =
        std::all_of(form.Obj.begin(), form.Obj.end(), [](const PushButton& brick) { return brick.Visible; });
    return wallStands && form.Timer2.Enabled && form.Ball_Step[0] != 0;
}

void BM_BeatInPlay(benchmark::State& state) {
    BenchPlatform platform;
    Form1 launched{platform};
    launched.Form_Load();
    launchBall(launched);
    if (!staysInFlight(launched)) {
        state.SkipWithError("the ball does not stay in flight before a full wall for a whole run");
        return;
    }
    Form1 form = launched;
    for (auto _ : state) {
        // The copy restores the launch outside the timed part; Google Benchmark's own pause
        // would cost more than the beats it brackets.
        form = launched;
        const auto start = std::chrono::steady_clock::now();
        for (int beat = 0; beat < BeatsPerRun; ++beat) {
            form.Beat();
            benchmark::DoNotOptimize(form);
        }
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    }
    state.counters["per_beat"] = benchmark::Counter(
        BeatsPerRun, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * BeatsPerRun);
}
BENCHMARK(BM_BeatInPlay)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
