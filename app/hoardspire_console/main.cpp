// hoardspire-console: desktop services around the console library (scene/console_app.hpp).

#include "backends/desktop/data_dir.hpp"
#include "backends/desktop/file_text_assets.hpp"
#include "backends/desktop/sqlite_prefs_store.hpp"
#include "backends/desktop/system_clock.hpp"
#include "backends/desktop/system_language.hpp"
#include "backends/sdl/offscreen.hpp"
#include "data/script_tool.hpp"
#include "engine/services.hpp"
#include "platform/log.hpp"
#include "platform/settings.hpp"
#include "scene/console_app.hpp"
#include "scene/scenes.hpp"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A headless device that answers the desktop's language.
class ConsoleDevice : public hs::engine::HeadlessDevice {
public:
    hs::platform::SystemLanguage systemLanguage() const override {
        return languageOverride ? *languageOverride : m_env.systemLanguage();
    }
    // --language: answers this instead of the locale.
    std::optional<hs::platform::SystemLanguage> languageOverride;

private:
    hs::desktop::EnvSystemInfo m_env;
};

// Everything the run's services point at; lives as long as main.
struct DesktopPieces {
    std::unique_ptr<hs::desktop::FileTextAssets> assets;
    hs::platform::Settings settings;
    hs::platform::Random random;
    hs::desktop::SystemClock clock;
    // The player's own save in the data folder: a console run plays on (and saves) it, so
    // a bug report can be replayed against a copy given with --data-dir.
    std::unique_ptr<hs::desktop::SqlitePrefsStore> prefs;
    hs::engine::NullAudioSink audio;
    ConsoleDevice device;
    hs::engine::Localization localization;
};

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    DesktopPieces pieces;
    hs::ConsoleAppHooks hooks;
    hooks.services = [&](const hs::ConsoleAppOptions& o) {
        std::optional<std::string> overrideDir;
        if (!o.assetsDir.empty())
            overrideDir = o.assetsDir;
        auto root = hs::desktop::findAssetsRoot(args.empty() ? "" : args[0], overrideDir);
        if (!root)
            throw std::runtime_error("the game's asset folder was not found (give --assets-dir)");
        pieces.assets = std::make_unique<hs::desktop::FileTextAssets>(*root);
        auto text = pieces.assets->load("settings.ini");
        if (!text)
            throw std::runtime_error("cannot read " + pieces.assets->describe("settings.ini"));
        pieces.settings = hs::platform::Settings::parse(*text, pieces.assets->describe("settings.ini"));
        pieces.random.seed(o.seed);
        std::optional<std::string> dataOverride;
        if (!o.dataDir.empty())
            dataOverride = o.dataDir;
        const std::filesystem::path dataDir = hs::desktop::prepareDataDir(dataOverride);
        pieces.prefs = std::make_unique<hs::desktop::SqlitePrefsStore>(hs::desktop::storeFilePath(dataDir));

        hs::engine::Services s;
        s.random = &pieces.random;
        s.clock = &pieces.clock;
        s.assets = pieces.assets.get();
        s.prefs = pieces.prefs.get();
        s.settings = &pieces.settings;
        s.audio = &pieces.audio;
        if (o.language)
            pieces.device.languageOverride = hs::ScriptTool::DeviceLanguageOf(*o.language);
        s.device = &pieces.device;
        s.localization = &pieces.localization;
        s.appVersion = hs::applicationVersion();
        s.dataDir = dataDir.string();
        return s;
    };
    // "screenshot FILE" draws the scene with the software renderer; no display is needed.
    hooks.screenshot = hs::sdl::offscreenScreenshotProvider();
    return hs::runConsoleApp(args, std::cin, std::cout, std::cerr, hooks);
}
