#include "backends/sdl/sdl_device.hpp"

#include "backends/desktop/system_language.hpp"
#include "platform/log.hpp"

#include <SDL.h>
#include <algorithm>
#include <string>

namespace hs::sdl {

SdlDevice::SdlDevice(int initialFps) : m_limit(initialFps <= 30 ? 30 : 60), m_fps(m_limit) {}

platform::SystemLanguage SdlDevice::systemLanguage() const {
    return languageOverride ? *languageOverride : desktop::EnvSystemInfo().systemLanguage();
}

void SdlDevice::openUrl(std::string_view url) {
    // Only web and mail addresses from the settings are opened; nothing else reaches the
    // system's opener.
    const std::string u(url);
    if (!(u.starts_with("https://") || u.starts_with("http://") || u.starts_with("mailto:"))) {
        platform::log::warning("device: not opening '" + u +
                               "': only http(s) and mailto addresses are opened");
        return;
    }
    if (SDL_OpenURL(u.c_str()) != 0)
        platform::log::warning("device: cannot open " + u + ": " + SDL_GetError());
}

void SdlDevice::setTargetFrameRate(int fps) {
    m_fps = fps;
}

int SdlDevice::frameCap() const {
    // Anything that is not a real rate (the engine-wide "-1 = default") means the player's cap.
    if (m_fps <= 0)
        return m_limit;
    return std::clamp(m_fps, 10, m_limit);
}

void SdlDevice::setNeverSleep(bool neverSleep) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    if (neverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

} // namespace hs::sdl
