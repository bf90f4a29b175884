#pragma once
// SoundControllerFace ("SoundController"): plays the game's sounds and music.

#include "faces/game_enums.hpp"

namespace hs {

class SoundControllerFace {
public:
    virtual ~SoundControllerFace() = default;
    virtual void PlaySound(SOUND eType) = 0;
    virtual void PlayEventBGM(SOUND eType) = 0;
    virtual void StopSound(SOUND eType) = 0;
};

} // namespace hs
