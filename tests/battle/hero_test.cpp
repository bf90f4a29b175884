// The hero: weapon model per 20 levels with its trail, animation flags and speed, the clip
// events' trail and sounds; and the pooled hit effects.

#include "battle/hud_fixture.hpp"
#include "engine/animator.hpp"
#include "engine/effects.hpp"

namespace hs::view_test {
namespace {

using PC = PlayerController;

// Looks the bone up by name under the hero's model on each call. Both the equipped weapon and its
// trail are expected as children of this bone.
engine::SceneObject* hand(ViewRig& rig) {
    return PC::SearchHierarchyForBone(rig.player->m_PlayerObject, PC::WEAPON_HAND_BONE);
}

// The cases fit (level - 1) / 20 in whole numbers: 20 gives 19 / 20 = 0, 21 gives 20 / 20 = 1 and
// 1700 gives 1699 / 20 = 84. Level 0 must also land on index 0.
TEST(HeroWeapon, OneModelPerTwentyLevels) {
    struct Case {
        int level, index;
    } cases[] = {{0, 0}, {1, 0}, {20, 0}, {21, 1}, {40, 1}, {41, 2}, {1700, 84}};
    for (Case c : cases)
        EXPECT_EQ(PC::WeaponIndexForLevel(c.level), c.index) << c.level;
}

TEST(HeroWeapon, SetUpEquipsTheStoredLevelsModelInTheHand) {
    ViewRig rig;
    engine::SceneObject* weapon = rig.player->m_WeaponEquip;
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->visual, "weapon_00");
    EXPECT_EQ(weapon->parent(), hand(rig));
    // Zero offset and unit scale relative to the hand, so the weapon sits exactly on the bone.
    EXPECT_EQ(weapon->localPosition(), (Vec3{}));
    EXPECT_EQ(weapon->localScale(), (Vec3{1, 1, 1}));
    ASSERT_NE(rig.player->m_WeaponTrail, nullptr);
    // The trail hangs on the hand beside the weapon, not under it, and stays dark until a swing
    // event lights it.
    EXPECT_EQ(rig.player->m_WeaponTrail->parent(), hand(rig));
    ASSERT_NE(rig.player->GetWeaponTrail(), nullptr);
    EXPECT_FALSE(rig.player->GetWeaponTrail()->emitting());
    EXPECT_TRUE(rig.player->IsMoving());
}

TEST(HeroWeapon, TheUpgradeFromTwentyToTwentyOneSwapsTheModel) {
    ViewRig rig;
    rig.balance->data.m_iWeaponLevel = 20;
    // Enough money that the price can't make either upgrade below fail.
    rig.balance->data.m_lMoney = BalanceController::MAX_MONEY;
    // The old pointers are only compared by address after the swap, never followed, so it doesn't
    // matter whether their objects still exist.
    engine::SceneObject* old = rig.player->m_WeaponEquip;
    engine::SceneObject* oldTrail = rig.player->m_WeaponTrail;
    ASSERT_TRUE(rig.balance->UpgradeWeapon(20));
    EXPECT_EQ(rig.player->m_iWeaponIndex, 1);
    ASSERT_NE(rig.player->m_WeaponEquip, old);
    EXPECT_EQ(rig.player->m_WeaponEquip->visual, "weapon_01");
    EXPECT_NE(rig.player->m_WeaponTrail, oldTrail);
    // The children are counted after a frame, so that a removal which waits for the frame has been
    // carried out.
    rig.frame(0.01f);
    // Only the new weapon is left in the hand.
    std::size_t weapons = 0;
    // The trail's visual shares the "weapon_" prefix and hangs on the same hand, so it has to be
    // left out by name. Each comparison adds 0 or 1.
    for (engine::SceneObject* c : hand(rig)->children())
        weapons += c->visual.rfind("weapon_", 0) == 0 && c->visual != "weapon_trail";
    EXPECT_EQ(weapons, 1u);

    // Levels within the same twenty keep the model.
    engine::SceneObject* current = rig.player->m_WeaponEquip;
    // Level 22 gives 21 / 20 = 1, the index already shown, so the very same object must stay in
    // the hand.
    ASSERT_TRUE(rig.balance->UpgradeWeapon(21));
    EXPECT_EQ(rig.player->m_WeaponEquip, current);
}

// The weapon table has no top level; levels past the last model keep showing the last one
// instead of reaching past the model list.
TEST(HeroWeapon, IndicesOutsideTheModelsShowTheNearestModel) {
    ViewRig rig;
    struct Case {
        int index;
        const char* model;
    } cases[] = {{84, "weapon_84"},
                 {PC::WeaponIndexForLevel(1701), "weapon_84"},
                 {500, "weapon_84"},
                 {-1, "weapon_00"},
                 {3, "weapon_03"}};
    // SetWeapon takes an index, not a level. Level 1701 gives 1700 / 20 = 85, one past the last
    // model, and is held at 84; -1 is held at 0. The closing 3 shows that an index in range is
    // still taken as it is.
    for (const Case& c : cases) {
        rig.player->SetWeapon(c.index);
        ASSERT_NE(rig.player->m_WeaponEquip, nullptr);
        EXPECT_EQ(rig.player->m_WeaponEquip->visual, c.model) << c.index;
        EXPECT_EQ(rig.player->m_WeaponEquip->parent(), hand(rig)) << c.index;
    }
}

TEST(HeroWeapon, TrailPointsSlideHalfTheirDistanceTowardTheGrip) {
    ViewRig rig;
    // Before the slide the template puts the start at 0.3 and the end at 1.5 up the blade.
    engine::SceneObject* weapon = rig.player->m_WeaponEquip;
    engine::SceneObject* end = PC::SearchHierarchyForBone(weapon, PC::TRAIL_END_NODE);
    engine::SceneObject* start = PC::SearchHierarchyForBone(weapon, PC::TRAIL_START_NODE);
    ASSERT_TRUE(end && start);
    // The points are 1.5 - 0.3 = 1.2 apart, so each moves down by 0.6: the end to 0.9, the start
    // to -0.3. As both move equally, the length of the trail stays 1.2.
    EXPECT_NEAR(end->localPosition().y, 0.9f, 1e-5f);
    EXPECT_NEAR(start->localPosition().y, -0.3f, 1e-5f);
    EXPECT_NEAR((end->position() - start->position()).magnitude(), 1.2f, 1e-5f);
}

TEST(HeroAnimation, FlagsSpeedAndReset) {
    ViewRig rig;
    engine::Animator& a = *rig.player->m_Animator;
    rig.battle->lair = true;
    rig.player->SetMoving(false);
    EXPECT_FALSE(rig.player->m_bIsMoving);
    EXPECT_EQ(a.speed(), 1.0f);
    rig.player->SetMoving(true);
    EXPECT_TRUE(a.getBool("IsMoving"));
    // Only moving inside the lair gives speed 3; standing or waiting there gives 1.
    EXPECT_EQ(a.speed(), 3.0f);
    rig.player->SetWaiting(true);
    EXPECT_EQ(a.speed(), 1.0f);
    rig.battle->lair = false;
    // Moving is switched off and on again so that the speed is set anew with the lair flag now
    // false.
    rig.player->SetMoving(false);
    rig.player->SetMoving(true);
    EXPECT_EQ(a.speed(), 1.0f);

    rig.player->SetMoving(false);
    // Lets the graph really reach idle, so that the reset has a state to leave. No frame runs
    // after the reset, hence the exact time of 0.
    rig.frame(0.5f);
    EXPECT_EQ(a.currentStateName(), "idle");
    rig.player->ResetAnimator();
    EXPECT_TRUE(a.getBool("IsMoving"));
    EXPECT_FALSE(a.getBool("IsWaiting"));
    EXPECT_EQ(a.currentStateName(), "move_run");
    EXPECT_EQ(a.normalizedTime(), 0.0f);
    EXPECT_TRUE(rig.player->IsMoving());
}

TEST(HeroEvents, TheSwingLightsTheTrailAndOtherFramesFadeIt) {
    ViewRig rig;
    Player* hero = rig.player->m_PlayerObject->getComponent<Player>();
    ASSERT_NE(hero, nullptr);
    engine::TrailEffect& trail = *rig.player->GetWeaponTrail();
    // The event is called by hand, without waiting for the clip: 1.0 is the swing, while 0.5 below
    // only starts the fade and plays no sound.
    hero->AnimationEvent(1.0f);
    EXPECT_TRUE(trail.emitting());
    EXPECT_EQ(rig.sound->count(SWING), 1);
    hero->AnimationEvent(0.5f);
    EXPECT_EQ(hero->GetEventFrame(), 0.5f);
    rig.frame(0.25f);
    EXPECT_LT(trail.opacity(), 1.0f);
    EXPECT_GT(trail.opacity(), 0.0f);
    // 0.55 s after the fade began it must be complete, while at 0.25 s it was still partway.
    rig.frame(0.3f);
    EXPECT_EQ(trail.opacity(), 0.0f);
    EXPECT_EQ(rig.sound->count(SWING), 1);

    // (The frames above walked the hero, whose clip stepped on its own.)
    const int steps = rig.sound->count(STEP);
    hero->WalkAnimationEvent(0.0f);
    EXPECT_EQ(rig.sound->count(STEP), steps + 1);
    // While the opening shows, the same event must play no step sound.
    rig.balance->m_bShowOpening = true;
    hero->WalkAnimationEvent(0.0f);
    EXPECT_EQ(rig.sound->count(STEP), steps + 1);
}

TEST(HeroEvents, TheGraphSwingsOncePerStrikeWhileFightingAndStepsWhileWalking) {
    ViewRig rig;
    // 1.2 s is two cycles of 0.6 s, so 2 * 2 = 4 steps.
    rig.advance(1.2f, 0.05f); // walking: two steps per 0.6 s cycle
    EXPECT_EQ(rig.sound->count(STEP), 4);
    EXPECT_EQ(rig.sound->count(SWING), 0);
    rig.player->SetMoving(false);
    rig.advance(3.3f, 0.01f);
    // About one swing per 0.33 s; one more or less is allowed for where the clip stands at either
    // end.
    EXPECT_NEAR(rig.sound->count(SWING), 10, 1);
    rig.player->SetWaiting(true);
    const int swings = rig.sound->count(SWING);
    rig.advance(2.0f, 0.05f);
    EXPECT_EQ(rig.sound->count(SWING), swings);
}

TEST(HitEffects, PooledAndShownForHalfASecond) {
    ViewRig rig;
    EffectController& fx = *rig.effects;
    ASSERT_NE(fx.m_HitEffectPool, nullptr);
    EXPECT_EQ(fx.m_HitEffectPool->idleCount(), 3u);
    for (int i = 0; i < 4; ++i)
        fx.ShowHitEffect({2.0f, 2.0f, 1.6f});
    EXPECT_EQ(fx.m_HitEffectList.size(), 4u);
    // Three idle effects are used up, the fourth call adds three more and takes one: 3 - 1 = 2.
    EXPECT_EQ(fx.m_HitEffectPool->idleCount(), 2u); // grew by its batch for the fourth
    engine::SceneObject* shown = fx.m_HitEffectList.front().m_GameObject;
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_EQ(shown->position(), (Vec3{2.0f, 2.0f, 1.6f}));
    EXPECT_EQ(shown->visual, "hit_effect");
    rig.frame(0.25f);
    EXPECT_EQ(fx.m_HitEffectList.size(), 4u);
    // 0.25 + 0.25 is exactly 0.5 in floating point, so the effect ends on this very frame with no
    // rounding to allow for.
    rig.frame(0.25f);
    EXPECT_TRUE(fx.m_HitEffectList.empty());
    EXPECT_FALSE(shown->activeSelf());
    // The four shown effects return to the two idle ones, so the pool keeps its grown size. The
    // object is switched off rather than destroyed, which is why its pointer can still be read.
    EXPECT_EQ(fx.m_HitEffectPool->idleCount(), 6u);
    // With the list empty the controller rests; the next hit's effect still goes after 0.5 s.
    rig.frame(0.25f);
    fx.ShowHitEffect({2.0f, 2.0f, 1.6f});
    rig.frame(0.25f);
    EXPECT_EQ(fx.m_HitEffectList.size(), 1u);
    rig.frame(0.25f);
    EXPECT_TRUE(fx.m_HitEffectList.empty());
}

} // namespace
} // namespace hs::view_test
