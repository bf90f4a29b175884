#pragma once
// The screen brightness the game asks for, drawn over a finished picture.

#include <SDL.h>

namespace hs::sdl {

// A brightness from 0 to below 1 darkens the whole target with black at 1 minus it (the
// battery saver's 0.1 gives black at 0.9); the system's own (below 0) and 1 draw nothing.
void drawBrightness(SDL_Renderer* renderer, float brightness);

} // namespace hs::sdl
