// hoardspire: the game's scenes with desktop services, shown by the SDL host.

#include "backends/desktop/network_connection.hpp"
#include "backends/sdl/game_host.hpp"
#include "backends/sdl/host_options.hpp"
#include "backends/sdl/mixer_audio.hpp"
#include "data/script_tool.hpp"
#include "desktop_start_up/desktop_start_up.hpp"
#include "desktop_start_up/quit_signals.hpp"
#include "engine/scene_manager.hpp"
#include "platform/utc_time.hpp"
#include "scene/scenes.hpp"

#include <exception>
#include <iostream>
#include <memory>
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

    // Installed before SDL starts, which then leaves them in place: a signal ends the run with
    // a save, like closing the window.
    hs::desktop::installQuitSignals();
    std::unique_ptr<hs::desktop::DesktopStartUp> start;
    try {
        start = std::make_unique<hs::desktop::DesktopStartUp>(options, args.empty() ? "" : args[0]);
    } catch (const std::exception& e) {
        std::cerr << "hoardspire: " << e.what() << "\n";
        return hs::desktop::DesktopStartUp::kFailedStart;
    }

    hs::sdl::SdlDevice device(options.fps);
    if (options.language)
        device.languageOverride = hs::ScriptTool::DeviceLanguageOf(*options.language);
    // An offscreen picture needs no sound; a window gets the mixer (silent without a device).
    std::unique_ptr<hs::engine::AudioSink> audio;
    hs::sdl::MixerAudio* mixer = nullptr;
    if (display) {
        auto m = std::make_unique<hs::sdl::MixerAudio>();
        mixer = m.get();
        audio = std::move(m);
    } else {
        audio = std::make_unique<hs::engine::NullAudioSink>();
    }
    hs::engine::Services services = start->services(device, *audio);
    // --clock: the device clock starts at that moment and runs on in real time.
    std::unique_ptr<hs::platform::StartAtClock> clock;
    if (options.clockTicks) {
        clock = std::make_unique<hs::platform::StartAtClock>(*services.clock, *options.clockTicks);
        services.clock = clock.get();
    }
    using Network = hs::desktop::NetworkConnection;
    auto network = std::make_shared<Network>(options.offline  ? Network::Mode::Offline
                                             : options.online ? Network::Mode::Online
                                                              : Network::Mode::Watch);

    int code = 0;
    try {
        hs::engine::SceneManager manager(services);
        hs::GameOptions game;
        game.connection = network;
        hs::registerScenes(manager, game);
        manager.loadNow(hs::TITLE_SCENE);

        hs::sdl::GameHost host(manager, device, start->assetsRoot() / "art");
        if (mixer != nullptr)
            host.setFrameHook([mixer] { mixer->update(); });
        host.setBrightnessSource([network] { return network->brightness(); });
        if (!options.screenshot.empty() && !display) {
            code = host.runOffscreenScreenshot(options.screenshot, options.after, options.fps);
        } else {
            hs::sdl::WindowOptions window;
            window.fullscreen = options.fullscreen;
            window.screenshot = options.screenshot;
            window.after = options.after;
            window.stopRequested = [] { return hs::desktop::quitSignalled(); };
            code = host.runWindow(window);
        }
        // The window closed, the game quit, or a signal came: the play since the last save
        // must not be lost.
        hs::saveLiveGame(manager);
    } catch (const std::exception& e) {
        std::cerr << "hoardspire: " << e.what() << "\n";
        code = 1;
    }
    if (!start->prefs().tryFlush())
        std::cerr << "hoardspire: the last save could not be written to " << start->prefs().path().string()
                  << ": " << start->prefs().writeError() << "\n";
    return code;
}

} // namespace

int main(int argc, char** argv) {
    return run(std::vector<std::string>(argv, argv + argc));
}
