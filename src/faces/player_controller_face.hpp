#pragma once
// PlayerControllerFace ("PlayerController"): what the economy and the fight loop ask of the hero.

namespace hs {
namespace engine {
class SceneObject;
}

class PlayerControllerFace {
public:
    virtual ~PlayerControllerFace() = default;
    virtual void SetWeapon(int iWeaponIndex) = 0;
    // The hero walks between fights (drop skills pause meanwhile).
    virtual bool IsMoving() const = 0;
    virtual void SetMoving(bool bMoving) = 0;
    virtual void SetWaiting(bool bWaiting) = 0;
    virtual void ResetAnimator() = 0;
    // The hero model the loop walks along x (m_PlayerObject).
    virtual engine::SceneObject* GetPlayerObject() = 0;
};

} // namespace hs
