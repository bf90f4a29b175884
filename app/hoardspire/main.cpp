// hoardspire: the game's scenes with desktop services, shown by the SDL host.

#include "backends/desktop/data_dir.hpp"
#include "backends/desktop/file_text_assets.hpp"
#include "backends/desktop/sqlite_prefs_store.hpp"
#include "backends/desktop/system_clock.hpp"
#include "backends/sdl/game_host.hpp"
#include "backends/sdl/host_options.hpp"
#include "backends/sdl/mixer_audio.hpp"
#include "data/script_tool.hpp"
#include "engine/scene_manager.hpp"
#include "platform/settings.hpp"
#include "scene/scenes.hpp"

#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

int run(const std::vector<std::string>& args) {
    hs::sdl::HostOptions options;
    try {
        options = hs::sdl::parseHostArgs(args);
    } catch (const std::exception& e) {
        std::cerr << "hoardspire: " << e.what() << "\n" << hs::sdl::hostUsage();
        return 2;
    }
    if (options.help) {
        std::cout << hs::sdl::hostUsage();
        return 0;
    }
    const bool display = hs::sdl::hasDisplay();
    if (!display && options.screenshot.empty()) {
        std::cerr << "hoardspire: no display to open the game's window on (DISPLAY and WAYLAND_DISPLAY are "
                     "not set).\n"
                     "  Play headless with hoardspire-console, or draw one picture offscreen with\n"
                     "  hoardspire --screenshot FILE.png [--after SECONDS].\n";
        return 1;
    }

    std::optional<std::string> assetsOverride;
    if (!options.assetsDir.empty())
        assetsOverride = options.assetsDir;
    const auto root = hs::desktop::findAssetsRoot(args.empty() ? "" : args[0], assetsOverride);
    if (!root) {
        std::cerr
            << "hoardspire: the game's asset folder was not found (it holds settings.ini); give it with "
               "--assets-dir DIR\n";
        return 2;
    }
    hs::desktop::FileTextAssets assets(*root);
    const auto settingsText = assets.load("settings.ini");
    if (!settingsText) {
        std::cerr << "hoardspire: cannot read " << assets.describe("settings.ini") << "\n";
        return 2;
    }
    hs::platform::Settings settings;
    std::unique_ptr<hs::desktop::SqlitePrefsStore> prefs;
    std::filesystem::path dataDir;
    try {
        settings = hs::platform::Settings::parse(*settingsText, assets.describe("settings.ini"));
        dataDir = hs::desktop::prepareDataDir(
            options.dataDir.empty() ? std::nullopt : std::optional<std::string>(options.dataDir));
        prefs = std::make_unique<hs::desktop::SqlitePrefsStore>(hs::desktop::storeFilePath(dataDir));
    } catch (const std::exception& e) {
        std::cerr << "hoardspire: " << e.what() << "\n";
        return 2;
    }

    hs::platform::Random random(options.seed);
    hs::desktop::SystemClock clock;
    hs::sdl::SdlDevice device(options.fps);
    if (options.language)
        device.languageOverride = hs::ScriptTool::DeviceLanguageOf(*options.language);
    hs::engine::Localization localization;
    // An offscreen picture needs no sound; a window gets the mixer (silent without a device).
    std::unique_ptr<hs::engine::AudioSink> audio;
    if (display)
        audio = std::make_unique<hs::sdl::MixerAudio>();
    else
        audio = std::make_unique<hs::engine::NullAudioSink>();

    hs::engine::Services services;
    services.random = &random;
    services.clock = &clock;
    services.assets = &assets;
    services.prefs = prefs.get();
    services.settings = &settings;
    services.audio = audio.get();
    services.device = &device;
    services.localization = &localization;
    services.appVersion = hs::applicationVersion();
    services.dataDir = dataDir.string();

    int code = 0;
    try {
        hs::engine::SceneManager manager(services);
        hs::registerScenes(manager, hs::GameOptions{});
        manager.loadNow(hs::TITLE_SCENE);

        hs::sdl::GameHost host(manager, device, *root / "art");
        if (!options.screenshot.empty() && !display) {
            code = host.runOffscreenScreenshot(options.screenshot, options.after, options.fps);
        } else {
            hs::sdl::WindowOptions window;
            window.fullscreen = options.fullscreen;
            window.screenshot = options.screenshot;
            window.after = options.after;
            code = host.runWindow(window);
        }
    } catch (const std::exception& e) {
        std::cerr << "hoardspire: " << e.what() << "\n";
        code = 1;
    }
    prefs->Flush();
    return code;
}

} // namespace

int main(int argc, char** argv) {
    return run(std::vector<std::string>(argv, argv + argc));
}
