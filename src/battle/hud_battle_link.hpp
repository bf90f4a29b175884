#pragma once
// BattleLink: the little of the fight loop that the hero, the pets and the HUD read or call
// (is the hero striking, the lair's floor and clock, the pets' damage and sales). The real
// loop is reached through a wrapper; a test registers a component implementing the link
// under "BattleController" instead.

#include <memory>

namespace hs::engine {
class Scene;
}

namespace hs::battle {

class Battle;

class BattleLink {
public:
    virtual ~BattleLink() = default;
    // m_bInAttack: the hero is striking.
    virtual bool IsInAttack() const = 0;
    // m_bIsBlackDragonsLair.
    virtual bool IsBlackDragonsLair() const = 0;
    // m_iBlackDragonsLairScore: the floor being fought.
    virtual int GetBlackDragonsLairScore() const = 0;
    // m_fBlackDragonsLairTimer: seconds left in the lair.
    virtual float GetBlackDragonsLairTimer() const = 0;
    virtual void AddPetDamage(float fBonusRate) = 0;
    virtual void AddPetSell(float fBonusRate) = 0;
};

// Reads and calls a Battle component.
class BattleLinkToBattle : public BattleLink {
public:
    explicit BattleLinkToBattle(Battle& battle) : m_Battle(&battle) {}
    bool IsInAttack() const override;
    bool IsBlackDragonsLair() const override;
    int GetBlackDragonsLairScore() const override;
    float GetBlackDragonsLairTimer() const override;
    void AddPetDamage(float fBonusRate) override;
    void AddPetSell(float fBonusRate) override;

private:
    Battle* m_Battle;
};

// The link of "BattleController": the object's own BattleLink component when it has one,
// otherwise its Battle wrapped into `storage`; nullptr when neither exists.
BattleLink* findBattleLink(const engine::Scene& scene, std::unique_ptr<BattleLink>& storage);

} // namespace hs::battle
