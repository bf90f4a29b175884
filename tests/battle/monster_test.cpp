// Monsters: grades, hits and damage points, boss unlock, animator flags, flash and fade.

#include "battle/model_parts.hpp"
#include "battle_fixture.hpp"
#include "engine/animator.hpp"

#include <array>
#include <set>
#include <string>

namespace hs::test {
namespace {

// The fade and the flash reach every part that draws, hidden ones too, and only those.
TEST(Monster, DrawnPartsAreEveryPartWithAVisual) {
    // Declared before the scene and so destroyed after it, since the scene is built on these
    // services.
    engine::HeadlessServices headless;
    engine::Scene scene{headless.services(), 1, "parts"};
    engine::SceneObject& root = scene.createObject("model");
    root.visual = "monster/00";
    engine::SceneObject& bone = root.createChild("bone");
    engine::SceneObject& blade = bone.createChild("blade");
    blade.visual = "weapon_00";
    engine::SceneObject& hidden = root.createChild("hidden");
    hidden.visual = "glow";
    hidden.setActive(false);
    // The vector comparison fixes the order too: a parent before its children, and children in the
    // order they were made. The bone draws nothing and is left out, yet the search goes on through
    // it to the blade.
    EXPECT_EQ(drawnParts(root), (std::vector<engine::SceneObject*>{&root, &blade, &hidden}));
    EXPECT_EQ(drawnParts(bone), (std::vector<engine::SceneObject*>{&blade}));
}

// Draws 0 and 1 give weak, 2 and 3 strong, 4 to 9 normal, so ten equally likely draws make 20, 20
// and 60 percent.
TEST(Monster, GradeOfAnOrdinarySlotByDraw) {
    const Monster::MONSTER_GRADE expected[10] = {
        Monster::MONSTER_WEAK,   Monster::MONSTER_WEAK,   Monster::MONSTER_STRONG, Monster::MONSTER_STRONG,
        Monster::MONSTER_NORMAL, Monster::MONSTER_NORMAL, Monster::MONSTER_NORMAL, Monster::MONSTER_NORMAL,
        Monster::MONSTER_NORMAL, Monster::MONSTER_NORMAL};
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ(MonsterController::GradeForDraw(r), expected[r]) << r;
}

// Through the controller's own draws: ordinary slots are 20 % weak, 60 % normal, 20 %
// strong on any of the twelve models; slot 4 is an elite on one of the four.
TEST(Monster, OrdinaryLineUpsDrawGradesAndModelsFromTheirWholeRanges) {
    BattleRig rig;
    MonsterController& mc = *rig.monsters;
    std::array<int, 5> grades{};
    std::set<std::string> models, elites;
    constexpr int kLineUps = 500;
    for (int n = 0; n < kLineUps; ++n) {
        // The rig already comes with a line-up, and each pass leaves another, so the slots are
        // emptied before every Init.
        mc.Reset();
        mc.Init(false);
        for (int i = 0; i < 4; ++i) {
            ++grades[static_cast<std::size_t>(mc.GetGrade(i))];
            models.insert(mc.GetMonster(i)->visual);
        }
        ASSERT_EQ(mc.GetGrade(4), Monster::MONSTER_ELITE);
        elites.insert(mc.GetMonster(4)->visual);
    }
    constexpr int kSlots = 4 * kLineUps;
    // 500 line-ups of four ordinary slots make 2000 draws: about 400 weak, 1200 normal and 400
    // strong. The margin of 80 is more than three standard deviations for each count, so chance
    // alone should rarely fail it.
    EXPECT_NEAR(grades[Monster::MONSTER_WEAK], kSlots * 0.2, kSlots * 0.04);
    EXPECT_NEAR(grades[Monster::MONSTER_NORMAL], kSlots * 0.6, kSlots * 0.04);
    EXPECT_NEAR(grades[Monster::MONSTER_STRONG], kSlots * 0.2, kSlots * 0.04);
    EXPECT_EQ(grades[Monster::MONSTER_ELITE] + grades[Monster::MONSTER_BOSS], 0);
    // With 2000 draws over twelve models, one that is missing points to a range cut short rather
    // than to bad luck.
    EXPECT_EQ(models.size(), 12u);
    EXPECT_EQ(elites, (std::set<std::string>{"elite/0", "elite/1", "elite/2", "elite/3"}));
}

TEST(Monster, HitsByGradeAndTheBossLineUp) {
    BattleRig rig;
    MonsterController& mc = *rig.monsters;
    mc.Reset();
    // An empty slot answers queries with harmless values: no object, alpha 0 and not dead. Callers
    // must not take "not dead" to mean that a monster is there.
    EXPECT_EQ(mc.GetMonster(0), nullptr);
    EXPECT_EQ(mc.GetAlpha(0), 0.0f);
    EXPECT_FALSE(mc.IsDead(0));
    mc.Init(true);
    EXPECT_EQ(mc.GetGrade(4), Monster::MONSTER_BOSS);
    EXPECT_EQ(mc.m_Monster[4]->m_iMaxHP, 80);
    EXPECT_EQ(mc.GetMonster(4)->visual, "boss/0");
    for (int i = 0; i < 4; ++i) {
        const Monster& m = *mc.m_Monster[static_cast<std::size_t>(i)];
        // The grade is drawn at random, so the expected hits are looked up by the grade this slot
        // got; the check holds for any draw.
        EXPECT_EQ(m.m_iHP, Monster::GRADE_HITS[static_cast<std::size_t>(m.m_eGrade)]);
        // rfind from position 0 can match only at the start, so a result of 0 means that the name
        // begins with "monster/".
        EXPECT_EQ(m.GetMonster()->visual.rfind("monster/", 0), 0u);
        EXPECT_EQ(m.GetMonster()->position(), Monster::SPAWN_POSITION);
        EXPECT_TRUE(m.m_Animator->getBool("IsMoving"));
    }
    // The console takes its arguments as strings and its results are compared as text, so the boss
    // grade reads as its number, 4. The commands act on the same controller, as the checks through
    // mc after the console's Reset and Init show.
    engine::ConsoleRegistry& console = rig.scene.console();
    EXPECT_EQ(engine::formatConsoleValue(console.call("MonsterController.GetGrade", {"4"})), "4");
    EXPECT_EQ(engine::formatConsoleValue(console.call("MonsterController.GetHP", {"4"})), "80");
    console.call("MonsterController.Reset", {});
    console.call("MonsterController.Init", {"false"});
    EXPECT_EQ(mc.GetGrade(4), Monster::MONSTER_ELITE);
    EXPECT_EQ(mc.m_Monster[4]->m_iMaxHP, 40);
    EXPECT_EQ(mc.GetMonster(4)->visual.rfind("elite/", 0), 0u);
}

TEST(Monster, StrikesRemoveHitsAndAKillUnlocksTheBossAchievement) {
    BattleRig rig;
    MonsterController& mc = *rig.monsters;
    mc.Reset();
    mc.Init(true);
    Monster& boss = *mc.m_Monster[4];
    // One hit left, so a single strike kills. The strike alone must then set the dead flag and the
    // animator's, without a call to SetDead.
    boss.m_iHP = 1;
    mc.SetDamage(4, true);
    EXPECT_EQ(boss.m_iHP, 0);
    EXPECT_TRUE(mc.IsDead(4));
    EXPECT_TRUE(boss.m_IsDead);
    EXPECT_TRUE(boss.m_Animator->getBool("IsDead"));
    EXPECT_EQ(mc.GetHPRate(4), 0.0f);
    EXPECT_TRUE(rig.service->has("unlock achievement_kill_a_golden_dragon"));
    EXPECT_EQ(rig.sound->count(MONSTER_CRITICAL), 1);
    ASSERT_EQ(rig.effects->hits.size(), 1u);
    // The effect appears at one fixed place shared by all monsters, not at the position of the one
    // struck.
    EXPECT_EQ(rig.effects->hits[0], Monster::HIT_EFFECT_POSITION);
    EXPECT_FLOAT_EQ(boss.m_fHitMask, 0.5f);
    // A further strike keeps it at 0.
    mc.SetDamage(4, false);
    // Health stops at 0 instead of going negative, but the strike still plays its sound.
    EXPECT_EQ(boss.m_iHP, 0);
    EXPECT_EQ(rig.sound->count(MONSTER_HIT), 1);

    Monster& m = *mc.m_Monster[0];
    m.m_iHP = m.m_iMaxHP = 10;
    mc.SetDamage(0, false);
    // An ordinary strike removes exactly one hit, whatever the weapon: 9 of 10 are left, a rate of
    // 0.9.
    EXPECT_FLOAT_EQ(mc.GetHPRate(0), 0.9f);
}

TEST(Monster, LairHealthIsTheWeaponTableTimesTheGradeClampedTo32Bits) {
    // The weak grade multiplies by 8 (4 x 8 = 32) and the boss by 80 (2677 x 80 = 214160).
    EXPECT_EQ(RealMonster::LairHP(4, Monster::MONSTER_WEAK), 32);
    EXPECT_EQ(RealMonster::LairHP(2677, Monster::MONSTER_BOSS), 214160);
    // 100,000,000 x 80 is 8,000,000,000, far over the 32-bit limit of 2,147,483,647, so the result
    // stops there.
    EXPECT_EQ(RealMonster::LairHP(100'000'000, Monster::MONSTER_BOSS), INT32_MAX);
    // Here the product would wrap even in 64 bits, so the clamp cannot rest on multiplying first
    // and comparing afterwards.
    EXPECT_EQ(RealMonster::LairHP(UINT64_MAX, Monster::MONSTER_NORMAL), INT32_MAX);
}

TEST(Monster, LairLineUpsClimbOneLevelPerSlotWithTheBossEveryFiftieth) {
    BattleRig rig;
    RealMonsterController& rc = *rig.lairMonsters;
    // With the last argument true the slots climb from the given level, 46 to 50, and slot 4 lands
    // on a multiple of 50, which makes it the lair boss.
    rc.Init(false, 46, true);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rc.GetLevel(i), 46 + i);
    EXPECT_EQ(rc.GetGrade(4), Monster::MONSTER_BOSS);
    EXPECT_EQ(rc.GetMonster(4)->visual, "boss/1");
    // Health comes from the weapon damage at the slot's own level, 50, not from the level 46 the
    // line-up started at.
    EXPECT_EQ(rc.m_Monster[4]->m_iMaxHP,
              RealMonster::LairHP(rig.balance->GetWeaponDamage(50), Monster::MONSTER_BOSS));
    rc.Reset();
    // With the two flags the other way round all five slots stay at level 7, and slot 4 is the
    // ordinary boss model although 7 + 4 is no multiple of 50.
    rc.Init(true, 7, false);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rc.GetLevel(i), 7);
    EXPECT_EQ(rc.GetMonster(4)->visual, "boss/0");
}

// Lair battles start at levels 1, 6, 11, ...; slot 4 climbs to L + 4, so every tenth
// battle (46, 96, 146, ...) ends with the lair boss and the others with an elite.
TEST(Monster, EveryTenthLairBattleEndsWithTheLairBoss) {
    BattleRig rig;
    RealMonsterController& rc = *rig.lairMonsters;
    int bosses = 0;
    // Forty battles, at levels 1 to 196. The four listed levels put slot 4 at 50, 100, 150 and
    // 200.
    for (int level = 1; level <= 196; level += 5) {
        rc.Reset();
        rc.Init(false, level, true);
        const bool boss = level == 46 || level == 96 || level == 146 || level == 196;
        EXPECT_EQ(rc.GetLevel(4), level + 4) << level;
        EXPECT_EQ(rc.GetGrade(4), boss ? Monster::MONSTER_BOSS : Monster::MONSTER_ELITE) << level;
        if (boss)
            EXPECT_EQ(rc.GetMonster(4)->visual, "boss/1") << level;
        else
            EXPECT_EQ(rc.GetMonster(4)->visual.rfind("elite/", 0), 0u) << level;
        bosses += boss;
    }
    EXPECT_EQ(bosses, 4);
}

// The killing strike of either mode: HP ends at 0, and only a boss unlocks the achievement.
TEST(Monster, AKillEndsAtZeroAndOnlyABossUnlocksTheGoldenDragon) {
    struct Case {
        const char* name;
        bool lair;
        int lairLevel; // line-up of the lair (46: boss in slot 4; 1: elite)
        int slot;
        bool critical;
        bool unlocks;
    } cases[] = {
        {"ordinary critical on the last hit", false, 0, 0, true, false},
        {"ordinary boss", false, 0, 4, false, true},
        {"lair boss", true, 46, 4, false, true},
        {"lair elite", true, 1, 4, true, false},
    };
    for (const Case& c : cases) {
        // A new rig for each case, so that an achievement or a sound recorded for one strike
        // cannot count for the next.
        BattleRig rig;
        rig.battle->setEnabled(false);
        const std::string unlock = "unlock achievement_kill_a_golden_dragon";
        Monster* m = nullptr;
        if (c.lair) {
            rig.battle->m_bIsBlackDragonsLair = true;
            rig.lairMonsters->Init(false, c.lairLevel, true);
            m = rig.lairMonsters->m_Monster[static_cast<std::size_t>(c.slot)];
            m->m_iHP = 3;
            // The strike returns the 3 points that were left, not the 1000 it was dealt.
            EXPECT_EQ(rig.lairMonsters->SetDamage(c.slot, 1000, c.critical), 3u) << c.name;
        } else {
            rig.monsters->Reset();
            rig.monsters->Init(true);
            m = rig.monsters->m_Monster[static_cast<std::size_t>(c.slot)];
            // An ordinary strike is counted in hits and takes no damage amount, so one hit left is
            // enough for the kill.
            m->m_iHP = 1;
            rig.monsters->SetDamage(c.slot, c.critical);
        }
        EXPECT_EQ(m->m_iHP, 0) << c.name;
        EXPECT_TRUE(m->IsDead()) << c.name;
        EXPECT_TRUE(m->m_Animator->getBool("IsDead")) << c.name;
        // Compared with the expected flag rather than only checked for true, so the two cases
        // without a boss also prove that nothing was unlocked.
        EXPECT_EQ(rig.service->has(unlock), c.unlocks) << c.name;
        EXPECT_EQ(rig.sound->count(c.critical ? MONSTER_CRITICAL : MONSTER_HIT), 1) << c.name;
    }
}

TEST(Monster, ALairStrikeIsWorthWhatTheHealthAbsorbed) {
    BattleRig rig;
    RealMonsterController& rc = *rig.lairMonsters;
    rc.Init(false, 1, true);
    RealMonster& m = *rc.m_Monster[0];
    m.m_iHP = m.m_iMaxHP = 100;
    // Traced: 100 - 30 leaves 70 and returns 30; 500 against 70 returns 70 and leaves 0; a strike
    // on the dead monster returns 0.
    EXPECT_EQ(rc.SetDamage(0, 30, false), 30u);
    EXPECT_EQ(m.m_iHP, 70);
    EXPECT_EQ(rc.SetDamage(0, 500, true), 70u);
    EXPECT_EQ(m.m_iHP, 0);
    EXPECT_TRUE(rc.IsDead(0));
    EXPECT_EQ(rc.SetDamage(0, 500, false), 0u);
    // Slot 9 lies outside the five slots; the call returns 0 instead of failing.
    EXPECT_EQ(rc.SetDamage(9, 5, false), 0u);
}

TEST(Monster, LairMonstersWalkAndDieAtTripleSpeedAndFightAtNormalSpeed) {
    BattleRig rig;
    RealMonsterController& rc = *rig.lairMonsters;
    rc.Init(false, 1, true);
    engine::Animator& a = *rc.m_Monster[1]->m_Animator;
    EXPECT_FLOAT_EQ(a.speed(), 3.0f); // walking in
    rc.SetMoving(1, false);
    EXPECT_FLOAT_EQ(a.speed(), 1.0f);
    // Repeating a flag must leave the speed alone. The next step, death, then raises it from 1 to
    // 3 again.
    rc.SetMoving(1, false); // no change, no speed change
    rc.SetDead(1, true);
    EXPECT_FLOAT_EQ(a.speed(), 3.0f);
    EXPECT_TRUE(a.getBool("IsDead"));

    // The ordinary monster keeps speed 1 whatever its flags.
    Monster& m = *rig.monsters->m_Monster[0];
    rig.monsters->SetMoving(0, false);
    rig.monsters->SetDead(0, true);
    EXPECT_FLOAT_EQ(m.m_Animator->speed(), 1.0f);
    // The flags are set at once, but the animator's state is read only after a frame has let it
    // act on them.
    rig.frame();
    EXPECT_EQ(m.m_Animator->currentStateName(), "death");
}

// The two steps a frame: the monster's own and its controller's.
TEST(Monster, ADeadMonsterStaysOpaqueThenFadesAndTheFlashDiesQuickly) {
    struct Case {
        bool lair;
        float opaque;
    };
    for (const Case c : {Case{false, 1.25f}, Case{true, 0.35f}}) {
        BattleRig rig;
        // The battle is disabled so that only the monster's and its controller's steps act on the
        // values timed below.
        rig.battle->setEnabled(false);
        rig.battle->m_bIsBlackDragonsLair = c.lair;
        Monster* m = nullptr;
        if (c.lair) {
            rig.lairMonsters->Init(false, 1, true);
            m = rig.lairMonsters->m_Monster[2];
        } else {
            m = rig.monsters->m_Monster[2];
        }
        rig.frame(); // the new monster's own step starts with the next frame
        m->m_fHitMask = 0.5f;
        // advanceUntil gives the number of frames it took, so at 0.001 s a frame the count times
        // 0.001 is the time in seconds. Its -1 for a condition never met would fail the checks
        // below as well.
        const int flash = rig.advanceUntil([&] { return m->m_fHitMask <= 0.0f; }, 1000, 0.001f);
        // From 0.5 to 0 in 0.125 s is a rate of 4 a second, reached by the two steps of a frame
        // together. Changing or dropping either one changes this time.
        EXPECT_NEAR(flash * 0.001f, 0.125f, 0.002f);

        // Death is set directly instead of by a strike, so no new flash starts while the fade is
        // timed.
        m->m_iHP = 0;
        m->SetDead(true);
        const int opaque = rig.advanceUntil([&] { return m->m_fAlpha < 1.0f; }, 5000, 0.001f);
        EXPECT_NEAR(opaque * 0.001f, c.opaque, 0.003f) << c.lair;
        // Counted from the first frame that was no longer opaque, so the half second is the fade
        // alone, without the delay before it.
        const int fade = rig.advanceUntil([&] { return m->GetAlpha() <= 0.0f; }, 5000, 0.001f);
        EXPECT_NEAR(fade * 0.001f, 0.5f, 0.003f);
        // Once faded out the model is switched off and casts no shadow; otherwise an invisible
        // monster could still darken the ground.
        EXPECT_FALSE(m->GetMonster()->activeSelf());
        EXPECT_FALSE(m->GetMonster()->material.castShadows);
    }
}

// A monster that has faded out for good and is then revived is stepped twice a frame
// again: its flash lasts as long as a fresh monster's.
TEST(Monster, ARevivedMonsterFlashesAtFullPace) {
    BattleRig rig;
    rig.battle->setEnabled(false);
    Monster* m = rig.monsters->m_Monster[2];
    rig.frame();
    m->m_iHP = 0;
    m->SetDead(true);
    // Waits for both the end of the delay and full transparency, so that the monster is truly
    // finished before it is revived.
    ASSERT_NE(
        rig.advanceUntil([&] { return m->m_fDeadTimer >= Monster::FADE_DELAY && m->GetAlpha() <= 0.0f; },
                         5000, 0.001f),
        -1);
    // Another half second of frames while hidden gives any saving on finished monsters time to
    // take hold.
    rig.advanceFor(0.5f, 0.01f);
    EXPECT_FALSE(m->GetMonster()->activeSelf());
    m->SetDead(false);
    m->m_fHitMask = 0.5f;
    // If only one of the two steps came back after the revival, the flash would outlast the 0.125
    // s expected here.
    const int flash = rig.advanceUntil([&] { return m->m_fHitMask <= 0.0f; }, 1000, 0.001f);
    EXPECT_NEAR(flash * 0.001f, 0.125f, 0.002f);
}

// The flash and the fade write to the parts of the model the monster holds now, also after
// it has taken another one in place of a model it had already flashed and faded.
TEST(Monster, FlashAndFadeReachThePartsOfEachNewModel) {
    BattleRig rig;
    rig.battle->setEnabled(false);
    Monster* m = rig.monsters->m_Monster[1];
    for (const char* model : {"monster/00", "monster/03"}) {
        m->SetMonster(1, model, Monster::MONSTER_NORMAL);
        // With an empty list the loops over the parts would pass without checking anything.
        ASSERT_FALSE(m->m_Renderer.empty()) << model;
        rig.frame();
        m->m_fHitMask = 0.5f;
        // 0.05 s takes about 0.2 off the mask of 0.5, so the colour is compared while the flash is
        // still visible and not after it has reached 0.
        rig.frame(0.05f);
        for (engine::SceneObject* part : m->m_Renderer)
            EXPECT_FLOAT_EQ(part->material.getColour("_HitColor").r, m->m_fHitMask) << model;
        m->m_iHP = 0;
        m->SetDead(true);
        // Stops once alpha is under 0.9, so a part the fade never wrote to, which reads as the
        // default 1.0, cannot pass for a faded one.
        rig.advanceUntil([&] { return m->m_fAlpha < 0.9f; }, 5000, 0.01f);
        rig.frame(0.01f); // the fade goes on where it was on the new model
        for (engine::SceneObject* part : m->m_Renderer)
            EXPECT_FLOAT_EQ(part->material.getFloat("_Alpha", 1.0f), m->m_fAlpha) << model;
    }
}

TEST(Monster, BoundIsTheTopCornerOfTheModel) {
    BattleRig rig;
    Monster& m = *rig.monsters->m_Monster[0];
    m.GetMonster()->setPosition({2.0f, 0.0f, 1.53f});
    const Vec3 b = m.GetBoundSize();
    // The model stands at height 0, so the corner's y is just the model's own height. In x and z
    // the corner must lie beyond the position by some positive amount.
    EXPECT_NEAR(b.y, m.GetMonster()->bounds.y, 1e-4f);
    EXPECT_GT(b.x, 2.0f);
    EXPECT_GT(b.z, 1.53f);
}

TEST(Monster, AResetEmptiesEverySlotAndItsObjects) {
    BattleRig rig;
    SceneObject* model = rig.monsters->GetMonster(0);
    ASSERT_NE(model, nullptr);
    rig.monsters->Reset();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rig.monsters->GetMonster(i), nullptr);
    // The slots are empty at once, but the scene is searched by name only after a frame has run,
    // which gives it the chance to drop the destroyed objects. The model pointer taken above must
    // not be used after the reset.
    rig.frame();
    EXPECT_EQ(rig.scene.findObject("Monster0"), nullptr);
}

} // namespace
} // namespace hs::test
