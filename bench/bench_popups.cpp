// A frame of the game scene with and without a popup open, headless, with the allocations
// each frame makes: an open popup adds no work and no allocation to the frames after it
// opened (the two counters agree), and opening and closing one costs what it costs once.

#include "bench_allocations.hpp"
#include "bench_game_scene.hpp"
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

// The game scene with the popups' controller at hand. The opening stays up, as on the first
// start; popups open over it.
class GameScene : public hs::bench::GameSceneBench {
public:
    GameScene() : GameSceneBench(Options{.closeStory = false}) {}
    hs::PopupController& popups() { return scene().require<hs::PopupController>(hs::names::kPopup); }
};

void BM_GameSceneFrameNoPopup(benchmark::State& state) {
    GameScene game;
    if (!game.ready(state))
        return;
    hs::bench::runCountingAllocations(state, [&] { game.frame(); });
}
BENCHMARK(BM_GameSceneFrameNoPopup);

void BM_GameSceneFramePopupOpen(benchmark::State& state) {
    GameScene game;
    if (!game.ready(state))
        return;
    game.popups().ShowPopup(hs::GAME_RESET, 0, {});
    game.frame();
    hs::bench::runCountingAllocations(state, [&] { game.frame(); });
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
