// One frame of the game scene at rest, headless: the engine's passes plus every controller
// the scene has today (also with the menu open); and one frame of the tower view with a hundred gold pieces
// flying.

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

using hs::bench::QuietLog;

using hs::bench::benchSettings;

// The game scene loaded on headless services with quiet logs, past its start-up frames, so
// that what a benchmark measures is the steady frame.
class GameSceneBench {
public:
    GameSceneBench() : m_previous(hs::platform::log::setSink(&m_quiet)), m_headless(7) {
        m_headless.settings = benchSettings();
        m_ready = hs::bench::addGameLayouts(m_headless.assets);
        if (!m_ready)
            return;
        m_manager = std::make_unique<hs::engine::SceneManager>(m_headless.services());
        hs::registerScenes(*m_manager, {});
        m_manager->loadNow(hs::GAME_SCENE);
        // A new game opens with the story, and the battle waits for its end: a player pages
        // through it first. Closing the opening opens the first tutorial page.
        auto& story = scene().require<hs::CutSceneControllerFace>(hs::names::kCutScene);
        for (int i = 0; i < 3 && story.CheckWindow(); ++i)
            story.CloseAllWindow();
        for (int i = 0; i < 120; ++i)
            frame();
    }
    ~GameSceneBench() {
        m_manager.reset();
        hs::platform::log::setSink(m_previous);
    }
    GameSceneBench(const GameSceneBench&) = delete;
    GameSceneBench& operator=(const GameSceneBench&) = delete;

    // False (with the benchmark skipped) when the layouts could not be read.
    bool ready(benchmark::State& state) const {
        if (!m_ready)
            state.SkipWithError("no layouts");
        return m_ready;
    }
    void frame() { m_manager->Frame(1.0f / 60.0f); }
    hs::engine::Scene& scene() { return *m_manager->currentScene(); }

private:
    QuietLog m_quiet;
    hs::platform::LogSink* m_previous;
    hs::engine::HeadlessServices m_headless;
    std::unique_ptr<hs::engine::SceneManager> m_manager;
    bool m_ready = false;
};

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
