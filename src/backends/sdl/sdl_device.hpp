#pragma once
// The desktop device as the game sees it: locale language, URL opening, quitting, the frame
// cap it may lower for battery saving, and the screen saver.

#include "engine/services.hpp"

#include <optional>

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

    // --language: answers this instead of the locale, so it picks the language wherever the
    // device's is used (a language the player chose in the game still wins).
    std::optional<platform::SystemLanguage> languageOverride;

    bool quitRequested() const { return m_quit; }
    // The frame cap in force: the game's request, never above the player's choice.
    int frameCap() const;

private:
    int m_limit;
    int m_fps;
    bool m_quit = false;
};

} // namespace hs::sdl
