// How long the SDL backend takes to draw the game scene offscreen (software renderer,
// 1080 x 1920): a steady frame with the art and text already rasterized, and a cold picture
// that also rasterizes every SVG and opens the fonts, as the console's screenshot does. And
// the title picture of the first frame in a 648 x 1152 window, rasterized or read back from
// the cache folder.

#include "backends/desktop/file_text_assets.hpp"
#include "backends/sdl/art_cache.hpp"
#include "backends/sdl/offscreen.hpp"
#include "backends/sdl/scene_renderer.hpp"
#include "backends/sdl/text_renderer.hpp"
#include "engine/scene.hpp"
#include "engine/scene_manager.hpp"
#include "faces/cut_scene_controller_face.hpp"
#include "faces/scene_names.hpp"
#include "platform/log.hpp"
#include "scene/scenes.hpp"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

class QuietLog : public hs::platform::LogSink {
public:
    void write(hs::platform::LogLevel, std::string_view) override {}
};

// The game scene after some seconds of play, built once per moment.
struct GameScene {
    explicit GameScene(int frames) {
        const char* dir = std::getenv("HS_ASSETS_DIR");
        auto root = hs::desktop::findAssetsRoot("", dir ? std::optional<std::string>(dir) : std::nullopt);
        if (!root)
            return;
        artRoot = *root / "art";
        assets = std::make_unique<hs::desktop::FileTextAssets>(*root);
        if (auto text = assets->load("settings.ini"))
            settings = hs::platform::Settings::parse(*text, "settings.ini");
        hs::engine::Services s = headless.services();
        s.assets = assets.get();
        s.settings = &settings;
        manager = std::make_unique<hs::engine::SceneManager>(s);
        hs::registerScenes(*manager, hs::GameOptions{});
        manager->loadNow(hs::GAME_SCENE);
        // Past the story a new game opens with, as a player would be.
        auto& story = manager->currentScene()->require<hs::CutSceneControllerFace>(hs::names::kCutScene);
        for (int i = 0; i < 3 && story.CheckWindow(); ++i)
            story.CloseAllWindow();
        for (int i = 0; i < frames; ++i)
            manager->Frame(1.0f / 60.0f);
    }
    hs::engine::HeadlessServices headless;
    std::unique_ptr<hs::desktop::FileTextAssets> assets;
    hs::platform::Settings settings;
    std::unique_ptr<hs::engine::SceneManager> manager;
    fs::path artRoot;
};

// One second in: the hero walks in. Three seconds in: mid-fight, chests in the air, the
// weapon swinging, floating numbers and the balloon up.
GameScene& gameScene(int seconds = 1) {
    static QuietLog quiet;
    hs::platform::log::setSink(&quiet);
    if (seconds >= 3) {
        static GameScene fight(180);
        return fight;
    }
    static GameScene walk(60);
    return walk;
}

void BM_RenderGameSceneWarm(benchmark::State& state) {
    GameScene& g = gameScene(static_cast<int>(state.range(0)));
    if (!g.manager) {
        state.SkipWithError("the asset folder was not found (set HS_ASSETS_DIR)");
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        hs::sdl::FontLibrary fonts;
        hs::sdl::SceneRenderer drawer(renderer, g.artRoot, fonts);
        const hs::sdl::Letterbox box = hs::sdl::Letterbox::fit(1080, 1920);
        drawer.render(*g.manager->currentScene(), box); // rasterize once
        for (auto _ : state) {
            drawer.render(*g.manager->currentScene(), box);
            benchmark::DoNotOptimize(surface->pixels);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_RenderGameSceneWarm)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// A steady fight drawn at each text size: the size is applied where lines are laid out and
// cached, so a larger one costs a frame no more than the usual one.
void BM_RenderGameSceneAtTextSize(benchmark::State& state) {
    GameScene& g = gameScene(3);
    if (!g.manager) {
        state.SkipWithError("the asset folder was not found (set HS_ASSETS_DIR)");
        return;
    }
    g.headless.readability.setTextPercent(static_cast<int>(state.range(0)));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        hs::sdl::FontLibrary fonts;
        hs::sdl::SceneRenderer drawer(renderer, g.artRoot, fonts);
        const hs::sdl::Letterbox box = hs::sdl::Letterbox::fit(1080, 1920);
        drawer.render(*g.manager->currentScene(), box); // lay out once
        for (auto _ : state) {
            drawer.render(*g.manager->currentScene(), box);
            benchmark::DoNotOptimize(surface->pixels);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    g.headless.readability.setTextPercent(100);
}
BENCHMARK(BM_RenderGameSceneAtTextSize)->Arg(100)->Arg(150)->Unit(benchmark::kMillisecond);

// The battle in motion: one frame of play and one picture per iteration, so the poses,
// swings and chests change every time (the turned copies of the software renderer fill up
// as they would in a window).
void BM_RenderBattlePlaying(benchmark::State& state) {
    static QuietLog quiet;
    hs::platform::log::setSink(&quiet);
    GameScene g(180);
    if (!g.manager) {
        state.SkipWithError("the asset folder was not found (set HS_ASSETS_DIR)");
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        hs::sdl::FontLibrary fonts;
        hs::sdl::SceneRenderer drawer(renderer, g.artRoot, fonts);
        const hs::sdl::Letterbox box = hs::sdl::Letterbox::fit(1080, 1920);
        for (auto _ : state) {
            g.manager->Frame(1.0f / 60.0f);
            drawer.render(*g.manager->currentScene(), box);
            benchmark::DoNotOptimize(surface->pixels);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_RenderBattlePlaying)->Unit(benchmark::kMillisecond)->Iterations(1200);

void BM_RenderGameSceneCold(benchmark::State& state) {
    GameScene& g = gameScene();
    if (!g.manager) {
        state.SkipWithError("the asset folder was not found (set HS_ASSETS_DIR)");
        return;
    }
    hs::sdl::OffscreenOptions options;
    options.artRoot = g.artRoot;
    std::string error;
    for (auto _ : state) {
        SDL_Surface* picture = hs::sdl::renderOffscreen(*g.manager->currentScene(), options, error);
        if (picture == nullptr) {
            state.SkipWithError(error.c_str());
            break;
        }
        SDL_FreeSurface(picture);
    }
}
BENCHMARK(BM_RenderGameSceneCold)->Unit(benchmark::kMillisecond);

// Arg 0: rasterized from the SVG, as at the very first start; 1: read from the cache folder.
void BM_TitlePictureFirstFrame(benchmark::State& state) {
    GameScene& g = gameScene();
    if (!g.manager) {
        state.SkipWithError("the asset folder was not found (set HS_ASSETS_DIR)");
        return;
    }
    std::string folder = (fs::temp_directory_path() / "hs_bench_art_XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("cannot make a scratch folder");
        return;
    }
    const bool fromDisk = state.range(0) == 1;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    const auto picture = [&] {
        hs::sdl::ArtCache art(renderer, g.artRoot);
        art.setExactSizes(true);
        if (fromDisk)
            art.setDiskCache(folder);
        return art.get("ui/title_eng", 0.6f).missing;
    };
    if (picture()) {
        state.SkipWithError("ui/title_eng is missing");
    } else {
        for (auto _ : state)
            benchmark::DoNotOptimize(picture());
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(BM_TitlePictureFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

// Breaking a new text into lines in the real font, as a label does the first time it shows
// it (then the drawn lines are kept): a speech line and a popup's message, greedy and
// balanced, Japanese and English, at the 1080 x 1920 sizes.
void BM_WrapLabelText(benchmark::State& state) {
    const bool balanced = state.range(0) != 0;
    const int language = static_cast<int>(state.range(1));
    const char* text = language == 2
                           ? "このへん、お宝のにおいがする。すべての進行状況が消え、最初からやり直しに"
                             "なります。本当にリセットしますか？"
                           : "Don't worry, this won't hurt... much. All progress will be erased and you "
                             "will start over from the beginning. Reset the game?";
    hs::sdl::FontLibrary fonts;
    TTF_Font* font = fonts.font(language, 26, 0);
    if (font == nullptr) {
        state.SkipWithError("no font for the language");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(hs::sdl::wrapForFont(font, text, 380, balanced));
}
BENCHMARK(BM_WrapLabelText)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 2})
    ->Args({1, 2})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
