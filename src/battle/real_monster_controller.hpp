#pragma once
// RealMonsterController: the line-up of the black dragon's lair, five slots of RealMonster
// on the models of MonsterController.

#include "battle/monster_controller.hpp"
#include "engine/component.hpp"
#include "platform/math.hpp"

#include <array>
#include <cstdint>

namespace hs {

using platform::Vec3;

class MonsterController;

class RealMonsterController : public engine::Component {
public:
    using MONSTER_GRADE = Monster::MONSTER_GRADE;
    // Every fiftieth level of a lair line-up's last slot is the lair boss.
    static constexpr int LAIR_BOSS_EVERY = 50;

    std::array<RealMonster*, MONSTER_SLOTS> m_Monster{};
    MonsterController* m_MonsterController = nullptr;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;
    void OnDestroy() override;

    // Slot 0 at level iMonsterLevel; in the lair slots 1-4 climb one level each and slot 4
    // is the lair boss on every fiftieth level, else all at that level.
    void Init(bool bSetBoss, int iMonsterLevel, bool bSetBlackDragonsLair);
    void Reset();
    void SetMonster(int iIndex, int iMonsterLevel, int iMonsterIndex);
    void SetEliteMonster(int iIndex, int iMonsterLevel, int iMonsterIndex);
    void SetBossMonster(int iIndex, int iMonsterLevel, int iMonsterIndex);

    engine::SceneObject* GetMonster(int iIndex) const;
    float GetAlpha(int iIndex) const;
    Vec3 GetBoundSize(int iIndex) const;
    void SetMoving(int iIndex, bool bMoving);
    void SetDead(int iIndex, bool bDead);
    // The damage the monster's HP absorbed (0 for an empty slot).
    std::uint64_t SetDamage(int iIndex, int iDamage, bool bCritical);
    float GetHPRate(int iIndex) const;
    bool IsDead(int iIndex) const;
    MONSTER_GRADE GetGrade(int iIndex) const;
    std::int32_t GetLevel(int iIndex) const;

private:
    RealMonster* Slot(int iIndex) const;
    void Fill(int iIndex, const std::string& model, int iMonsterLevel, MONSTER_GRADE eGrade);
    MonsterController& Models();
};

} // namespace hs
