// One frame of the game scene at rest, headless: the engine's passes plus every controller
// the scene has today; and one frame of the tower view with a hundred gold pieces flying.

#include "bench_layouts.hpp"
#include "economy/balance_controller.hpp"
#include "engine/scene.hpp"
#include "engine/scene_manager.hpp"
#include "faces/scene_names.hpp"
#include "platform/log.hpp"
#include "platform/settings.hpp"
#include "scene/scenes.hpp"
#include "tower/hoardspire_controller.hpp"

#include <benchmark/benchmark.h>

namespace {

class QuietLog : public hs::platform::LogSink {
public:
    void write(hs::platform::LogLevel, std::string_view) override {}
};

// Keys of the bench's own: the scene refuses to start without them.
hs::platform::Settings benchSettings() {
    return hs::platform::Settings::parse("script.key = 0123456789abcdefABCDEF0123456789\n"
                                         "store.key.1 = aaaaaaaa\nstore.key.2 = bbbbbbbb\n"
                                         "store.key.3 = cccccccc\nstore.key.4 = dddddddd\n"
                                         "store.key.5 = eeeeeeee\n",
                                         "bench settings");
}

void BM_GameSceneFrameAtRest(benchmark::State& state) {
    QuietLog quiet;
    hs::platform::LogSink* previous = hs::platform::log::setSink(&quiet);
    {
        hs::engine::HeadlessServices headless(7);
        headless.settings = benchSettings();
        if (!hs::bench::addGameLayouts(headless.assets)) {
            state.SkipWithError("no layouts");
            hs::platform::log::setSink(previous);
            return;
        }
        hs::engine::SceneManager manager(headless.services());
        hs::registerScenes(manager, {});
        manager.loadNow(hs::GAME_SCENE);
        // Past the start-up work, so that what is measured is the steady frame.
        for (int i = 0; i < 120; ++i)
            manager.Frame(1.0f / 60.0f);
        for (auto _ : state) {
            manager.Frame(1.0f / 60.0f);
            benchmark::ClobberMemory();
        }
    }
    hs::platform::log::setSink(previous);
}
BENCHMARK(BM_GameSceneFrameAtRest);

// The tower view with every piece of a full pool in flight: two splashes of fifty. Pieces
// land and fly to the purse within seconds, so a new pair of splashes (not timed) replaces
// them as soon as the first one has paid.
void BM_TowerFrameHundredGoldPieces(benchmark::State& state) {
    QuietLog quiet;
    hs::platform::LogSink* previous = hs::platform::log::setSink(&quiet);
    {
        hs::engine::HeadlessServices headless(7);
        headless.settings = benchSettings();
        if (!hs::bench::addGameLayouts(headless.assets)) {
            state.SkipWithError("no layouts");
            hs::platform::log::setSink(previous);
            return;
        }
        hs::engine::SceneManager manager(headless.services());
        hs::registerScenes(manager, {});
        manager.loadNow(hs::GAME_SCENE);
        for (int i = 0; i < 120; ++i)
            manager.Frame(1.0f / 60.0f);
        hs::engine::Scene& scene = *manager.currentScene();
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
            manager.Frame(1.0f / 60.0f);
            benchmark::ClobberMemory();
        }
    }
    hs::platform::log::setSink(previous);
}
BENCHMARK(BM_TowerFrameHundredGoldPieces);

} // namespace

BENCHMARK_MAIN();
