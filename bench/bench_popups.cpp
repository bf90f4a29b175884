// A frame of the game scene with and without a popup open, headless, with the allocations
// each frame makes: an open popup adds no work and no allocation to the frames after it
// opened (the two counters agree), and opening and closing one costs what it costs once.

#include "bench_allocations.hpp"
#include "bench_layouts.hpp"
#include "bench_support.hpp"
#include "engine/scene.hpp"
#include "engine/scene_manager.hpp"
#include "faces/scene_names.hpp"
#include "platform/log.hpp"
#include "platform/settings.hpp"
#include "scene/scenes.hpp"
#include "ui/popup_controller.hpp"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

using hs::bench::QuietLog;

using hs::bench::benchSettings;

// The game scene on headless services, past its start-up frames.
class GameScene {
public:
    GameScene() : m_previous(hs::platform::log::setSink(&m_quiet)), m_headless(7) {
        m_headless.settings = benchSettings();
        m_ready = hs::bench::addGameLayouts(m_headless.assets);
        if (!m_ready)
            return;
        m_manager = std::make_unique<hs::engine::SceneManager>(m_headless.services());
        hs::registerScenes(*m_manager, {});
        m_manager->loadNow(hs::GAME_SCENE);
        for (int i = 0; i < 120; ++i)
            frame();
    }
    ~GameScene() {
        m_manager.reset();
        hs::platform::log::setSink(m_previous);
    }
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    bool ready(benchmark::State& state) const {
        if (!m_ready)
            state.SkipWithError("no layouts");
        return m_ready;
    }
    void frame() { m_manager->Frame(1.0f / 60.0f); }
    hs::PopupController& popups() {
        return m_manager->currentScene()->require<hs::PopupController>(hs::names::kPopup);
    }

private:
    QuietLog m_quiet;
    hs::platform::LogSink* m_previous;
    hs::engine::HeadlessServices m_headless;
    std::unique_ptr<hs::engine::SceneManager> m_manager;
    bool m_ready = false;
};

void framesCountingAllocations(benchmark::State& state, GameScene& game) {
    const std::size_t before = hs::bench::allocationCount();
    for (auto _ : state) {
        game.frame();
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(hs::bench::allocationCount() - before), benchmark::Counter::kAvgIterations);
}

void BM_GameSceneFrameNoPopup(benchmark::State& state) {
    GameScene game;
    if (!game.ready(state))
        return;
    framesCountingAllocations(state, game);
}
BENCHMARK(BM_GameSceneFrameNoPopup);

void BM_GameSceneFramePopupOpen(benchmark::State& state) {
    GameScene game;
    if (!game.ready(state))
        return;
    game.popups().ShowPopup(hs::GAME_RESET, 0, {});
    game.frame();
    framesCountingAllocations(state, game);
}
BENCHMARK(BM_GameSceneFramePopupOpen);

// Opening a notice and closing it again, between frames.
void BM_PopupOpenAndClose(benchmark::State& state) {
    GameScene game;
    if (!game.ready(state))
        return;
    hs::PopupController& popups = game.popups();
    const std::string message = "Your game was saved to the cloud!";
    for (auto _ : state) {
        popups.ShowPopup(hs::GENERIC_NOTICE, 0, message);
        popups.ClosePopup(false);
    }
}
BENCHMARK(BM_PopupOpenAndClose);

} // namespace

BENCHMARK_MAIN();
