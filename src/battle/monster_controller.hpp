#pragma once
// MonsterController: the line-up of the ordinary battle, five slots of Monster, and the
// model lists that the lair's controller borrows.

#include "battle/monster.hpp"
#include "engine/component.hpp"
#include "platform/math.hpp"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace hs::engine {
class AnimatorGraph;
}

namespace hs {

using platform::Vec3;

// Slots of a line-up.
inline constexpr int MONSTER_SLOTS = 5;

class MonsterController : public engine::Component {
public:
    using MONSTER_GRADE = Monster::MONSTER_GRADE;

    // Model templates: 12 ordinary, 4 elite, 2 bosses (0 the day's boss, 1 the lair's).
    std::vector<std::string> m_Monsters;
    std::vector<std::string> m_EliteMonsters;
    std::vector<std::string> m_BossMonsters;
    std::array<Monster*, MONSTER_SLOTS> m_Monster{};

    MonsterController();

    // Console entries at creation; the first line-up (no boss) once after creation, before
    // the battle's set-up.
    void OnCreate() override;
    void OnStart() override;
    // The second step of every monster of a non-empty slot.
    void OnUpdate(float dt) override;
    void OnDestroy() override;

    // Slots 0-3 ordinary monsters, slot 4 the boss or an elite.
    void Init(bool bSetBoss);
    // Empties every slot (model and monster destroyed).
    void Reset();
    void SetMonster(int iIndex, int iMonsterIndex);
    void SetEliteMonster(int iIndex, int iMonsterIndex);
    void SetBossMonster(int iIndex, int iMonsterIndex);

    // Per slot; an empty or unknown slot answers nullptr, 0, zero, false, MONSTER_NORMAL.
    engine::SceneObject* GetMonster(int iIndex) const;
    float GetAlpha(int iIndex) const;
    Vec3 GetBoundSize(int iIndex) const;
    void SetMoving(int iIndex, bool bMoving);
    void SetDead(int iIndex, bool bDead);
    void SetDamage(int iIndex, bool bCritical);
    float GetHPRate(int iIndex) const;
    bool IsDead(int iIndex) const;
    MONSTER_GRADE GetGrade(int iIndex) const;

    // An ordinary slot's grade for a draw r of 0-9: 0-1 weak, 2-3 strong, else normal.
    static MONSTER_GRADE GradeForDraw(int r);
    // Draws an ordinary grade from the scene's random source.
    MONSTER_GRADE DrawGrade() const;
    // A model index drawn from [0, count).
    int DrawIndex(std::size_t count) const;

private:
    // Found at the first monster made.
    MonsterLinks m_Links;
    Monster* Slot(int iIndex) const;
    void Fill(int iIndex, const std::string& model, MONSTER_GRADE eGrade);
};

// The graph every monster model runs: "IsMoving" walks, "IsDead" dies, neither fights.
std::shared_ptr<const engine::AnimatorGraph> MonsterAnimatorGraph();

} // namespace hs
