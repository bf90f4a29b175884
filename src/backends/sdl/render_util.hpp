#pragma once
// Small conversions shared by the renderer's files: colours to SDL bytes.

#include "platform/math.hpp"

#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace hs::sdl {

inline Uint8 colourByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
inline SDL_Color toSdlColor(platform::Colour c) {
    return {colourByte(c.r), colourByte(c.g), colourByte(c.b), colourByte(c.a)};
}

} // namespace hs::sdl
