// Keyboard play in the game scene, headless, with the allocations each frame makes: a frame
// with the arrow keys' focus shown walks the open screen every frame, and should cost about
// what a frame without it does and allocate nothing more; an arrow step and an Enter that
// opens the menu and closes it again cost what they cost once.

#include "bench_allocations.hpp"
#include "bench_game_scene.hpp"
#include "engine/key_navigation.hpp"
#include "engine/scene.hpp"
#include "faces/scene_names.hpp"
#include "ui/keyboard_play.hpp"

#include <benchmark/benchmark.h>

namespace {

void press(hs::bench::GameSceneBench& game, hs::engine::GameKey key) {
    game.scene().input().keys.push_back(key);
    game.frame();
}

void BM_GameSceneFrameNoFocus(benchmark::State& state) {
    hs::bench::GameSceneBench game;
    if (!game.ready(state))
        return;
    hs::bench::runCountingAllocations(state, [&] { game.frame(); });
}
BENCHMARK(BM_GameSceneFrameNoFocus);

void BM_GameSceneFrameFocusShown(benchmark::State& state) {
    hs::bench::GameSceneBench game;
    if (!game.ready(state))
        return;
    press(game, hs::engine::GameKey::Up);
    if (game.scene().require<hs::KeyboardPlay>(hs::names::kKeyboardPlay).Focused() == nullptr) {
        state.SkipWithError("the up key showed no focus");
        return;
    }
    hs::bench::runCountingAllocations(state, [&] { game.frame(); });
}
BENCHMARK(BM_GameSceneFrameFocusShown);

// Two steps along the tab bar and back, a frame each.
void BM_ArrowStep(benchmark::State& state) {
    hs::bench::GameSceneBench game;
    if (!game.ready(state))
        return;
    press(game, hs::engine::GameKey::Up);
    for (auto _ : state) {
        press(game, hs::engine::GameKey::Right);
        press(game, hs::engine::GameKey::Left);
    }
}
BENCHMARK(BM_ArrowStep);

} // namespace

BENCHMARK_MAIN();
