#pragma once
// Monster and RealMonster: one slot of a line-up — the model it shows, its health, the
// animator flags, the hit flash and the fade after death.

#include "engine/component.hpp"
#include "platform/math.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hs {
class BalanceController;
class SoundControllerFace;
class AchievementController;
namespace engine {
class Animator;
class Scene;
class SceneObject;
} // namespace engine
} // namespace hs

namespace hs {

class Battle;
class EffectControllerFace;
using platform::Vec3;

// MonsterLinks: the collaborators every monster of a scene shares; a controller finds them
// once for all its line-ups instead of by name for each new monster.
struct MonsterLinks {
    EffectControllerFace* effects = nullptr;
    SoundControllerFace* sound = nullptr;
    AchievementController* achievements = nullptr;

    static MonsterLinks Find(engine::Scene& scene);
};

// A monster of the ordinary battle: its health counts hits (one per strike, two per
// critical strike), whatever the weapon's damage.
class Monster : public engine::Component {
public:
    enum MONSTER_GRADE : std::int32_t {
        MONSTER_WEAK = 0,
        MONSTER_NORMAL = 1,
        MONSTER_STRONG = 2,
        MONSTER_ELITE = 3,
        MONSTER_BOSS = 4,
    };
    // Hits of a Monster, HP factor of a RealMonster, by grade.
    static constexpr std::array<std::int32_t, 5> GRADE_HITS{8, 10, 12, 40, 80};
    // Where every model stands when made, and where the hit effect shows.
    static constexpr Vec3 SPAWN_POSITION{2.0f, 0.0f, 1.6f};
    static constexpr Vec3 SPAWN_ROTATION{0.0f, -110.0f, 0.0f};
    static constexpr Vec3 HIT_EFFECT_POSITION{2.0f, 2.0f, 1.6f};
    static constexpr float HIT_MASK = 0.5f;
    static constexpr float FADE_DELAY = 2.5f;

    engine::SceneObject* m_Monster = nullptr;
    engine::Animator* m_Animator = nullptr;
    // The model's animator parameters, looked up when the model is taken.
    int m_iIsMovingId = -1;
    int m_iIsDeadId = -1;
    // Every drawn part of the model (objects with a visual), in hierarchy order.
    std::vector<engine::SceneObject*> m_Renderer;
    // The fade's and the flash's material entries of those parts, found on their first use:
    // both are written every frame while they play.
    std::vector<float*> m_AlphaEntries;
    std::vector<platform::Colour*> m_HitColorEntries;
    EffectControllerFace* m_EffectController = nullptr;
    SoundControllerFace* m_SoundController = nullptr;
    AchievementController* m_AchievementController = nullptr;
    bool m_IsDead = false;
    float m_fDeadTimer = 0.0f;
    float m_fAlpha = 1.0f;
    float m_fHitMask = 0.0f;
    MONSTER_GRADE m_eGrade = MONSTER_NORMAL;
    std::int32_t m_iMaxHP = 0;
    std::int32_t m_iHP = 0;

    // The set-up step the controller runs right after attaching the monster.
    virtual void Setup();
    // The same set-up with the collaborators already found.
    void SetupWith(const MonsterLinks& links);
    // The engine's own per-frame call: one of the two steps a monster gets per frame. Once
    // faded out for good it sleeps: the controller's step alone then keeps the model hidden,
    // and reviving the monster or giving it a new model wakes it.
    void OnUpdate(float dt) override;

    // Instantiates the model (the template of that name) and fills health by grade.
    // iMonsterIndex is not used: the controller has already picked the model.
    void SetMonster(int iMonsterIndex, std::string_view model, MONSTER_GRADE eGrade);
    // Destroys the model instance.
    void Reset();
    // The battle asks for the walk the monster is already in nearly every frame: the check
    // is shared, the change is the kind's own.
    void SetMoving(bool bMoving);
    virtual void SetDead(bool bDead);
    // One strike: one hit, two on a critical strike.
    void SetDamage(bool bCritical);

    engine::SceneObject* GetMonster() const { return m_Monster; }
    float GetAlpha() const { return m_fAlpha; }
    // Maximum corner of the first drawn part's world box; zero without one.
    Vec3 GetBoundSize() const;
    float GetHPRate() const;
    bool IsDead() const { return m_iHP == 0; }
    MONSTER_GRADE GetGrade() const { return m_eGrade; }

    // The per-frame step: the fade after death, or the hit flash while alive.
    void Step(float dt);

protected:
    // Instantiates the model and keeps its animator and drawn parts.
    void TakeModel(std::string_view model);
    // HP at 0 or below: dead, and the boss's achievement; then the flash and the sound.
    void AfterStrike(bool bCritical);
    // Sets the animator's walk flag, which differs from bMoving.
    virtual void ChangeMoving(bool bMoving);
    // Seconds after death before the fade starts (per step).
    virtual float FadeDelay() const { return FADE_DELAY; }
    // Dead, past every fade delay, alpha spent and the model hidden: a step can only hide
    // the model again.
    bool FadedOut() const;

private:
    // The dead monster's timer and fade, and the living one's hit flash.
    void FadeStep(float dt);
    void FlashStep(float dt);
};

// A monster of the black dragon's lair: a level, health in damage points from the weapon
// table at that level, and triple speed while walking and dying.
class RealMonster : public Monster {
public:
    static constexpr float LAIR_FADE_DELAY = 0.7f;

    BalanceController* m_BalanceController = nullptr;
    Battle* m_BattleController = nullptr;
    std::int32_t m_iLevel = 0;

    void Setup() override;
    void SetMonster(int iMonsterIndex, std::string_view model, int iMonsterLevel, MONSTER_GRADE eGrade);
    void SetDead(bool bDead) override;
    // Removes iDamage from the HP and returns the part the HP absorbed.
    std::uint64_t SetDamage(int iDamage, bool bCritical);

    // GetWeaponDamage(level) x the grade's factor in 32 bits, clamped instead of wrapping.
    static std::int32_t LairHP(std::uint64_t lWeaponDamage, MONSTER_GRADE eGrade);

protected:
    void ChangeMoving(bool bMoving) override;
    float FadeDelay() const override;

private:
    void SetSpeedAfterChange(bool bFlag);
};

} // namespace hs
