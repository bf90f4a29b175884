#pragma once
// The desktop device as the game sees it: locale language, URL opening, quitting, the frame
// cap it may lower for battery saving, and the screen saver.

#include "engine/services.hpp"

namespace hs::sdl {

class SdlDevice : public engine::Device {
public:
    // initialFps: the cap the player chose (30 or 60).
    explicit SdlDevice(int initialFps = 60);

    platform::SystemLanguage systemLanguage() const override;
    engine::RuntimePlatform platform() const override { return engine::RuntimePlatform::Desktop; }
    void openUrl(std::string_view url) override;
    void quit() override { m_quit = true; }
    void setTargetFrameRate(int fps) override;
    int targetFrameRate() const override { return m_fps; }
    void setNeverSleep(bool neverSleep) override;

    bool quitRequested() const { return m_quit; }
    // The frame cap in force: the game's request, never above the player's choice.
    int frameCap() const;

private:
    int m_limit;
    int m_fps;
    bool m_quit = false;
};

} // namespace hs::sdl
