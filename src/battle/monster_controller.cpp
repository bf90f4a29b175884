// MonsterController: the ordinary line-up, its draws and the per-slot face the loop uses;
// and the animator graph of the monster models.

#include "battle/monster_controller.hpp"

#include "engine/animator.hpp"
#include "engine/scene.hpp"
#include "faces/scene_names.hpp"
#include "platform/random.hpp"

#include <cstdio>

namespace hs {

namespace {

// Two digits pad small numbers: ("monster", 3, true) gives "monster/03", while ("elite", 3, false)
// gives "elite/3". The result is cut at 31 characters, so a long kind is shortened rather than
// written past the buffer.
std::string numbered(const char* kind, int i, bool twoDigits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, twoDigits ? "%s/%02d" : "%s/%d", kind, i);
    return buf;
}

} // namespace

// These strings go unchanged to scene().Instantiate as template names, so they must match the
// registered ones: "monster/00" to "monster/11", "elite/0" to "elite/3", "boss/0" and "boss/1".
MonsterController::MonsterController() {
    for (int i = 0; i < 12; ++i)
        m_Monsters.push_back(numbered("monster", i, true));
    for (int i = 0; i < 4; ++i)
        m_EliteMonsters.push_back(numbered("elite", i, false));
    for (int i = 0; i < 2; ++i)
        m_BossMonsters.push_back(numbered("boss", i, false));
}

void MonsterController::OnCreate() {
    // The operations capture this, so OnDestroy has to remove the console object before the
    // controller goes.
    auto c = scene().console().scope("MonsterController");
    c.operation("Init", [this](bool bSetBoss) { Init(bSetBoss); });
    c.operation("Reset", [this] { Reset(); });
    c.operation("IsDead", [this](int i) { return IsDead(i); });
    c.operation("GetHPRate", [this](int i) { return GetHPRate(i); });
    c.operation("GetAlpha", [this](int i) { return GetAlpha(i); });
    c.operation("GetGrade", [this](int i) { return static_cast<int>(GetGrade(i)); });
    c.operation("GetHP", [this](int i) {
        Monster* m = Slot(i);
        return m ? m->m_iHP : 0;
    });
}

void MonsterController::OnStart() {
    Init(false);
}

void MonsterController::OnUpdate(float dt) {
    // Each Monster also steps itself in its own OnUpdate, so with equal dt its timers run at
    // double rate: the 0.5 hit mask, losing 2 * dt per step, is gone after about 0.125 s.
    for (Monster* m : m_Monster)
        if (m)
            m->Step(dt);
}

void MonsterController::OnDestroy() {
    scene().console().removeObject("MonsterController");
    m_Monster.fill(nullptr);
}

int MonsterController::DrawIndex(std::size_t count) const {
    platform::Random* random = scene().services().random;
    // The upper bound is excluded, so a count of 12 yields 0 to 11. Without a random source the
    // answer is 0: the first model and, through DrawGrade, a weak grade.
    return random ? random->Range(0, static_cast<int>(count)) : 0;
}

// Of the ten draws two give weak, two strong and six (4 to 9) normal, which GRADE_HITS turns into
// 8, 12 and 10 hits.
MonsterController::MONSTER_GRADE MonsterController::GradeForDraw(int r) {
    if (r <= 1)
        return Monster::MONSTER_WEAK;
    if (r <= 3)
        return Monster::MONSTER_STRONG;
    return Monster::MONSTER_NORMAL;
}

MonsterController::MONSTER_GRADE MonsterController::DrawGrade() const {
    return GradeForDraw(DrawIndex(10));
}

void MonsterController::Init(bool bSetBoss) {
    // Each ordinary slot takes two draws, model then grade; an elite takes one more and the boss
    // none, so a line-up uses nine or eight. Reordering them changes which line-up a given random
    // sequence produces.
    for (int i = 0; i < 4; ++i)
        SetMonster(i, DrawIndex(m_Monsters.size()));
    if (bSetBoss)
        SetBossMonster(4, 0);
    else
        SetEliteMonster(4, DrawIndex(m_EliteMonsters.size()));
}

void MonsterController::Reset() {
    for (Monster*& m : m_Monster) {
        if (!m)
            continue;
        // The model is instantiated through the scene, not under the holder, so it is destroyed
        // separately and first, while the Monster that knows it still exists.
        m->Reset();
        scene().Destroy(&m->object());
        m = nullptr;
    }
}

void MonsterController::Fill(int iIndex, const std::string& model, MONSTER_GRADE eGrade) {
    if (iIndex < 0 || iIndex >= MONSTER_SLOTS)
        return;
    Monster*& slot = m_Monster[static_cast<std::size_t>(iIndex)];
    // A slot filled twice without a reset gives up its old monster rather than leaking it.
    if (slot) {
        slot->Reset();
        scene().Destroy(&slot->object());
    }
    // Each monster sits on an object of its own under the controller, so that a reset can
    // remove it with its object.
    engine::SceneObject& holder = object().createChild(names::kMonsterSlot + std::to_string(iIndex));
    slot = &holder.addComponent<Monster>();
    // Null effects marks the links as not looked up yet; later monsters reuse them without the
    // searches by name.
    if (!m_Links.effects)
        m_Links = MonsterLinks::Find(scene());
    // The links must be set before the first strike, because AfterStrike uses them without a null
    // check.
    slot->SetupWith(m_Links);
    slot->SetMonster(iIndex, model, eGrade);
}

void MonsterController::SetMonster(int iIndex, int iMonsterIndex) {
    // A bad model index returns before a grade is drawn; a bad slot index is turned away only in
    // Fill, after the draw.
    if (iMonsterIndex < 0 || static_cast<std::size_t>(iMonsterIndex) >= m_Monsters.size())
        return;
    Fill(iIndex, m_Monsters[static_cast<std::size_t>(iMonsterIndex)], DrawGrade());
}

void MonsterController::SetEliteMonster(int iIndex, int iMonsterIndex) {
    if (iMonsterIndex < 0 || static_cast<std::size_t>(iMonsterIndex) >= m_EliteMonsters.size())
        return;
    Fill(iIndex, m_EliteMonsters[static_cast<std::size_t>(iMonsterIndex)], Monster::MONSTER_ELITE);
}

void MonsterController::SetBossMonster(int iIndex, int iMonsterIndex) {
    if (iMonsterIndex < 0 || static_cast<std::size_t>(iMonsterIndex) >= m_BossMonsters.size())
        return;
    Fill(iIndex, m_BossMonsters[static_cast<std::size_t>(iMonsterIndex)], Monster::MONSTER_BOSS);
}

// The per-slot methods below get their monster here, so indices -1 and 5 behave exactly like an
// empty slot.
Monster* MonsterController::Slot(int iIndex) const {
    if (iIndex < 0 || iIndex >= MONSTER_SLOTS)
        return nullptr;
    return m_Monster[static_cast<std::size_t>(iIndex)];
}

engine::SceneObject* MonsterController::GetMonster(int iIndex) const {
    Monster* m = Slot(iIndex);
    return m ? m->GetMonster() : nullptr;
}

float MonsterController::GetAlpha(int iIndex) const {
    Monster* m = Slot(iIndex);
    return m ? m->GetAlpha() : 0.0f;
}

Vec3 MonsterController::GetBoundSize(int iIndex) const {
    Monster* m = Slot(iIndex);
    return m ? m->GetBoundSize() : Vec3{};
}

void MonsterController::SetMoving(int iIndex, bool bMoving) {
    if (Monster* m = Slot(iIndex))
        m->SetMoving(bMoving);
}

// Starts or cancels the death animation and fade but leaves the HP alone. IsDead tests the HP, so
// it can still answer false after SetDead(i, true).
void MonsterController::SetDead(int iIndex, bool bDead) {
    if (Monster* m = Slot(iIndex))
        m->SetDead(bDead);
}

void MonsterController::SetDamage(int iIndex, bool bCritical) {
    if (Monster* m = Slot(iIndex))
        m->SetDamage(bCritical);
}

float MonsterController::GetHPRate(int iIndex) const {
    Monster* m = Slot(iIndex);
    return m ? m->GetHPRate() : 0.0f;
}

// An empty slot is not dead, although GetHPRate gives 0 for it just as for a dead monster.
bool MonsterController::IsDead(int iIndex) const {
    Monster* m = Slot(iIndex);
    return m && m->IsDead();
}

MonsterController::MONSTER_GRADE MonsterController::GetGrade(int iIndex) const {
    Monster* m = Slot(iIndex);
    return m ? m->GetGrade() : Monster::MONSTER_NORMAL;
}

std::shared_ptr<const engine::AnimatorGraph> MonsterAnimatorGraph() {
    using engine::AnimatorCondition;
    using engine::ConditionMode;
    auto g = std::make_shared<engine::AnimatorGraph>();
    g->kind = "monster";
    // Monster looks these parameters up by name, so a rename here must be matched by kIsMoving and
    // kIsDead in monster.cpp.
    g->parameters = {{"IsMoving", engine::AnimatorParameterType::Bool, 0},
                     {"IsDead", engine::AnimatorParameterType::Bool, 0}};
    // Fighting is the resting state; the renderer poses the model from the state and its
    // normalized time (bob while walking, lunge while fighting, tilt and sink on death).
    g->states = {
        {"fight", 0.8f, true, 1.0f, {}}, {"walk", 0.6f, true, 1.0f, {}}, {"death", 1.0f, false, 1.0f, {}}};
    g->defaultState = "fight";
    // Death has no direct way to walk: a revived monster returns to fight first and goes on to
    // walk only if IsMoving is set.
    g->transitions = {
        {"", "death", {{"IsDead", ConditionMode::If, 0}}, std::nullopt},
        {"death", "fight", {{"IsDead", ConditionMode::IfNot, 0}}, std::nullopt},
        {"fight", "walk", {{"IsMoving", ConditionMode::If, 0}}, std::nullopt},
        {"walk", "fight", {{"IsMoving", ConditionMode::IfNot, 0}}, std::nullopt},
    };
    return g;
}

} // namespace hs
