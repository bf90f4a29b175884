#pragma once
// The game scene on headless services with a quiet log, past its start-up frames, as the
// game-scene benchmarks measure it.

#include "backends/desktop/file_text_assets.hpp"
#include "bench_layouts.hpp"
#include "bench_support.hpp"
#include "engine/scene_manager.hpp"
#include "faces/cut_scene_controller_face.hpp"
#include "faces/scene_names.hpp"
#include "scene/scenes.hpp"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace hs::bench {

class GameSceneBench {
public:
    struct Options {
        // Frames run before the benchmark starts.
        int warmUpFrames = 120;
        // Page through the opening a new game starts with (the battle waits for its end).
        bool closeStory = true;
        // Read the built asset folder whole (layouts, tables, texts and its settings) instead
        // of the layouts alone with the bench's own keys.
        bool shippedAssets = false;
    };

    GameSceneBench() : GameSceneBench(Options{}) {}
    explicit GameSceneBench(Options options) : m_previous(platform::log::setSink(&m_quiet)), m_headless(7) {
        engine::Services services = m_headless.services();
        if (options.shippedAssets) {
            const char* dir = std::getenv("HS_ASSETS_DIR");
            const auto root =
                desktop::findAssetsRoot("", dir ? std::optional<std::string>(dir) : std::nullopt);
            if (!root) {
                std::cerr << "no asset folder (build hs_assets or set HS_ASSETS_DIR)\n";
                return;
            }
            m_files = std::make_unique<desktop::FileTextAssets>(*root);
            const auto settings = m_files->load("settings.ini");
            if (!settings)
                return;
            m_headless.settings = platform::Settings::parse(*settings, "settings.ini");
            services = m_headless.services();
            services.assets = m_files.get();
        } else {
            m_headless.settings = benchSettings();
            if (!addGameLayouts(m_headless.assets))
                return;
            services = m_headless.services();
        }
        m_manager = std::make_unique<engine::SceneManager>(services);
        registerScenes(*m_manager, {});
        m_manager->loadNow(GAME_SCENE);
        if (options.closeStory) {
            // Closing the opening opens the first tutorial page.
            auto& story = scene().require<CutSceneControllerFace>(names::kCutScene);
            for (int i = 0; i < 3 && story.CheckWindow(); ++i)
                story.CloseAllWindow();
        }
        for (int i = 0; i < options.warmUpFrames; ++i)
            frame();
        m_ready = true;
    }
    ~GameSceneBench() {
        m_manager.reset();
        platform::log::setSink(m_previous);
    }
    GameSceneBench(const GameSceneBench&) = delete;
    GameSceneBench& operator=(const GameSceneBench&) = delete;

    // False (with the benchmark skipped) when the scene could not be built.
    bool ready(benchmark::State& state) const {
        if (!m_ready)
            state.SkipWithError("no game scene (layouts or assets missing)");
        return m_ready;
    }
    bool built() const { return m_ready; }
    void frame() { m_manager->Frame(1.0f / 60.0f); }
    engine::Scene& scene() { return *m_manager->currentScene(); }

private:
    QuietLog m_quiet;
    platform::LogSink* m_previous;
    engine::HeadlessServices m_headless;
    std::unique_ptr<desktop::FileTextAssets> m_files;
    std::unique_ptr<engine::SceneManager> m_manager;
    bool m_ready = false;
};

} // namespace hs::bench
