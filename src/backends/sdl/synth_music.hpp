#pragma once
// The two music loops of the game, made by a small sequencer over the synthesizer's voices.

#include <vector>

namespace hs::sdl::synth {

// Cheerful battle music and the faster skill music; whole loops of mono samples.
std::vector<float> battleMusic(int rate);
std::vector<float> skillMusic(int rate);

} // namespace hs::sdl::synth
