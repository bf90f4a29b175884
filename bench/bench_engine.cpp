// One frame of the game scene at rest, headless: the engine's passes plus every controller
// the scene has today.

#include "bench_layouts.hpp"
#include "engine/scene_manager.hpp"
#include "platform/log.hpp"
#include "platform/settings.hpp"
#include "scene/scenes.hpp"

#include <benchmark/benchmark.h>

namespace {

class QuietLog : public hs::platform::LogSink {
public:
    void write(hs::platform::LogLevel, std::string_view) override {}
};

void BM_GameSceneFrameAtRest(benchmark::State& state) {
    QuietLog quiet;
    hs::platform::LogSink* previous = hs::platform::log::setSink(&quiet);
    {
        hs::engine::HeadlessServices headless(7);
        // Keys of the bench's own: the scene refuses to start without them.
        headless.settings = hs::platform::Settings::parse("script.key = 0123456789abcdefABCDEF0123456789\n"
                                                          "store.key.1 = aaaaaaaa\nstore.key.2 = bbbbbbbb\n"
                                                          "store.key.3 = cccccccc\nstore.key.4 = dddddddd\n"
                                                          "store.key.5 = eeeeeeee\n",
                                                          "bench settings");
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

} // namespace

BENCHMARK_MAIN();
