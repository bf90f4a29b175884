#pragma once
// Runs the engine's scenes on the desktop: a resizable portrait window with the UI root
// letterboxed in it, input from SDL, a frame cap, and screenshots (from the window, or
// offscreen when there is no display).

#include "backends/sdl/sdl_device.hpp"
#include "engine/scene_manager.hpp"

#include <filesystem>
#include <functional>
#include <string>

namespace hs::sdl {

struct WindowOptions {
    bool fullscreen = false;
    // When set: the window's picture is written here after `after` seconds, then the run ends.
    std::string screenshot;
    float after = 1.0f;
    // Checked every frame; true ends the run as closing the window does (a terminating
    // signal). May be empty.
    std::function<bool()> stopRequested;
};

class GameHost {
public:
    GameHost(engine::SceneManager& manager, SdlDevice& device, std::filesystem::path artRoot);

    // The game in a window until the player closes it or the game quits. Returns the
    // process exit code; a window that cannot be opened is reported on standard error.
    int runWindow(const WindowOptions& options);

    // Frames of 1/fps seconds until `after` seconds of game time, then the picture drawn
    // offscreen with the software renderer. Needs no display.
    int runOffscreenScreenshot(const std::string& file, float after, int fps);

    // Called on the window's thread at the start of every frame (the mixer takes the sounds
    // its worker has made).
    void setFrameHook(std::function<void()> hook) { m_frameHook = std::move(hook); }
    // The screen's brightness the game asked for, read every frame: 0..1 darkens the window
    // with black at 1 minus it (the battery saver's 0.1), below 0 leaves it as drawn.
    void setBrightnessSource(std::function<float()> source) { m_brightness = std::move(source); }

private:
    engine::SceneManager& m_manager;
    SdlDevice& m_device;
    std::filesystem::path m_artRoot;
    std::function<void()> m_frameHook;
    std::function<float()> m_brightness;
};

} // namespace hs::sdl
