// The cost of reading the game's events, which sound and speech pay after every beat and handler
// while they are on: at a still panel, where nothing changes, and in play.

#include "bench_platform.h"
#include "events/game_events.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

// The difficulty panel after start-up: the ball and paddle tick and the prize tick run, and
// nothing changes.
void BM_ReadStillPanel(benchmark::State& state) {
    BenchPlatform platform;
    Form1 form{platform};
    form.Form_Load();
    form.Beat();
    events::Reader reader(form);
    for (auto _ : state) {
        const events::EventList list = reader.read(form);
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_ReadStillPanel);

// The boards after each of the first beats from a launch, made before the timing: a run reads
// them in turn, so it reads a ball in flight before a full wall, its bounces and its first
// broken bricks, as a listener does in play.
constexpr std::size_t BeatsPerRun = 64;

void BM_ReadInPlay(benchmark::State& state) {
    BenchPlatform platform;
    Form1 form{platform};
    form.Form_Load();
    launchBall(form);
    std::vector<Form1> boards{form};
    for (std::size_t beat = 1; beat <= BeatsPerRun; ++beat) {
        form.Beat();
        boards.push_back(form);
    }
    events::Reader reader(boards[0]);
    std::size_t named = 0;
    for (auto _ : state) {
        reader.reset(boards[0]);
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t beat = 1; beat <= BeatsPerRun; ++beat) {
            const events::EventList list = reader.read(boards[beat]);
            named += list.size();
            benchmark::DoNotOptimize(list);
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (named == 0) {
        state.SkipWithError("the run named nothing: it does not read play");
        return;
    }
    state.counters["per_read"] = benchmark::Counter(
        BeatsPerRun, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["named_per_run"] = static_cast<double>(named) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReadInPlay)->UseManualTime();

} // namespace

BENCHMARK_MAIN();
