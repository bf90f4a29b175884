#pragma once
// One gold piece of the tower view: a splash piece that arcs out, lies and flies to the
// purse paying its share of the dive's gold, or a decorative piece of a raise shower.

#include "engine/component.hpp"
#include "platform/math.hpp"

#include <cstdint>

namespace hs {

class BalanceController;
class HoardspireController;
class SoundControllerFace;

class DropGold : public engine::Component {
public:
    using Vec3 = platform::Vec3;

    // Where the pieces fly to be paid (local to the controller).
    static constexpr Vec3 PURSE_POSITION{101.8f, -9.2f, 7.6f};
    // The last timer units of the purse phase are the flight.
    static constexpr float PURSE_FLIGHT = 0.8f;
    static constexpr float SPLASH_ARC = 5.0f;
    static constexpr float PURSE_ARC = 3.0f;

    Vec3 m_vInitPosition{};
    Vec3 m_vTargetPosition{};
    Vec3 m_vDirection{};
    float m_fInitDistance = 0.0f;
    bool m_bDropped = false;
    bool m_bDestroy = false;
    float m_fDestroyTimer = 0.0f;
    float m_fDestroySpeed = 1.0f;
    float m_fMoveHeight = 0.0f;
    std::uint64_t m_lReward = 0;
    bool m_bTowerUpDrop = false;
    float m_fTowerUpDropTime = 0.0f;
    float m_fTowerUpDropTimer = 0.0f;

    BalanceController* m_BalanceController = nullptr;
    HoardspireController* m_HoardspireController = nullptr;
    SoundControllerFace* m_SoundController = nullptr;

    void OnStart() override;
    void OnUpdate(float dt) override;

    void Init(Vec3 vInitPosition, std::uint64_t lReward);
    void TowerUpDropStart(Vec3 vInitPosition);
    void DestoryStart();
    void Select();
    void Destroy(bool bWithReward);
    void MoveToInventory() { m_fDestroySpeed = 2.0f; }
    // Out of the pool and moving (a hidden piece is back in the pool).
    bool IsInPlay() const;

private:
    void findCollaborators();
    void setScale();
    float random(float lo, float hi) const;
};

} // namespace hs
