// The balance simulator's throughput: one seed of a scripted player over a span of game time
// (the whole scene at 60 frames a game second, as hoardspire-sim plays it), in game seconds per
// wall second. The greedy player buys as the game goes; the casual one is away most of the
// time, so its figure shows what the time away costs.

#include "backends/desktop/file_text_assets.hpp"
#include "sim_run.hpp"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using namespace hs;

std::filesystem::path assetsRoot() {
    const char* env = std::getenv("HS_ASSETS_DIR");
    const auto root = desktop::findAssetsRoot("", env ? std::optional<std::string>(env) : std::nullopt);
    if (!root) {
        std::fprintf(stderr, "bench_sim: no asset folder (build hs_assets or set HS_ASSETS_DIR)\n");
        std::exit(1);
    }
    return *root;
}

// fps 0 is the game's own rate (60, 30 under the screen saver); 60 pins every frame at 60.
void runPolicy(benchmark::State& state, sim::Policy policy, int fps = 0) {
    sim::RunConfig c;
    c.policy = policy;
    c.fps = fps;
    c.seconds = static_cast<double>(state.range(0));
    c.seed = 1;
    c.assetsRoot = assetsRoot();
    double wall = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const sim::RunResult r = sim::playRun(c);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(r.csv.data());
    }
    state.counters["game_s_per_wall_s"] =
        benchmark::Counter(c.seconds * static_cast<double>(state.iterations()) / wall);
}

void BM_SimGreedy(benchmark::State& state) {
    runPolicy(state, sim::Policy::Greedy);
}
// Every frame at 60 a second, as the runs were paced before they followed the game's rate.
void BM_SimGreedyAt60(benchmark::State& state) {
    runPolicy(state, sim::Policy::Greedy, 60);
}
void BM_SimCasual(benchmark::State& state) {
    runPolicy(state, sim::Policy::Casual);
}

} // namespace

// Two game hours: the start-up (about a tenth of a wall second) is a small part of it.
BENCHMARK(BM_SimGreedy)->Arg(7200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SimGreedyAt60)->Arg(7200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SimCasual)->Arg(86400)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
