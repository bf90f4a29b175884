// Timed skills, the lair entry, pets and the pet's sale.

#include "support/economy_rig.hpp"

#include <gtest/gtest.h>

namespace hs::test {
namespace {

using Skills = EconomyTest;

// Drives the balance controller directly and checks the rules for timed skills, the lair entry and
// pets. The tests write the save record through data(), call an operation on bc, then read back
// the record and what the rig logged for sound, store, service and analytics. The four skill
// timers are the state they share: a value above zero means the skill is running, with indexes 0
// and 2 for the drop skills and 1 and 3 for the sell skills. Table tests run their rows on one
// controller, so a row first sets again the fields that the row before may have changed.
TEST_F(Skills, OneDropAndOneSellSkillAtATime) {
    struct Case {
        std::array<float, 4> timers;
        SKILLS skill;
        bool allowed;
    };
    // A running skill blocks its own pair and not the other. Timer 3 belongs to SKILL_SELL_4X, so
    // it refuses SKILL_SELL_2X but lets SKILL_DROP_2X through. The lair entry is allowed even with
    // four timers running.
    for (Case c : {Case{{0, 0, 0, 5}, SKILL_SELL_2X, false},
                   {{0, 0, 0, 5}, SKILL_DROP_2X, true},
                   {{5, 0, 0, 0}, SKILL_DROP_4X, false},
                   {{0, 5, 0, 0}, SKILL_SELL_4X, false},
                   {{5, 5, 5, 5}, SKILL_ENTER_BLACKDRAGONSLAIR, true},
                   {{0, 0, 0, 0}, SKILL_SELL_4X, true}}) {
        data().m_fSkillTimer = c.timers;
        EXPECT_EQ(bc->CheckSkillUse(c.skill), c.allowed) << "skill " << c.skill;
    }
}

// Stones pay when there are enough of them: 5 stones and 1 scroll become 2 and 1. With 2 stones
// the scroll pays and the stones stay untouched, and 2 stones without a scroll start nothing. One
// payment does not mix the two currencies.
TEST_F(Skills, PaymentPrefersStonesThenScrolls) {
    struct Case {
        int stones, scrolls;
        bool started;
        int stonesAfter, scrollsAfter;
    };
    // Table price: 3 stones or 1 scroll.
    for (Case c : {Case{5, 1, true, 2, 1}, {2, 1, true, 2, 0}, {2, 0, false, 2, 0}, {3, 0, true, 0, 0}}) {
        // A timer left running by the row before would refuse SKILL_SELL_2X whatever the player
        // can pay.
        data().m_fSkillTimer.fill(0);
        data().m_iStones = c.stones;
        data().m_iScrolls = c.scrolls;
        bc->SetSkill(SKILL_SELL_2X);
        // The timer shows whether the purchase went through: SKILL_SELL_2X starts index 1 at ten
        // seconds, and a refusal leaves the zero set above.
        EXPECT_EQ(data().m_fSkillTimer[1], c.started ? 10.0f : 0.0f) << c.stones << "/" << c.scrolls;
        EXPECT_EQ(data().m_iStones, c.stonesAfter);
        EXPECT_EQ(data().m_iScrolls, c.scrollsAfter);
    }
}

TEST_F(Skills, StartingASkill) {
    data().m_iStones = 10;
    // Cleared by hand so that the check below proves SetSkill raised it.
    bc->m_bSkillChanged = false;
    bc->SetSkill(SKILL_DROP_4X);
    EXPECT_EQ(data().m_fSkillTimer[2], 10.0f);
    EXPECT_TRUE(bc->m_bSkillChanged);
    EXPECT_EQ(sound.calls, std::vector<std::string>{"bgm 15"});
    // The store key carries the timer index, 2, while the activity event below carries the
    // enumeration value, 3.
    EXPECT_EQ(store.WriteCount("Skill2"), 1);
    EXPECT_TRUE(service.has("unlock achievement_use_a_skill"));
    EXPECT_EQ(service.of("step"),
              (std::vector<std::string>{"achievement_newbie_magician 1", "achievement_magician 1",
                                        "achievement_great_magician 1"}));
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"first use_skill", "activity use_skill_3"}));

    // A running skill cannot be bought again or extended.
    clearRecords();
    // The 7 stones left would cover the price of 3, so the refusal comes from SKILL_DROP_4X still
    // running in the same pair.
    bc->SetSkill(SKILL_DROP_2X);
    EXPECT_EQ(data().m_iStones, 7);
    EXPECT_EQ(data().m_fSkillTimer[0], 0.0f);
    EXPECT_EQ(store.TotalWrites(), 0);
}

// Each timed skill starts its own timer (index = value - 1) and names itself in the
// activity event; the lair entry and values outside the enumeration have no timer.
TEST_F(Skills, EachSkillStartsItsOwnTimer) {
    struct Case {
        // An int and not SKILLS, so that the table can also hold 5, which lies outside the
        // enumeration.
        int skill;
        std::array<float, 4> timers;
        std::vector<std::string> events;
    };
    for (const Case& c : {Case{SKILL_DROP_2X, {10, 0, 0, 0}, {"first use_skill", "activity use_skill_1"}},
                          Case{SKILL_SELL_2X, {0, 10, 0, 0}, {"first use_skill", "activity use_skill_2"}},
                          Case{SKILL_DROP_4X, {0, 0, 10, 0}, {"first use_skill", "activity use_skill_3"}},
                          Case{SKILL_SELL_4X, {0, 0, 0, 10}, {"first use_skill", "activity use_skill_4"}},
                          Case{SKILL_ENTER_BLACKDRAGONSLAIR, {0, 0, 0, 0}, {}}, Case{5, {0, 0, 0, 0}, {}}}) {
        data().m_fSkillTimer.fill(0);
        // Ten stones cover the price in each row, so a row that starts nothing does not fail for
        // lack of stones.
        data().m_iStones = 10;
        clearRecords();
        bc->SetSkill(static_cast<SKILLS>(c.skill));
        EXPECT_EQ(data().m_fSkillTimer, c.timers) << "skill " << c.skill;
        EXPECT_EQ(analytics.events, c.events) << "skill " << c.skill;
        // An empty event list marks the rows that start nothing and keep their 10 stones. The
        // others pay 3 and keep 7.
        EXPECT_EQ(data().m_iStones, c.events.empty() ? 10 : 7) << "skill " << c.skill;
        EXPECT_EQ(store.TotalWrites() > 0, !c.events.empty()) << "skill " << c.skill;
    }
}

TEST_F(Skills, DropTimePausesWhileTheHeroWalks) {
    // MoveSkill takes the seconds to count down. While the hero moves they come off the sell timer
    // alone, so {10, 1} becomes {10, 0}.
    data().m_fSkillTimer = {10, 1, 0, 0};
    hero.moving = true;
    bc->MoveSkill(1.0f);
    EXPECT_EQ(data().m_fSkillTimer, (std::array<float, 4>{10, 0, 0, 0}));
    // The flag is raised by the call in which a skill runs out. A call that merely shortens a
    // timer clears it again, as the check after the next nine seconds shows.
    EXPECT_TRUE(bc->m_bSkillChanged);
    EXPECT_TRUE(sound.calls.empty()); // the drop skill still runs

    hero.moving = false;
    for (int i = 0; i < 9; ++i)
        bc->MoveSkill(1.0f);
    EXPECT_FALSE(bc->m_bSkillChanged);
    // The tenth second takes the drop timer from 1 to 0. With no skill left running, this is the
    // call that stops the sound.
    bc->MoveSkill(1.0f);
    EXPECT_EQ(data().m_fSkillTimer[0], 0.0f);
    EXPECT_TRUE(bc->m_bSkillChanged);
    EXPECT_EQ(sound.calls, std::vector<std::string>{"stop 15"});
}

// Started while the hero walks, a drop skill keeps its ten seconds through the economy
// steps until the hero fights again; the sell skill beside it runs on.
TEST_F(Skills, DropSkillBoughtWhileWalkingWaitsForTheFight) {
    data().m_iStones = 6;
    hero.moving = true;
    bc->SetSkill(SKILL_DROP_2X);
    bc->SetSkill(SKILL_SELL_2X);
    // Four steps take the sell timer from 10 to 6 while the drop timer stays at 10. The single
    // step after the hero stops takes one second off both.
    for (int i = 0; i < 4; ++i)
        bc->EconomyStep();
    EXPECT_EQ(data().m_fSkillTimer, (std::array<float, 4>{10, 6, 0, 0}));
    hero.moving = false;
    bc->EconomyStep();
    EXPECT_EQ(data().m_fSkillTimer, (std::array<float, 4>{9, 5, 0, 0}));
}

TEST_F(Skills, LairEntryIsFreeOnceADay) {
    // With no cool-down left the entry is free, so it must succeed without stones or scrolls. It
    // then starts a cool-down of 86400 seconds, which is one day.
    data().m_fBDTimeLeft = 0;
    data().m_iStones = 0;
    data().m_iScrolls = 0;
    EXPECT_TRUE(bc->EnterBlackDragonsLair());
    EXPECT_EQ(data().m_fBDTimeLeft, 86400.0f);
    EXPECT_EQ(store.WriteCount("BDrgaonTimeLeft"), 1);

    // A refused entry may not touch the record at all, so the whole record is compared and not
    // just the currencies.
    const GameSaveData before = data();
    EXPECT_FALSE(bc->EnterBlackDragonsLair()); // price: 10 stones or 2 scrolls
    EXPECT_EQ(data(), before);

    data().m_iScrolls = 2;
    EXPECT_TRUE(bc->EnterBlackDragonsLair());
    EXPECT_EQ(data().m_iScrolls, 0);
    // Both currencies now cover the price. The stones go first, 15 becoming 5, and the 2 scrolls
    // stay.
    data().m_iStones = 15;
    data().m_iScrolls = 2;
    EXPECT_TRUE(bc->EnterBlackDragonsLair());
    EXPECT_EQ(data().m_iStones, 5);
    EXPECT_EQ(data().m_iScrolls, 2);
    EXPECT_EQ(data().m_fBDTimeLeft, 86400.0f); // paid entries leave the cool-down alone
}

// The price grows with the level: 50 stones at level 0 and 450 at level 4, so 1000 stones leave
// 550 and 449 are one short. A late day does not waive the price of a later level, as pet 0 at
// level 4 still pays on day 99999.
TEST_F(Skills, PetPrices) {
    struct Case {
        int pet, level, day, stones;
        int levelAfter, stonesAfter;
    };
    for (Case c : {Case{1, 0, 30001, 0, 1, 0},         // free past day 30000
                   Case{1, 0, 30000, 100, 1, 50},      // at 30000 it costs the table price
                   Case{0, 4, 99999, 1000, 5, 550},    // 50 + 100 x 4
                   Case{0, 4, 1, 449, 4, 449},         // too few stones
                   Case{2, 10, 99999, 5000, 10, 5000}, // at the top
                   Case{2, 0, 50001, 0, 1, 0}, Case{0, 0, 10000, 0, 0, 0}}) {
        data().m_iPetLevel.fill(0);
        data().m_iPetLevel[static_cast<std::size_t>(c.pet)] = c.level;
        data().m_iDay = c.day;
        data().m_iStones = c.stones;
        bc->UpgradePet(c.pet);
        EXPECT_EQ(data().m_iPetLevel[static_cast<std::size_t>(c.pet)], c.levelAfter) << "pet " << c.pet;
        EXPECT_EQ(data().m_iStones, c.stonesAfter) << "pet " << c.pet;
    }
}

TEST_F(Skills, FirstPetLevelShowsThePet) {
    data().m_iStones = 50;
    // Pets may have been set while the rig was built, so the test counts from here and expects
    // exactly one more call.
    const int setPets = pets.setPets;
    bc->UpgradePet(2);
    EXPECT_EQ(data().m_iPetLevel[2], 1);
    EXPECT_EQ(pets.setPets, setPets + 1);
    EXPECT_EQ(sound.calls, std::vector<std::string>{"play 14"});
    EXPECT_EQ(store.WriteCount("Pet2"), 1);
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"first upgrade_pet", "activity upgrade_pet_2"}));
    bc->UpgradePet(3); // not a pet in play
    EXPECT_EQ(data().m_iPetLevel[3], 0);
}

// SellByPet sells the sell rate times its argument, cut to the chests in stock, and returns the
// number sold at one gold a chest. At 20 x 3 = 60, a stock of 45 sells out and a stock of 100
// keeps 40. Fractions are dropped, so 20 x 0.01 sells nothing.
TEST_F(Skills, SellByPet) {
    struct Case {
        std::uint64_t sellRate, chests;
        float rate;
        std::uint64_t sold, chestsAfter;
    };
    for (Case c : {Case{20, 45, 3, 45, 0},
                   {20, 100, 3, 60, 40},
                   {20, 0, 3, 0, 0},
                   {0, 50, 3, 0, 50},
                   {20, 100, 0.01f, 0, 100},
                   // The rate passes through a float: 2^24 + 1 becomes 2^24.
                   {16'777'217, 20'000'000, 1, 16'777'216, 3'222'784}}) {
        data().m_lSellPerSecond = c.sellRate;
        data().m_lChests = c.chests;
        data().m_lMoney = 0;
        // With these same timers an economy step sells ten times the rate, so a factor applied
        // here by mistake would show in the sold count.
        data().m_fSkillTimer = {0, 5, 0, 5}; // sell skills do not apply
        EXPECT_EQ(bc->SellByPet(c.rate), c.sold);
        EXPECT_EQ(data().m_lChests, c.chestsAfter);
        EXPECT_EQ(data().m_lMoney, c.sold);
    }
}

} // namespace
} // namespace hs::test
