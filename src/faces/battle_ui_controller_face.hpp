#pragma once
// BattleUIControllerFace ("UIBattleController"): what the economy, the loop, the monsters and
// the chests show on the battle HUD.

#include "platform/math.hpp"

#include <cstdint>
#include <string>

namespace hs {

class BattleUIControllerFace {
public:
    virtual ~BattleUIControllerFace() = default;
    // The sold-per-second number after a sale.
    virtual void ShowSellChest(std::uint64_t lLastSellPerSecond) = 0;
    // The cart picture of the best transport owned.
    virtual void SetTransportIcon() = 0;
    virtual void ShowHPGauge(platform::Vec3 vMonsterBound) = 0;
    // Whether ShowHPGauge would place the gauge by the bound it is given (false once the gauge
    // is up), so that a caller can spare working the bound out for nothing.
    virtual bool NeedsHPGaugeBound() const { return true; }
    virtual void SetHPGauge(float fRate) = 0;
    virtual void HideHPGauge() = 0;
    // A strike or pet number placed by the HP gauge.
    virtual void ShowDamage(std::int64_t iDamage, bool bCritical, bool bByPet) = 0;
    // A floating number between two HUD points.
    virtual void ShowDamage(platform::Vec3 vPos_From, platform::Vec3 vPos_To, const std::string& strDamage,
                            bool bCritical, bool bBonus, bool bByPet, bool bOfflineGold) = 0;
    virtual void ShowSpeechBalloon() = 0;
    virtual void HideSpeechBalloon() = 0;
    virtual void UpdateSkillIcon() = 0;
    // true: the lair's floor and timer labels shown and the day label hidden; false: back.
    virtual void ShowBlackDragonsLairLabels(bool bLair) = 0;
    // Hides the offline-reward button (m_OfflineReward).
    virtual void HideOfflineReward() = 0;
};

} // namespace hs
