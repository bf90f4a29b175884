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
    // Store the flag in the saved game and apply both mute settings.
    virtual void MuteBGM(bool bFlag) = 0;
    virtual void MuteSound(bool bFlag) = 0;
    virtual void UpdateMuteSetting() = 0;
};

} // namespace hs
