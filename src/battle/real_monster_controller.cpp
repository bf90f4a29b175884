// RealMonsterController: the lair's line-up on the models of MonsterController.

#include "battle/real_monster_controller.hpp"

#include "battle/monster_controller.hpp"
#include "economy/saturating.hpp"
#include "engine/scene.hpp"
#include "faces/faces.hpp"

namespace hs {

void RealMonsterController::OnCreate() {
    // The entries capture this, so OnDestroy removes them under the same name.
    auto c = scene().console().scope("RealMonsterController");
    c.operation("Init", [this](bool bSetBoss, int iLevel, bool bLair) { Init(bSetBoss, iLevel, bLair); });
    c.operation("Reset", [this] { Reset(); });
    c.operation("IsDead", [this](int i) { return IsDead(i); });
    c.operation("GetHPRate", [this](int i) { return GetHPRate(i); });
    c.operation("GetGrade", [this](int i) { return static_cast<int>(GetGrade(i)); });
    c.operation("GetLevel", [this](int i) { return GetLevel(i); });
    // The HP is 0 for an empty slot as well, so this value alone does not tell a dead monster from
    // a missing one.
    c.operation("GetHP", [this](int i) {
        RealMonster* m = Slot(i);
        return m ? m->m_iHP : 0;
    });
}

void RealMonsterController::OnStart() {
    m_MonsterController = &scene().require<MonsterController>(names::kMonsters);
}

void RealMonsterController::OnUpdate(float dt) {
    bool any = false;
    // Only the slot is tested, so a dead monster is still stepped until Reset or Fill removes it.
    for (RealMonster* m : m_Monster)
        if (m) {
            m->Step(dt);
            any = true;
        }
    // Outside the lair the line-up is empty: nothing to step until Fill takes a monster.
    if (!any)
        setNeedsUpdate(false);
}

void RealMonsterController::OnDestroy() {
    // Console entries that outlived this object would call into freed memory. The slots are only
    // forgotten here, with no Reset of the monsters; their holders are children of this object.
    scene().console().removeObject("RealMonsterController");
    m_Monster.fill(nullptr);
}

// The lookup is repeated here because the console can call Init from creation on, before OnStart
// has set the pointer.
MonsterController& RealMonsterController::Models() {
    if (!m_MonsterController)
        m_MonsterController = &scene().require<MonsterController>(names::kMonsters);
    return *m_MonsterController;
}

void RealMonsterController::Init(bool bSetBoss, int iMonsterLevel, bool bSetBlackDragonsLair) {
    MonsterController& models = Models();
    // Slots are filled from 0 to 4, and for an ordinary one the model index is drawn before
    // SetMonster draws the grade. Moving a call therefore changes the order of the draws.
    const auto ordinary = [&] { return models.DrawIndex(models.m_Monsters.size()); };
    const auto elite = [&] { return models.DrawIndex(models.m_EliteMonsters.size()); };
    SetMonster(0, iMonsterLevel, ordinary());
    // In the lair bSetBoss is not read; the level alone decides about the boss.
    if (bSetBlackDragonsLair) {
        for (int i = 1; i < 4; ++i)
            SetMonster(i, addClamped(iMonsterLevel, i), ordinary());
        // The level of slot 4 counts, not the starting one. Starting at 46 the slots get 46 to 50
        // and the last is the boss; starting at 50 the last is 54 and an elite stands there. A
        // plain addition would overflow at the highest levels.
        const int last = addClamped(iMonsterLevel, 4);
        if (last % LAIR_BOSS_EVERY == 0)
            SetBossMonster(4, last, 1);
        else
            SetEliteMonster(4, last, elite());
    } else {
        for (int i = 1; i < 4; ++i)
            SetMonster(i, iMonsterLevel, ordinary());
        // Outside the lair the boss is entry 0 of m_BossMonsters, while the lair takes entry 1.
        if (bSetBoss)
            SetBossMonster(4, iMonsterLevel, 0);
        else
            SetEliteMonster(4, iMonsterLevel, elite());
    }
}

void RealMonsterController::Reset() {
    // The loop takes each slot by reference so that the nullptr below lands in the array. Updating
    // is not switched off here; the next OnUpdate finds the slots empty and does that.
    for (RealMonster*& m : m_Monster) {
        if (!m)
            continue;
        // The monster is reset while it still exists, and then its whole holder object goes, not
        // just the component.
        m->Reset();
        scene().Destroy(&m->object());
        m = nullptr;
    }
}

void RealMonsterController::Fill(int iIndex, const std::string& model, int iMonsterLevel,
                                 MONSTER_GRADE eGrade) {
    if (iIndex < 0 || iIndex >= MONSTER_SLOTS)
        return;
    // A reference to the slot, so the new monster assigned below replaces the pointer to the
    // destroyed one.
    RealMonster*& slot = m_Monster[static_cast<std::size_t>(iIndex)];
    if (slot) {
        slot->Reset();
        scene().Destroy(&slot->object());
    }
    engine::SceneObject& holder = object().createChild(names::kRealMonsterSlot + std::to_string(iIndex));
    slot = &holder.addComponent<RealMonster>();
    // Setup runs on the fresh component before SetMonster gives it a model, level and grade.
    slot->Setup();
    slot->SetMonster(iIndex, model, iMonsterLevel, eGrade);
    // OnUpdate switches itself off when the slots are empty; without this call a monster placed
    // after that would not be stepped.
    setNeedsUpdate(true);
}

void RealMonsterController::SetMonster(int iIndex, int iMonsterLevel, int iMonsterIndex) {
    MonsterController& models = Models();
    // An index without a model changes nothing, so a monster already in the slot stays. The grade
    // is drawn only past this test, so a refused index uses up no draw.
    if (iMonsterIndex < 0 || static_cast<std::size_t>(iMonsterIndex) >= models.m_Monsters.size())
        return;
    Fill(iIndex, models.m_Monsters[static_cast<std::size_t>(iMonsterIndex)], iMonsterLevel,
         models.DrawGrade());
}

void RealMonsterController::SetEliteMonster(int iIndex, int iMonsterLevel, int iMonsterIndex) {
    MonsterController& models = Models();
    if (iMonsterIndex < 0 || static_cast<std::size_t>(iMonsterIndex) >= models.m_EliteMonsters.size())
        return;
    Fill(iIndex, models.m_EliteMonsters[static_cast<std::size_t>(iMonsterIndex)], iMonsterLevel,
         Monster::MONSTER_ELITE);
}

void RealMonsterController::SetBossMonster(int iIndex, int iMonsterLevel, int iMonsterIndex) {
    MonsterController& models = Models();
    // The lair boss needs at least two entries in this list; with fewer, Init leaves slot 4 as it
    // was.
    if (iMonsterIndex < 0 || static_cast<std::size_t>(iMonsterIndex) >= models.m_BossMonsters.size())
        return;
    Fill(iIndex, models.m_BossMonsters[static_cast<std::size_t>(iMonsterIndex)], iMonsterLevel,
         Monster::MONSTER_BOSS);
}

// The one bounds check behind the queries and setters below. An index out of range and an empty
// slot both give nullptr, so callers treat them alike.
RealMonster* RealMonsterController::Slot(int iIndex) const {
    if (iIndex < 0 || iIndex >= MONSTER_SLOTS)
        return nullptr;
    return m_Monster[static_cast<std::size_t>(iIndex)];
}

engine::SceneObject* RealMonsterController::GetMonster(int iIndex) const {
    RealMonster* m = Slot(iIndex);
    return m ? m->GetMonster() : nullptr;
}

float RealMonsterController::GetAlpha(int iIndex) const {
    RealMonster* m = Slot(iIndex);
    return m ? m->GetAlpha() : 0.0f;
}

Vec3 RealMonsterController::GetBoundSize(int iIndex) const {
    RealMonster* m = Slot(iIndex);
    return m ? m->GetBoundSize() : Vec3{};
}

void RealMonsterController::SetMoving(int iIndex, bool bMoving) {
    if (RealMonster* m = Slot(iIndex))
        m->SetMoving(bMoving);
}

void RealMonsterController::SetDead(int iIndex, bool bDead) {
    if (RealMonster* m = Slot(iIndex))
        m->SetDead(bDead);
}

std::uint64_t RealMonsterController::SetDamage(int iIndex, int iDamage, bool bCritical) {
    RealMonster* m = Slot(iIndex);
    return m ? m->SetDamage(iDamage, bCritical) : 0;
}

float RealMonsterController::GetHPRate(int iIndex) const {
    RealMonster* m = Slot(iIndex);
    return m ? m->GetHPRate() : 0.0f;
}

// An empty slot is not dead, although GetHPRate gives 0 for it; a rate of 0 alone is no sign of a
// kill.
bool RealMonsterController::IsDead(int iIndex) const {
    RealMonster* m = Slot(iIndex);
    return m && m->IsDead();
}

// An empty slot answers with the same grade as an ordinary monster, so the grade does not show
// whether the slot is filled.
RealMonsterController::MONSTER_GRADE RealMonsterController::GetGrade(int iIndex) const {
    RealMonster* m = Slot(iIndex);
    return m ? m->GetGrade() : Monster::MONSTER_NORMAL;
}

std::int32_t RealMonsterController::GetLevel(int iIndex) const {
    RealMonster* m = Slot(iIndex);
    return m ? m->m_iLevel : 0;
}

} // namespace hs
