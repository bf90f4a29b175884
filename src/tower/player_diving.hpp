#pragma once
// A diver figure of the tower view: the diver who rests, jumps and splashes into the gold,
// or the get-item figure who comes up holding the reward.

#include "engine/component.hpp"

namespace hs {

namespace engine {
class Animator;
}

class HoardspireController;
class SoundControllerFace;

class Player_diving : public engine::Component {
public:
    // The jump sound comes this far into the jump; the jump ends (and the reward shows) at
    // the second; the splash comes at this normalized time of the jump's clip.
    static constexpr float JUMP_SOUND_TIME = 0.7f;
    static constexpr float DIVE_TIME = 3.0f;
    static constexpr float SPLASH_TIME = 0.9f;
    static constexpr float REST_END_TIME = 0.8f;
    static constexpr float GET_ITEM_TIME = 8.0f;
    static constexpr int JUMPS = 7;
    static constexpr int RESTS = 2;
    static constexpr int GET_POSES = 4;

    Player_diving* m_Player_dive = nullptr;
    Player_diving* m_Player_getitem = nullptr;
    engine::Animator* m_Animator = nullptr;
    bool m_bDive = false;
    float m_fDiveTimer = 0.0f;
    bool m_bDiveSound = true;
    bool m_bSplash = false;
    bool m_bWaitForGetItem = false;
    bool m_bIsRest = false;
    bool m_bGetItem = false;
    float m_fGetItemTimer = 0.0f;

    HoardspireController* m_HoardspireController = nullptr;
    SoundControllerFace* m_SoundController = nullptr;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;

    void Rest();
    bool IsDiving() const { return m_bDive || m_bWaitForGetItem; }
    void DiveReady();
    void Dive();
    void ResetDive();
    void GetItem();

private:
    int draw(int lo, int hiExclusive) const;
    bool isResting() const;
};

} // namespace hs
