#pragma once
// Shared set-up of the SDL backend tests: SDL's display-less drivers, and a log sink that
// keeps the lines a test wants to look at.

#include "platform/log.hpp"

#include <SDL.h>
#include <cstdlib>
#include <string>
#include <vector>

namespace hs::sdl::test {

// No display and no sound device are needed: SDL draws offscreen and plays into nothing.
inline void useHeadlessDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

class CapturedLog : public platform::LogSink {
public:
    CapturedLog() { m_previous = platform::log::setSink(this); }
    ~CapturedLog() override { platform::log::setSink(m_previous); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    void write(platform::LogLevel, std::string_view message) override { lines.emplace_back(message); }
    int count(std::string_view part) const {
        int n = 0;
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos)
                ++n;
        return n;
    }
    std::vector<std::string> lines;

private:
    platform::LogSink* m_previous = nullptr;
};

// A software renderer drawing into a surface of its own.
struct SoftwareTarget {
    SoftwareTarget(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    }
    ~SoftwareTarget() {
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (surface)
            SDL_FreeSurface(surface);
    }
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

// Pixel of an RGBA32 surface.
struct Rgba {
    Uint8 r, g, b, a;
};
inline Rgba pixelAt(const SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    const Uint8* p = row + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

} // namespace hs::sdl::test
