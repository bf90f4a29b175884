// Chests: flights, lying, the hop into storage, touch bonus, hurry, pools.

#include "battle_fixture.hpp"
#include "data/global_text.hpp"
#include "engine/camera.hpp"

#include <cmath>

namespace hs::test {
namespace {

// The touch-bonus text (id 9) in every language while it lives.
class TouchBonusText {
public:
    explicit TouchBonusText(const std::string& format) {
        auto& global = GlobalText::Instance();
        global.Reset();
        global.m_TextLocale = std::make_unique<std::array<GlobalText::ScriptLocale, MAX_LANGUAGES>>();
        for (auto& locale : *global.m_TextLocale)
            locale.m_Texts = {{DropChest::TEXT_TOUCH_BONUS, format}};
    }
    ~TouchBonusText() { GlobalText::Instance().Reset(); }
};

// A rig whose loop is switched off, so each test drives its own chests.
class ChestTest : public ::testing::Test {
protected:
    ChestTest() { rig.battle->setEnabled(false); }

    DropChest& drop(std::uint64_t reward, bool boss = false, bool gold = false) {
        auto& pool = gold ? *rig.battle->m_DropGoldChestPool : *rig.battle->m_DropChestPool;
        SceneObject* o = pool.pop();
        o->setActive(true);
        DropChest& chest = *o->getComponent<DropChest>();
        chest.Init(DropChest::DROP_POSITION, reward, boss, gold);
        return chest;
    }
    // Seconds until the chest has paid out, in 1 ms frames.
    float untilPaid(DropChest& chest) {
        return static_cast<float>(rig.advanceUntil([&] { return !chest.InPlay(); }, 100000, 0.001f)) * 0.001f;
    }

    BattleRig rig;
};

TEST_F(ChestTest, AnOrdinaryChestArcsLiesAndHopsIntoStorage) {
    rig.balance->data.m_lChests = 0;
    DropChest& chest = drop(123);
    EXPECT_GE(chest.m_vTargetPosition.x, DropChest::LAND_MIN_X);
    EXPECT_LE(chest.m_vTargetPosition.x, DropChest::LAND_MAX_X);
    EXPECT_GE(chest.m_vTargetPosition.z, DropChest::LAND_MIN_Z);
    EXPECT_LE(chest.m_vTargetPosition.z, DropChest::LAND_MAX_Z);
    const Vec3 landing = chest.m_vTargetPosition;
    float peak = 0.0f;
    const int flight = rig.advanceUntil(
        [&] {
            peak = std::max(peak, chest.object().position().y);
            return chest.m_bDropped;
        },
        2000, 0.001f);
    EXPECT_NEAR(flight * 0.001f, 1.0f, 0.003f);
    EXPECT_NEAR(peak, 5.0f, 0.05f);
    EXPECT_EQ(chest.object().position(), landing);
    EXPECT_TRUE(chest.m_bDestroy);
    EXPECT_FLOAT_EQ(chest.m_fDestroyTimer, 3.0f);

    // Lies 2.2 s, then flies 0.8 s to the storage, shrinking to 0.6, with one chest sound.
    const int lying = rig.advanceUntil([&] { return chest.object().position() != landing; }, 5000, 0.001f);
    EXPECT_NEAR(lying * 0.001f, 2.2f, 0.003f);
    EXPECT_EQ(rig.sound->count(CHEST), 1);
    EXPECT_NEAR(untilPaid(chest), 0.8f, 0.003f);
    EXPECT_NEAR(chest.m_fTargetScale, DropChest::END_SCALE, 0.01f);
    EXPECT_EQ(rig.sound->count(CHEST), 1);
    EXPECT_EQ(rig.balance->data.m_lChests, 123u);
    EXPECT_FALSE(chest.object().activeSelf());
    EXPECT_EQ(rig.battle->m_DropChestPool->idleCount(), 50u);
}

TEST_F(ChestTest, TimingsInAndOutOfTheLairAndWhenHurried) {
    struct Case {
        bool lair;
        float hurryAt; // seconds after the drop; below 0: never
        float total;
    };
    // 1 s flight + lying + 0.8 s flight at speed 1. Hurried from the drop, every part runs
    // at 1.5 and the chest lies 0.8 s (about 0.13 s in the lair). Hurried while it lies,
    // only the rest of its timer runs faster: 1 s lying, then (2.0 - 0.8) / 1.5 s.
    for (const Case c : {Case{false, -1.0f, 4.0f}, Case{true, -1.0f, 2.5f},
                         Case{false, 0.0f, 1.0f / 1.5f + 0.8f + 0.8f / 1.5f},
                         Case{true, 0.0f, 1.0f / 1.5f + 0.2f / 1.5f + 0.8f / 1.5f},
                         Case{false, 2.0f, 2.0f + 1.2f / 1.5f + 0.8f / 1.5f}}) {
        rig.battle->m_bIsBlackDragonsLair = c.lair;
        DropChest& chest = drop(5);
        float waited = 0.0f;
        if (c.hurryAt > 0.0f) {
            rig.advanceFor(c.hurryAt, 0.001f);
            waited = c.hurryAt;
        }
        if (c.hurryAt >= 0.0f)
            chest.MoveToInventory();
        EXPECT_NEAR(waited + untilPaid(chest), c.total, 0.005f) << c.lair << " " << c.hurryAt;
    }
}

// While chests lie on the ground the keeper counts their timers down, not the chests: every
// frame's timer must be bit for bit the one the chest's own step gives, through a hurry, a
// hidden chest, a pick and a pending reset, and each woken chest must go on from there.
TEST_F(ChestTest, LyingTimersStepExactlyAsTheChestsOwnUpdateWould) {
    rig.balance->data.m_lSellPerSecond = 0; // nothing is sold meanwhile
    rig.balance->data.m_lChests = 0;
    DropChest& hurried = drop(1);
    DropChest& hidden = drop(2);
    DropChest& picked = drop(3);
    DropChest& plain = drop(4);
    rig.advanceUntil(
        [&] { return hurried.m_bDropped && hidden.m_bDropped && picked.m_bDropped && plain.m_bDropped; },
        2000);
    rig.frame(); // the first frame on the ground is each chest's own
    ASSERT_EQ(rig.battle->m_ChestKeeper->KeptCount(), 4u);

    DropChest* chests[] = {&hurried, &hidden, &picked, &plain};
    float expected[4];
    for (int i = 0; i < 4; ++i)
        expected[i] = chests[i]->m_fDestroyTimer;
    const auto step = [&](float dt) {
        bool live[4];
        for (int i = 0; i < 4; ++i)
            live[i] = chests[i]->InPlay() && chests[i]->isActiveAndEnabled();
        rig.frame(dt);
        for (int i = 0; i < 4; ++i) {
            if (!live[i])
                continue;
            expected[i] -= dt * chests[i]->m_fDestroySpeed;
            if (chests[i]->InPlay()) {
                EXPECT_EQ(chests[i]->m_fDestroyTimer, expected[i]) << i;
            }
        }
    };
    for (int f = 0; f < 30; ++f)
        step(f % 3 == 0 ? 0.013f : 1.0f / 60.0f);
    hurried.MoveToInventory();
    hidden.setEnabled(false);
    for (int f = 0; f < 30; ++f)
        step(1.0f / 60.0f);
    hidden.setEnabled(true);
    step(1.0f / 60.0f);

    // A pick sends a lying chest on its hop at once, with its sound and scale.
    picked.Select();
    expected[2] = picked.m_fDestroyTimer;
    const std::uint64_t pickedReward = picked.m_lReward;
    step(1.0f / 60.0f);
    EXPECT_LT(picked.m_fTargetScale, 1.0f);
    EXPECT_EQ(rig.battle->m_ChestKeeper->KeptCount(), 3u);

    // The rest lie until their timers fall below the hop time, then pay out.
    while (hurried.InPlay() || hidden.InPlay() || plain.InPlay())
        step(1.0f / 60.0f);
    EXPECT_EQ(rig.balance->data.m_lChests, 1u + 2u + pickedReward + 4u);
    EXPECT_EQ(rig.battle->m_ChestKeeper->KeptCount(), 0u);

    // A reset pending while chests lie removes them without reward in that frame.
    DropChest& again = drop(50);
    rig.advanceUntil([&] { return again.m_bDropped; }, 2000);
    rig.advanceFor(0.5f);
    ASSERT_EQ(rig.battle->m_ChestKeeper->KeptCount(), 1u);
    rig.battle->m_bGameReset = true;
    rig.frame();
    EXPECT_FALSE(again.InPlay());
    EXPECT_EQ(rig.balance->data.m_lChests, 1u + 2u + pickedReward + 4u);
    EXPECT_EQ(rig.battle->m_DropChestPool->idleCount(), 50u);
}

TEST_F(ChestTest, TouchBonusAmounts) {
    struct Case {
        std::uint64_t reward;
        float transport;
        bool boss;
        std::uint64_t bonus;
    };
    for (const Case c : {Case{1, 0.0f, false, 1}, Case{1000, 0.0f, false, 200}, Case{1000, 0.0f, true, 1000},
                         Case{7, 0.0f, false, 1}, Case{1000, 0.03f, false, 230}, Case{0, 0.0f, false, 1}})
        EXPECT_EQ(DropChest::TouchBonus(c.reward, c.transport, c.boss), c.bonus) << c.reward;
}

TEST_F(ChestTest, APickAddsTheBonusOnceAndSendsTheChestStraightToStorage) {
    TouchBonusText text("Bonus {0}");
    rig.balance->data.m_lChests = 0;
    rig.advanceFor(0.3f); // let the scene settle; no chest yet
    DropChest& chest = drop(1000, true);
    // The bonus number starts where the main camera shows the chest, in HUD units.
    auto& camera = rig.scene.createObject("PickCamera").addComponent<engine::Camera>();
    chest.m_MainCamera = &camera;
    rig.advanceFor(0.5f); // halfway through the first flight
    const platform::Vec2 shown = camera.worldToUi(chest.object().position());
    chest.Select();
    EXPECT_EQ(chest.m_lBonusReward, 1000u);
    EXPECT_EQ(chest.m_lReward, 2000u);
    EXPECT_TRUE(chest.m_bDestroy);
    EXPECT_FLOAT_EQ(chest.m_fDestroyTimer, 0.8f);
    EXPECT_FLOAT_EQ(chest.m_fDestroySpeed, 1.5f);
    EXPECT_EQ(rig.sound->count(CHEST_PICK), 1);
    ASSERT_EQ(rig.hud->numbers.size(), 1u);
    EXPECT_TRUE(rig.hud->numbers[0].bonus);
    EXPECT_EQ(rig.hud->numbers[0].text, "Bonus 1000");
    EXPECT_EQ(rig.hud->numbers[0].from.z, -2.0f);
    EXPECT_NEAR(rig.hud->numbers[0].from.x, shown.x, 0.01f);
    EXPECT_NEAR(rig.hud->numbers[0].from.y, shown.y, 0.01f);
    EXPECT_EQ(rig.hud->numbers[0].to.x, rig.hud->numbers[0].from.x);
    EXPECT_EQ(rig.hud->numbers[0].to.y, rig.hud->numbers[0].from.y + 100.0f);

    chest.Select();
    EXPECT_EQ(chest.m_lReward, 2000u);
    EXPECT_EQ(rig.hud->numbers.size(), 1u);
    EXPECT_NEAR(untilPaid(chest), 0.8f / 1.5f, 0.003f);
    EXPECT_EQ(rig.sound->count(CHEST), 0);
    EXPECT_EQ(rig.balance->data.m_lChests, 2000u);
    // Picked after it paid out: nothing left, nothing shown.
    chest.Select();
    EXPECT_EQ(rig.hud->numbers.size(), 1u);
    EXPECT_EQ(rig.battle->m_DropChestPool->idleCount(), 50u);
}

TEST_F(ChestTest, WithoutItsTextTheBonusNumberShowsEmptyAsEveryMissingTextDoes) {
    DropChest& chest = drop(1000);
    rig.advanceFor(0.5f);
    chest.Select();
    EXPECT_EQ(chest.m_lBonusReward, 200u);
    ASSERT_EQ(rig.hud->numbers.size(), 1u);
    EXPECT_EQ(rig.hud->numbers[0].text, "");
}

TEST_F(ChestTest, TheStorageLimitHoldsUnlessADropSkillRuns) {
    rig.balance->data.m_lSellPerSecond = 0; // nothing is sold meanwhile
    const std::uint64_t capacity = rig.balance->GetCurrentStorageSize();
    rig.balance->data.m_lChests = capacity - 10;
    DropChest& a = drop(50);
    untilPaid(a);
    EXPECT_EQ(rig.balance->data.m_lChests, capacity);
    rig.balance->data.m_fSkillTimer[SKILL_DROP_2X - 1] = 10.0f;
    DropChest& b = drop(50);
    untilPaid(b);
    EXPECT_EQ(rig.balance->data.m_lChests, capacity + 50);
}

TEST_F(ChestTest, APendingResetRemovesEveryChestWithoutReward) {
    rig.balance->data.m_lChests = 0;
    DropChest& ordinary = drop(10);
    DropChest& gold = drop(20, false, true);
    rig.battle->m_DropGoldChestInstance = &gold;
    rig.battle->m_bGameReset = true;
    rig.frame();
    EXPECT_FALSE(ordinary.InPlay());
    EXPECT_FALSE(gold.InPlay());
    EXPECT_EQ(rig.battle->m_DropGoldChestInstance, nullptr);
    EXPECT_EQ(rig.balance->data.m_lChests, 0u);
    EXPECT_EQ(rig.battle->m_DropChestPool->idleCount(), 50u);
    EXPECT_EQ(rig.battle->m_DropGoldChestPool->idleCount(), 5u);
}

TEST_F(ChestTest, TheGoldenChestFliesStraightToItsRestAndBobsThereForAMinute) {
    DropChest& gold = drop(77, false, true);
    rig.battle->m_DropGoldChestInstance = &gold;
    const int flight = rig.advanceUntil([&] { return gold.m_bDropped; }, 2000, 0.001f);
    EXPECT_NEAR(static_cast<float>(flight) * 0.001f, 2.0f / 3.0f, 0.003f);
    EXPECT_EQ(gold.object().position(), DropChest::GOLD_CHEST_POSITION);
    EXPECT_TRUE(rig.battle->m_btnGoldBoxOpen->object().activeSelf());
    float low = 10.0f, high = -10.0f;
    for (int i = 0; i < 300; ++i) {
        rig.frame();
        const Vec3 p = gold.object().position();
        EXPECT_EQ(p.x, DropChest::GOLD_CHEST_POSITION.x);
        EXPECT_EQ(p.z, DropChest::GOLD_CHEST_POSITION.z);
        EXPECT_NEAR(p.y, 2.75f + 0.1f * std::sin(3.0f * gold.m_fDestroyTimer), 1e-5f);
        low = std::min(low, p.y);
        high = std::max(high, p.y);
    }
    EXPECT_LT(low, 2.67f);
    EXPECT_GT(high, 2.83f);
    EXPECT_TRUE(gold.InPlay());
}

TEST_F(ChestTest, PoolsGrowByTheirBatchWhenEmpty) {
    auto& pool = *rig.battle->m_DropChestPool;
    std::vector<SceneObject*> taken;
    for (int i = 0; i < 51; ++i)
        taken.push_back(pool.pop());
    EXPECT_EQ(pool.idleCount(), 49u);
    EXPECT_NE(taken.back()->getComponent<DropChest>(), nullptr);
    EXPECT_FALSE(taken.back()->activeSelf());
    EXPECT_EQ(taken.back()->parent(), &rig.battle->object());
    EXPECT_EQ(taken.back()->localEulerAngles(), Battle::CHEST_ROTATION);

    auto& gold = *rig.battle->m_DropGoldChestPool;
    for (int i = 0; i < 6; ++i)
        gold.pop();
    EXPECT_EQ(gold.idleCount(), 4u);
    EXPECT_EQ(gold.pop()->visual, "chest_gold");
}

} // namespace
} // namespace hs::test
