// One frame of the game scene at rest, headless: the engine's passes plus every controller
// the scene has today (also with the menu open); and one frame of the tower view with a hundred gold pieces
// flying.

#include "bench_game_scene.hpp"
#include "bench_layouts.hpp"
#include "bench_support.hpp"
#include "economy/balance_controller.hpp"
#include "engine/scene.hpp"
#include "engine/scene_manager.hpp"
#include "engine/widgets.hpp"
#include "faces/cut_scene_controller_face.hpp"
#include "faces/scene_names.hpp"
#include "faces/tab_main_ui_face.hpp"
#include "platform/log.hpp"
#include "platform/settings.hpp"
#include "scene/scenes.hpp"
#include "tower/hoardspire_controller.hpp"

#include <array>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using hs::bench::GameSceneBench;

void BM_GameSceneFrameAtRest(benchmark::State& state) {
    GameSceneBench bench;
    if (!bench.ready(state))
        return;
    for (auto _ : state) {
        bench.frame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GameSceneFrameAtRest);

// A tab switch each frame, round the six tabs: the sprites swapped, the holders shown and
// hidden, the views and cameras switched whenever the tower's tab comes or goes.
void BM_GameSceneFrameWithTabSwitch(benchmark::State& state) {
    GameSceneBench bench;
    if (!bench.ready(state))
        return;
    hs::engine::Scene& scene = bench.scene();
    std::array<hs::engine::Button*, hs::TabMainUIFace::TAB_COUNT> tabs{};
    for (int i = 0; i < hs::TabMainUIFace::TAB_COUNT; ++i)
        tabs[static_cast<std::size_t>(i)] = &scene.require<hs::engine::Button>(hs::names::tabButtonName(i));
    std::size_t next = 0;
    for (auto _ : state) {
        tabs[next]->click();
        next = (next + 1) % tabs.size();
        bench.frame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GameSceneFrameWithTabSwitch);

// The same with the menu open: its toggles look at their flags every frame and write only
// what changed, so the frame allocates nothing and stays close to the one at rest.
void BM_GameSceneFrameMenuOpen(benchmark::State& state) {
    GameSceneBench bench;
    if (!bench.ready(state))
        return;
    bench.scene().console().call("ListMenu.OnClickMenu", {});
    bench.frame();
    for (auto _ : state) {
        bench.frame();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GameSceneFrameMenuOpen);

// The tower view with every piece of a full pool in flight: two splashes of fifty. Pieces
// land and fly to the purse within seconds, so a new pair of splashes (not timed) replaces
// them as soon as the first one has paid.
void BM_TowerFrameHundredGoldPieces(benchmark::State& state) {
    GameSceneBench bench;
    if (!bench.ready(state))
        return;
    {
        hs::engine::Scene& scene = bench.scene();
        auto& tower = scene.require<hs::HoardspireController>(hs::names::kHoardspire);
        scene.require<hs::BalanceController>(hs::names::kBalance).m_eViewMode = hs::VIEW_TOWER;
        const auto splash = [&tower] {
            tower.ResetGame();
            tower.SplashGold(5000);
            tower.SplashGold(5000);
        };
        splash();
        for (auto _ : state) {
            if (tower.m_DropGoldPool->idleCount() != 0) {
                state.PauseTiming();
                splash();
                state.ResumeTiming();
            }
            bench.frame();
            benchmark::ClobberMemory();
        }
    }
}
BENCHMARK(BM_TowerFrameHundredGoldPieces);

} // namespace

BENCHMARK_MAIN();
