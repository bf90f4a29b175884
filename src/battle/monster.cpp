// Monster and RealMonster: model, health, strikes, animator flags, flash and fade.

#include "battle/monster.hpp"

#include "battle/battle.hpp"
#include "battle/model_parts.hpp"
#include "economy/achievement_controller.hpp"
#include "economy/balance_controller.hpp"
#include "engine/animator.hpp"
#include "engine/scene.hpp"
#include "engine/transform_math.hpp"
#include "faces/faces.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hs {

namespace {

constexpr const char* kIsMoving = "IsMoving";
constexpr const char* kIsDead = "IsDead";
constexpr const char* kAlpha = "_Alpha";
constexpr const char* kHitColor = "_HitColor";

} // namespace

// ---- Monster ----

MonsterLinks MonsterLinks::Find(engine::Scene& s) {
    MonsterLinks links;
    links.effects = &s.require<EffectControllerFace>(names::kEffects);
    links.sound = &s.require<SoundControllerFace>(names::kSound);
    links.achievements = &s.require<AchievementController>(names::kAchievements);
    return links;
}

void Monster::Setup() {
    SetupWith(MonsterLinks::Find(scene()));
}

void Monster::SetupWith(const MonsterLinks& links) {
    m_EffectController = links.effects;
    m_SoundController = links.sound;
    m_AchievementController = links.achievements;
    m_IsDead = false;
    m_fDeadTimer = 0.0f;
    m_fAlpha = 1.0f;
    m_fHitMask = 0.0f;
}

void Monster::TakeModel(std::string_view model) {
    Reset();
    setNeedsUpdate(true);
    m_Monster = &scene().Instantiate(model, SPAWN_POSITION, SPAWN_ROTATION);
    m_Animator = m_Monster->getComponentInChildren<engine::Animator>(true);
    m_iIsMovingId = m_Animator ? m_Animator->parameterId(kIsMoving) : -1;
    m_iIsDeadId = m_Animator ? m_Animator->parameterId(kIsDead) : -1;
    m_Renderer = drawnParts(*m_Monster);
}

void Monster::SetMonster(int iMonsterIndex, std::string_view model, MONSTER_GRADE eGrade) {
    (void)iMonsterIndex;
    TakeModel(model);
    if (m_Animator)
        m_Animator->setSpeed(1.0f);
    SetMoving(true);
    SetDead(false);
    m_eGrade = eGrade;
    m_iMaxHP = m_iHP = GRADE_HITS[static_cast<std::size_t>(eGrade)];
}

void Monster::Reset() {
    if (m_Monster)
        scene().Destroy(m_Monster);
    m_Monster = nullptr;
    m_Animator = nullptr;
    m_Renderer.clear();
    m_AlphaEntries.clear();
    m_HitColorEntries.clear();
}

void Monster::SetMoving(bool bMoving) {
    if (m_Animator && m_Animator->getBool(m_iIsMovingId) != bMoving)
        ChangeMoving(bMoving);
}

void Monster::ChangeMoving(bool bMoving) {
    m_Animator->setBool(m_iIsMovingId, bMoving);
}

void Monster::SetDead(bool bDead) {
    if (m_Animator && m_Animator->getBool(m_iIsDeadId) != bDead)
        m_Animator->setBool(m_iIsDeadId, bDead);
    m_IsDead = bDead;
    setNeedsUpdate(true);
}

void Monster::SetDamage(bool bCritical) {
    m_iHP -= bCritical ? 2 : 1;
    AfterStrike(bCritical);
}

void Monster::AfterStrike(bool bCritical) {
    if (m_iHP <= 0) {
        m_iHP = 0;
        SetDead(true);
        if (m_eGrade == MONSTER_BOSS)
            m_AchievementController->Unlock(AchievementController::KillAGoldenDragon);
    }
    m_EffectController->ShowHitEffect(HIT_EFFECT_POSITION);
    m_fHitMask = HIT_MASK;
    m_SoundController->PlaySound(bCritical ? MONSTER_CRITICAL : MONSTER_HIT);
}

Vec3 Monster::GetBoundSize() const {
    if (m_Renderer.empty())
        return {};
    // The drawn box stands on the object's position (the feet): x and z centred, y upward.
    const engine::SceneObject& r = *m_Renderer.front();
    const engine::Affine world = r.worldTransform();
    const Vec3 b = r.bounds;
    Vec3 maxCorner{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                   -std::numeric_limits<float>::infinity()};
    for (int i = 0; i < 8; ++i) {
        const Vec3 local{(i & 1) ? b.x * 0.5f : -b.x * 0.5f, (i & 2) ? b.y : 0.0f,
                         (i & 4) ? b.z * 0.5f : -b.z * 0.5f};
        const Vec3 p = world.apply(local);
        maxCorner = {std::max(maxCorner.x, p.x), std::max(maxCorner.y, p.y), std::max(maxCorner.z, p.z)};
    }
    return maxCorner;
}

float Monster::GetHPRate() const {
    if (m_iMaxHP == 0)
        return 0.0f;
    return static_cast<float>(m_iHP) / static_cast<float>(m_iMaxHP);
}

void Monster::OnUpdate(float dt) {
    Step(dt);
    if (FadedOut())
        setNeedsUpdate(false);
}

// A longer delay than FADE_DELAY would let a faded monster start its fade again.
static_assert(RealMonster::LAIR_FADE_DELAY <= Monster::FADE_DELAY);

bool Monster::FadedOut() const {
    return m_IsDead && m_fAlpha == 0.0f && m_fDeadTimer >= FADE_DELAY &&
           (!m_Monster || !m_Monster->activeSelf());
}

void Monster::Step(float dt) {
    if (m_IsDead) {
        // Faded out for good: the timer is past every delay and nothing else reads it, and
        // alpha minus a positive step stays clamped at zero, so all that is left is hiding
        // the model.
        if (m_fAlpha == 0.0f && m_fDeadTimer >= FADE_DELAY && dt > 0.0f) {
            if (m_Monster && m_Monster->activeSelf())
                m_Monster->setActive(false);
            return;
        }
        FadeStep(dt);
        return;
    }
    if (m_fHitMask > 0.0f)
        FlashStep(dt);
}

// Kept out of Step, which runs ten times a frame and mostly finds nothing to do: inlined,
// these loops would make every one of those calls pay for their registers.
[[gnu::noinline]] void Monster::FadeStep(float dt) {
    // A model without drawn parts still fades (invisibly), so the fight loop that waits
    // for the fade never waits forever.
    m_fDeadTimer += dt;
    if (m_fDeadTimer >= FadeDelay()) {
        m_fAlpha -= dt;
        if (m_fAlpha < 0.0f) {
            m_fAlpha = 0.0f;
            if (m_Monster)
                m_Monster->setActive(false);
            return;
        }
    }
    if (m_fAlpha < 1.0f) {
        if (m_AlphaEntries.size() != m_Renderer.size()) {
            m_AlphaEntries.clear();
            for (engine::SceneObject* r : m_Renderer)
                m_AlphaEntries.push_back(&r->material.floatEntry(kAlpha));
        }
        for (std::size_t i = 0; i < m_Renderer.size(); ++i) {
            m_Renderer[i]->material.castShadows = false;
            *m_AlphaEntries[i] = m_fAlpha;
        }
    }
}

[[gnu::noinline]] void Monster::FlashStep(float dt) {
    m_fHitMask -= 2.0f * dt;
    if (m_fHitMask < 0.0f) {
        m_fHitMask = 0.0f;
    } else {
        const float h = m_fHitMask;
        if (m_HitColorEntries.size() != m_Renderer.size()) {
            m_HitColorEntries.clear();
            for (engine::SceneObject* r : m_Renderer)
                m_HitColorEntries.push_back(&r->material.colourEntry(kHitColor));
        }
        for (platform::Colour* c : m_HitColorEntries)
            *c = {h, h, h, 1.0f};
    }
}

// ---- RealMonster ----

void RealMonster::Setup() {
    Monster::Setup();
    m_BalanceController = &scene().require<BalanceController>(names::kBalance);
    m_BattleController = &scene().require<Battle>(names::kBattle);
}

std::int32_t RealMonster::LairHP(std::uint64_t lWeaponDamage, MONSTER_GRADE eGrade) {
    // The 32-bit product of the table value and the grade's factor, held at the largest
    // 32-bit value where the boss factor would overflow it.
    const std::int64_t damage = static_cast<std::int64_t>(std::min<std::uint64_t>(
        lWeaponDamage, static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())));
    const std::int64_t hp = damage * GRADE_HITS[static_cast<std::size_t>(eGrade)];
    return static_cast<std::int32_t>(std::min<std::int64_t>(hp, std::numeric_limits<std::int32_t>::max()));
}

void RealMonster::SetMonster(int iMonsterIndex, std::string_view model, int iMonsterLevel,
                             MONSTER_GRADE eGrade) {
    (void)iMonsterIndex;
    TakeModel(model);
    SetMoving(true);
    SetDead(false);
    m_eGrade = eGrade;
    m_iLevel = iMonsterLevel;
    const std::uint64_t damage = m_BalanceController->GetWeaponDamage(iMonsterLevel);
    m_iMaxHP = m_iHP = LairHP(damage, eGrade);
}

void RealMonster::SetSpeedAfterChange(bool bFlag) {
    if (m_Animator)
        m_Animator->setSpeed(bFlag ? Battle::BLACK_DRAGON_SPEED : 1.0f);
}

void RealMonster::ChangeMoving(bool bMoving) {
    m_Animator->setBool(m_iIsMovingId, bMoving);
    SetSpeedAfterChange(bMoving);
}

void RealMonster::SetDead(bool bDead) {
    if (m_Animator && m_Animator->getBool(m_iIsDeadId) != bDead) {
        m_Animator->setBool(m_iIsDeadId, bDead);
        SetSpeedAfterChange(bDead);
    }
    m_IsDead = bDead;
    setNeedsUpdate(true);
}

std::uint64_t RealMonster::SetDamage(int iDamage, bool bCritical) {
    const std::int32_t hpBefore = m_iHP;
    const std::int64_t absorbed = std::max<std::int64_t>(0, std::min<std::int64_t>(iDamage, hpBefore));
    // In 64 bits and clamped, so no damage value the caller passes can wrap the HP around.
    const std::int64_t hp = static_cast<std::int64_t>(hpBefore) - iDamage;
    m_iHP = static_cast<std::int32_t>(std::clamp<std::int64_t>(hp, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
    AfterStrike(bCritical);
    return static_cast<std::uint64_t>(absorbed);
}

float RealMonster::FadeDelay() const {
    return m_BattleController->m_bIsBlackDragonsLair ? LAIR_FADE_DELAY : FADE_DELAY;
}

} // namespace hs
