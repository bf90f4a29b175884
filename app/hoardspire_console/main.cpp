// hoardspire-console: desktop services around the console library (scene/console_app.hpp).

#include "backends/desktop/system_language.hpp"
#include "backends/sdl/offscreen.hpp"
#include "data/script_tool.hpp"
#include "desktop_start_up/desktop_start_up.hpp"
#include "desktop_start_up/quit_signals.hpp"
#include "engine/services.hpp"
#include "scene/console_app.hpp"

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

// Everything the run's services point at; lives as long as main. The console plays on (and
// saves) the player's own save in the data folder, so a bug report can be replayed against
// a copy given with --data-dir.
struct ConsolePieces {
    std::unique_ptr<hs::desktop::DesktopStartUp> start;
    hs::engine::NullAudioSink audio;
    ConsoleDevice device;
};

} // namespace

int main(int argc, char** argv) {
    // Before anything is opened: a signal from here on ends the run with a save.
    hs::desktop::installQuitSignals();
    // The console reads standard input through the C++ stream alone, so what it has
    // buffered shows in in_avail() and the wait for input (inputReady) sees only what is
    // not read yet.
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv, argv + argc);
    ConsolePieces pieces;
    hs::ConsoleAppHooks hooks;
    hooks.services = [&](const hs::ConsoleAppOptions& o) {
        pieces.start = std::make_unique<hs::desktop::DesktopStartUp>(o, args.empty() ? "" : args[0], true);
        if (o.language)
            pieces.device.languageOverride = hs::ScriptTool::DeviceLanguageOf(*o.language);
        return pieces.start->services(pieces.device, pieces.audio);
    };
    // "screenshot FILE" draws the scene with the software renderer; no display is needed.
    hooks.screenshot = hs::sdl::offscreenScreenshotProvider();
    hooks.stopRequested = [] { return hs::desktop::quitSignalled(); };
    hooks.inputReady = [](int ms) { return hs::desktop::inputReady(ms); };
    const int code = hs::runConsoleApp(args, std::cin, std::cout, std::cerr, hooks);
    if (pieces.start && !pieces.start->prefs().tryFlush())
        std::cerr << "hoardspire-console: the last save could not be written to "
                  << pieces.start->prefs().path().string() << ": " << pieces.start->prefs().writeError()
                  << "\n";
    return code;
}
