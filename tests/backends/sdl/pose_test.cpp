/*
 * Pins down how a visual name, a state name, a time and a hit strength turn into a drawable pose.
 * Names are first sorted into model kinds, motions and draw bands, and the later tests sample
 * poses at chosen times and compare them. Most checks are inequalities between samples, so
 * amplitudes can be retuned while the direction and order of a movement stay fixed. Exact
 * comparisons mark the rest values, held last poses and landing points. Effects, shadows and the
 * diver's jumps are sampled the same way.
 */
#include "backends/sdl/pose.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace hs::sdl {
namespace {

// Builds the pose input in the order visual, state, time, hit strength. Leaving out the last
// argument means no hit, so a test sees the motion without recoil.
Pose at(std::string_view visual, std::string_view state, float t, float hit = 0.0f) {
    return poseOf({visual, state, t, hit});
}

// The table holds near misses on purpose: pet_2 is a pet but pet_attack is a prop, and map_3 and
// map_3_far differ only in their ending yet go to different bands. Matching on the first part of a
// name alone would fail here.
TEST(Pose, NamesSortModelsMotionsAndDrawBands) {
    struct Case {
        const char* visual;
        ModelKind kind;
        DrawBand band;
    };
    for (const Case& c :
         {Case{"hero", ModelKind::Hero, DrawBand::World},
          Case{"monster_03", ModelKind::Monster, DrawBand::World},
          Case{"elite_2", ModelKind::Monster, DrawBand::World},
          Case{"boss_1", ModelKind::Monster, DrawBand::World}, Case{"pet_2", ModelKind::Pet, DrawBand::World},
          Case{"pet_attack", ModelKind::Prop, DrawBand::World},
          Case{"chest_gold", ModelKind::Prop, DrawBand::World},
          Case{"weapon_07", ModelKind::Prop, DrawBand::World},
          Case{"battle_backdrop", ModelKind::Prop, DrawBand::Backdrop},
          Case{"map_3", ModelKind::Prop, DrawBand::Map},
          Case{"map_3_far", ModelKind::Prop, DrawBand::FarLayer}}) {
        EXPECT_EQ(modelKindOf(c.visual), c.kind) << c.visual;
        EXPECT_EQ(drawBandOf(c.visual), c.band) << c.visual;
    }
    // Both monster graphs' names, the hero's and the pets'.
    for (const char* s : {"move", "walk", "move_run"})
        EXPECT_EQ(motionOf(s), Motion::Walk) << s;
    for (const char* s : {"fight", "attack_00"})
        EXPECT_EQ(motionOf(s), Motion::Fight) << s;
    for (const char* s : {"die", "death"})
        EXPECT_EQ(motionOf(s), Motion::Death) << s;
    EXPECT_EQ(motionOf("idle"), Motion::Idle);
    EXPECT_EQ(motionOf(""), Motion::Still);

    // Hovering depends on the individual model and not on its kind: monster_03 hovers while
    // monster_04 does not.
    EXPECT_TRUE(hoversInPlace("monster_03"));
    EXPECT_TRUE(hoversInPlace("monster_09"));
    EXPECT_TRUE(hoversInPlace("pet_2"));
    EXPECT_FALSE(hoversInPlace("monster_04"));
    EXPECT_TRUE(isWeapon("weapon_84"));
    EXPECT_FALSE(isWeapon("hero_hand"));
    // The result is optional, so a model without a separate hand picture gives an empty value, as
    // the monster does below.
    EXPECT_EQ(handPictureOf("hero"), std::optional<std::string_view>("world/hero_hand"));
    EXPECT_FALSE(handPictureOf("monster_01"));
}

TEST(Pose, TheHeroWindsUpChopsAndLeavesATrailOnlyAfterTheChop) {
    const Pose windUp = at("hero", "attack_00", 0.35f);
    const Pose chopped = at("hero", "attack_00", 0.60f);
    EXPECT_LT(windUp.weapon, -30.0f) << "raised behind the head";
    EXPECT_GT(chopped.weapon, 80.0f) << "swung through, forward and down";
    EXPECT_GT(chopped.offset.x, windUp.offset.x) << "he lunges into the chop";
    EXPECT_GT(chopped.tilt, 0.0f);
    // One strike period loops without a jump, and later loops repeat the first.
    const Pose start = at("hero", "attack_00", 0.0f), end = at("hero", "attack_00", 0.9999f);
    // The end is sampled at 0.9999 because a time of exactly 1 would already belong to the next
    // loop, and the test would compare the start with itself.
    EXPECT_NEAR(start.weapon, end.weapon, 0.1f);
    EXPECT_NEAR(start.offset.x, end.offset.x, 0.01f);
    // Time 7.6 is seven whole strikes plus 0.6. The small tolerance covers the rounding left when
    // the whole loops are taken off a float.
    EXPECT_NEAR(at("hero", "attack_00", 7.6f).weapon, at("hero", "attack_00", 0.6f).weapon, 1e-3f);

    EXPECT_EQ(windUp.trailStrength, 0.0f) << "no trail while winding up";
    for (float t : {0.45f, 0.55f, 0.65f, 0.75f}) {
        const Pose p = at("hero", "attack_00", t);
        EXPECT_GT(p.trailStrength, 0.0f) << t;
        EXPECT_LE(p.trailStrength, 1.0f) << t;
        EXPECT_LT(p.trailFrom, p.trailTo) << "the trail runs from the old blade to the new, at " << t;
    }
    // The trail is strongest soon after the chop and then fades, so 0.55 must beat 0.75, and by
    // 0.85 it is exactly zero.
    EXPECT_GT(at("hero", "attack_00", 0.55f).trailStrength, at("hero", "attack_00", 0.75f).trailStrength);
    EXPECT_EQ(at("hero", "attack_00", 0.85f).trailStrength, 0.0f) << "faded before the next wind-up";
}

TEST(Pose, WalkersHopEachStepWhileFliersBob) {
    // The hero's run cycle has two steps: on the ground at 0 and 0.5, up in between.
    EXPECT_NEAR(at("hero", "move_run", 0.0f).offset.y, 0.0f, 1e-4f);
    EXPECT_NEAR(at("hero", "move_run", 0.5f).offset.y, 0.0f, 1e-4f);
    EXPECT_GT(at("hero", "move_run", 0.25f).offset.y, 0.05f);
    // Both steps of the cycle reach the same height, so neither foot seems to limp.
    EXPECT_NEAR(at("hero", "move_run", 0.25f).offset.y, at("hero", "move_run", 0.75f).offset.y, 1e-4f);
    for (const char* walker : {"monster_01", "pet_0"}) {
        float low = 1e9f, high = -1e9f;
        // Twenty samples 0.05 apart cover one cycle from 0 to 0.95. The start values of low and
        // high lie far outside any hop, so the first sample replaces both.
        for (int i = 0; i < 20; ++i) {
            const float y = at(walker, "move_run", static_cast<float>(i) / 20.0f).offset.y;
            low = std::min(low, y);
            high = std::max(high, y);
        }
        EXPECT_GE(low, -1e-4f) << walker << " never sinks into the ground while walking";
        EXPECT_GT(high, 0.05f) << walker << " hops";
    }
    // Fliers go up and down around their height instead, walking or fighting.
    for (const char* flier : {"monster_03", "pet_2"}) {
        // A quarter and three quarters of the cycle are the high and low side of the bob. Unlike a
        // walker's offset, a flier's goes below zero.
        EXPECT_GT(at(flier, "move", 0.25f).offset.y, 0.1f) << flier;
        EXPECT_LT(at(flier, "move", 0.75f).offset.y, -0.1f) << flier;
    }
    // Only the size of the offset is checked, so a fighting flier may be above or below its height
    // at this moment.
    EXPECT_GT(std::fabs(at("monster_09", "fight", 0.25f).offset.y), 0.1f);
    EXPECT_EQ(at("monster_01", "fight", 0.25f).offset.y, 0.0f) << "a walker stands on the ground to fight";
}

TEST(Pose, MonstersRecoilWithTheFlashAndFallBackOnDeath) {
    const Pose calm = at("monster_01", "fight", 0.0f, 0.0f);
    // Same state and time as the calm pose, so the hit strength alone explains the difference. The
    // push grows with it: 0.5 moves the monster further than 0.1, and 0.1 further than none.
    const Pose struck = at("monster_01", "fight", 0.0f, 0.5f);
    const Pose fading = at("monster_01", "fight", 0.0f, 0.1f);
    EXPECT_GT(struck.offset.x, calm.offset.x + 0.1f) << "pushed back, away from the hero";
    EXPECT_GT(struck.offset.x, fading.offset.x);
    EXPECT_GT(fading.offset.x, calm.offset.x);

    const Pose falling = at("monster_01", "death", 0.3f);
    const Pose fallen = at("monster_01", "death", 1.0f);
    EXPECT_GT(falling.tilt, 0.0f);
    EXPECT_GT(fallen.tilt, falling.tilt);
    EXPECT_LT(fallen.offset.y, 0.0f) << "it sinks";
    // The clip plays once: later times hold the last pose, and the flash adds no recoil.
    EXPECT_EQ(at("monster_01", "death", 3.7f, 0.5f).tilt, fallen.tilt);
    // Equality is exact because a time past the end must give the very pose of time 1.0, even
    // though this call also passes a hit of 0.5.
    EXPECT_EQ(at("monster_01", "death", 3.7f, 0.5f).offset.x, fallen.offset.x);
    EXPECT_LT(at("monster_03", "death", 1.0f).offset.y, -0.5f) << "a flier drops to the ground";
}

TEST(Pose, PetsPounceOnTheirActionAndPropsStayStill) {
    const Pose pounce = at("pet_1", "attack_00", 0.5f);
    EXPECT_GT(pounce.offset.y, 0.3f);
    EXPECT_GT(pounce.offset.x, 0.0f);
    EXPECT_NEAR(at("pet_1", "attack_00", 2.0f).offset.y, 0.0f, 1e-4f) << "landed, and it stays landed";

    // Both a walking state and a hit of 0.5 are passed, and a prop must ignore the two and keep
    // zero offset, zero tilt and unit scale.
    const Pose still = at("chest", "move", 0.3f, 0.5f);
    // The extra parentheses are needed: without them the preprocessor would split the braced value
    // at its comma into two macro arguments.
    EXPECT_EQ(still.offset, (platform::Vec2{0, 0}));
    EXPECT_EQ(still.tilt, 0.0f);
    EXPECT_EQ(still.squash, (platform::Vec2{1, 1}));

    // Broken times give a usable pose rather than NaNs on the screen.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN spreads through arithmetic, and comparisons with it are false, so a simple range check
    // can let it pass. The states cover walking, fighting, dying and idling, and the monster gets
    // NaN as its hit strength as well.
    for (const char* state : {"move_run", "attack_00", "death", "idle"}) {
        const Pose p = at("hero", state, nan);
        EXPECT_TRUE(std::isfinite(p.offset.x) && std::isfinite(p.offset.y) && std::isfinite(p.tilt) &&
                    std::isfinite(p.weapon))
            << state;
        EXPECT_TRUE(std::isfinite(at("monster_01", state, nan, nan).tilt)) << state;
    }
}

TEST(Pose, EffectsPopAndFadeAndShadowsShrinkWithHeight) {
    // The arguments are the effect's age and its duration. At 0.5 of 0.5 it has faded out
    // completely, and an age of 9 stays at zero instead of starting over.
    const EffectLook born = effectLookAt(0.0f, 0.5f), open = effectLookAt(0.2f, 0.5f),
                     gone = effectLookAt(0.5f, 0.5f);
    EXPECT_LT(born.scale, open.scale);
    EXPECT_EQ(born.alpha, 1.0f);
    EXPECT_EQ(gone.alpha, 0.0f);
    EXPECT_EQ(effectLookAt(9.0f, 0.5f).alpha, 0.0f);
    // With a duration of zero there is no fraction of a lifetime to compute, so the effect stays
    // fully opaque.
    EXPECT_EQ(effectLookAt(0.1f, 0.0f).alpha, 1.0f) << "an effect without a duration just shows";

    EXPECT_EQ(shadowAt(0.0f).scale, 1.0f);
    EXPECT_EQ(shadowAt(0.0f).alpha, 1.0f);
    EXPECT_LT(shadowAt(5.0f).scale, shadowAt(1.0f).scale);
    EXPECT_LT(shadowAt(5.0f).alpha, shadowAt(1.0f).alpha);
    // The shadow keeps fading with height but must not reach zero, even at 100 units.
    EXPECT_GT(shadowAt(100.0f).alpha, 0.0f) << "a chest high up still marks where it will land";
    EXPECT_EQ(shadowAt(-2.0f).scale, 1.0f) << "below the ground counts as on it";
}

TEST(Pose, TheDiverArcsIntoTheShaftAndSinksOutOfSight) {
    const auto dive = [](const char* state, float t) { return at("diver", state, t); };
    EXPECT_EQ(dive("jump_03", 0.0f).offset.x, 0.0f);
    // 0.45 is halfway through the jump, which reaches its landing point at 0.9.
    EXPECT_GT(dive("jump_03", 0.45f).offset.y, 2.0f) << "up over the rim";
    EXPECT_FLOAT_EQ(dive("jump_03", 0.9f).offset.x, 5.5f) << "over the middle at the splash";
    // 1.5 lies past the end of the clip, so the depth of -7 has to be held rather than replayed
    // from the top.
    EXPECT_FLOAT_EQ(dive("jump_07", 1.5f).offset.y, -7.0f) << "held under the gold after the clip";
    EXPECT_NE(dive("rest01", 0.5f).squash.y, 1.0f);
    EXPECT_GT(dive("rest02", 0.25f).offset.y, 0.0f);
    // Called directly because the helper above fixes the visual to diver, and this clip belongs to
    // another one.
    EXPECT_GE(at("diver_getitem", "getitem_2", 0.25f).offset.y, 0.3f);
    // A broken time leaves the diver at x 0, where the jump_03 check above also starts.
    EXPECT_EQ(dive("jump_01", std::numeric_limits<float>::quiet_NaN()).offset.x, 0.0f);
}

} // namespace
} // namespace hs::sdl
