/*
 * Blends black over the finished target, so it must run after all other drawing.
 */
#include "backends/sdl/dimmer.hpp"

#include <cmath>

namespace hs::sdl {

void drawBrightness(SDL_Renderer* renderer, float brightness) {
    // Negated so that NaN also draws nothing.
    if (!(brightness >= 0.0f && brightness < 1.0f))
        return;
    const auto alpha = static_cast<Uint8>(std::lround((1.0f - brightness) * 255.0f));
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, alpha);
    SDL_RenderFillRect(renderer, nullptr);
}

} // namespace hs::sdl
