// Creation, the two whole-state resets, and the controller inside a scene.

#include "engine/scene.hpp"
#include "faces/scene_names.hpp"
#include "platform/settings.hpp"
#include "scene/stand_ins.hpp"
#include "support/economy_rig.hpp"

#include <gtest/gtest.h>
#include <stdexcept>

namespace hs::test {
namespace {

using Record = EconomyTest;
using BC = BalanceController;

// With no stored game the start counts as a new install, and the settings are cleared although
// Reset alone would keep them. The cleared values are also written back: reading with a default of
// 1 tells a stored 0 from a missing key.
TEST_F(Record, AFreshInstallClearsTheThreeSettings) {
    store.Clear(); // nothing stored but the three settings
    store.SetInt("BatterySave", 1);
    store.SetInt("BGMMuted", 1);
    store.SetInt("SoundMuted", 1);
    restart();
    EXPECT_FALSE(data().m_bDisableBatterySave);
    EXPECT_FALSE(data().m_bBGMMuted);
    EXPECT_FALSE(data().m_bSoundMuted);
    EXPECT_EQ(store.GetInt("BGMMuted", 1), 0);
}

// Everything that belongs to the old game must go: the record, and also the rank, tower gold and
// ad timers that the controller keeps beside it. The clock reading stays, so the new record's last
// save tick is the running clock, 4242 with no play time added. The selling rate of 20 comes from
// the one type 0 cart a new game starts with.
TEST_F(Record, ANewGameKeepsTheSettingsAndTellsTheViews) {
    data().m_bDisableBatterySave = true;
    data().m_bBGMMuted = true;
    data().m_bSoundMuted = true;
    data().m_lMoney = 99999;
    data().m_iTowerLevel = 30;
    bc->m_lTotalTowerMoney = 5;
    bc->m_iTowerRank = 3;
    bc->m_fAdsTimer = {100, 100, 100};
    bc->m_lStartTick = 4242;
    bc->m_bShowOpening = false;
    const int icons = hud.transportIcons, setPets = pets.setPets;

    bc->ResetPlayData();
    EXPECT_EQ(data().m_lMoney, 200u);
    EXPECT_EQ(data().m_iTowerLevel, 0);
    EXPECT_TRUE(data().m_bDisableBatterySave);
    EXPECT_TRUE(data().m_bBGMMuted);
    EXPECT_TRUE(data().m_bSoundMuted);
    EXPECT_EQ(data().m_lSellPerSecond, 20u);
    EXPECT_EQ(data().m_lLastSaveTick, 4242);
    EXPECT_EQ(bc->m_iTowerRank, BC::TOWER_UNRANKED);
    EXPECT_EQ(bc->m_lTotalTowerMoney, 0u);
    EXPECT_EQ(bc->m_fAdsTimer, (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(bc->m_iHeightDiffUp, 1);
    EXPECT_EQ(bc->m_iHeightDiffDownForCalcCost, 0);
    EXPECT_TRUE(bc->m_bShowOpening);
    EXPECT_EQ(hud.transportIcons, icons + 1);
    EXPECT_EQ(pets.setPets, setPets + 1);
    // This treasure was 0 before and after. Its being written shows that the save after a reset
    // skips nothing, not even unchanged fields.
    EXPECT_EQ(store.WriteCount("Treasure23"), 1); // the whole record, without a mirror
    EXPECT_EQ(store.GetString("Money", ""), "200");
    // After the save data_saved must match the record, or later saves would compare against the
    // old game. The user ID is cleared in the expected copy because SetValue does not carry it
    // over.
    EXPECT_EQ(bc->data_saved, [&] {
        GameSaveData mirror = data();
        mirror.m_sUserID.clear();
        return mirror;
    }());
}

// A load replaces the record in place, so GameLoadResetPlayData has to rebuild what is derived
// from it and drop what the previous game left: storage bonus, treasure money and sell timer. Two
// type 0 carts and one of type 1 sell 2 x 20 + 40 = 80 per second.
TEST_F(Record, AfterACloudLoadTheRankFollowsTheLoadedTower) {
    bc->m_iTowerRank = 1;
    bc->m_lStartTick = 1'000'000;
    // 123.456f x 10^7 is 1 234 560 012.8 exactly, but the product is a float: 1 234 560 000.
    bc->m_fPlayTime = 123.456f;
    bc->m_lStorageBonus = 7;
    bc->m_lTotalTreasureMoney = 9;
    bc->m_fSellTimer = 0.5f;
    const int icons = hud.transportIcons, setPets = pets.setPets;
    GameSaveData loaded = data();
    loaded.m_iTowerLevel = 10;
    loaded.m_iTransportLevel = {2, 1, 0, 0, 0, 0, 0, 0, 0};
    data().SetValue(loaded);
    bc->GameLoadResetPlayData();

    EXPECT_EQ(data().m_lSellPerSecond, 80u);
    EXPECT_EQ(data().m_lLastSaveTick, 1'000'000 + 1'234'560'000);
    EXPECT_EQ(bc->m_lStorageBonus, 0u);
    EXPECT_EQ(bc->m_lTotalTreasureMoney, 0u);
    EXPECT_EQ(bc->m_fSellTimer, 0.0f);
    EXPECT_EQ(hud.transportIcons, icons + 1);
    EXPECT_EQ(pets.setPets, setPets + 1);
    ASSERT_GT(bc->m_lTotalTowerMoney, 0u);
    // The best rank whose threshold the tower gold reaches (rank r needs 10^(15 - r)).
    int expected = BC::TOWER_UNRANKED;
    // The loop runs from the easiest rank, 14 with 10 gold, up to rank 1 with 10^14, so the last
    // match is the best rank reached. The rank of 1 set at the top must not survive the load.
    for (int r = 14; r >= 1; --r)
        if (bc->m_lTotalTowerMoney >= tables.rank.m_RankInfo()[static_cast<std::size_t>(r - 1)].m_lGold)
            expected = r;
    EXPECT_EQ(bc->m_iTowerRank, expected);
    EXPECT_NE(bc->m_iTowerRank, 1);
    EXPECT_EQ(store.WriteCount("TowerLevel"), 1);
}

// The reading and the start-up pass are separate parts of Start. The leftover play time of 3 is
// cleared with the new reading, since it would otherwise be added on top of it. The single scroll
// is there so that the pass has an achievement to unlock.
TEST_F(Record, StartTakesTheFirstClockReadingOnlyWhenConnected) {
    connection.connected = false;
    bc->Start();
    EXPECT_EQ(bc->m_lStartTick, 0);

    connection.connected = true;
    bc->m_fPlayTime = 3;
    data().m_iScrolls = 1;
    bc->Start();
    EXPECT_EQ(bc->m_lStartTick, clock.nowTicks());
    EXPECT_EQ(bc->m_fPlayTime, 0.0f);
    EXPECT_TRUE(service.has("unlock achievement_got_a_scroll")); // the start-up pass ran
}

// Without a scene every controller must be handed over; the tables may be missing.
TEST_F(Record, ACollaboratorSetWithoutAControllerIsRefusedByItsName) {
    const struct {
        const char* field;
        void (*clear)(BalanceCollaborators&);
    } cases[] = {
        {"player", [](BalanceCollaborators& c) { c.player = nullptr; }},
        {"pets", [](BalanceCollaborators& c) { c.pets = nullptr; }},
        {"battleUI", [](BalanceCollaborators& c) { c.battleUI = nullptr; }},
        {"configuration", [](BalanceCollaborators& c) { c.configuration = nullptr; }},
        {"sound", [](BalanceCollaborators& c) { c.sound = nullptr; }},
        {"analytics", [](BalanceCollaborators& c) { c.analytics = nullptr; }},
        {"achievements", [](BalanceCollaborators& c) { c.achievements = nullptr; }},
        {"connection", [](BalanceCollaborators& c) { c.connection = nullptr; }},
        {"mainTab", [](BalanceCollaborators& c) { c.mainTab = nullptr; }},
    };
    for (const auto& c : cases) {
        BalanceCollaborators set = collaborators();
        // The missing rank table works as a probe: had SetCollaborators stored anything before
        // checking the whole set, m_RankScript would be null below. The check must come first, so
        // that a refused set leaves the old one in full use.
        set.rankScript = nullptr; // would be taken if the set were accepted
        c.clear(set);
        try {
            bc->SetCollaborators(set);
            ADD_FAILURE() << "a set without " << c.field << " was taken";
        } catch (const std::invalid_argument& e) {
            // The message has to name the field, since the exception type is the same for all of
            // them.
            EXPECT_NE(std::string(e.what()).find(std::string("the ") + c.field + " controller"),
                      std::string::npos)
                << e.what();
        }
        // The refused set changed nothing.
        EXPECT_EQ(bc->m_RankScript, &tables.rank) << c.field;
        EXPECT_EQ(bc->m_PlayerController, &hero) << c.field;
        EXPECT_EQ(bc->m_UIMainTabController, &tabs) << c.field;
    }

    BalanceCollaborators noTables = collaborators();
    noTables.propertyScript = nullptr;
    noTables.skillScript = nullptr;
    noTables.petScript = nullptr;
    noTables.rankScript = nullptr;
    // The tables are optional, and a lookup without them answers 0 rather than failing.
    bc->SetCollaborators(noTables);
    EXPECT_EQ(bc->m_RankScript, nullptr);
    EXPECT_EQ(bc->GetTreasureBuyPrice(0), 0u);
}

TEST(BalanceInScene, FindsCollaboratorsByNameAndRegistersTheConsole) {
    ScriptTool::ResetForTesting();
    engine::HeadlessServices host;
    engine::Scene scene(host.services());
    // The controller is added before the objects it needs. That works because they are looked up
    // by name during runSetUp, not on creation, so the order in which a scene is filled does not
    // matter here.
    auto& bc = addTestEconomy(scene, host);
    auto& player = scene.createObject(names::kPlayer).addComponent<FakeHero>();
    scene.createObject(names::kPet).addComponent<FakePets>();
    scene.createObject(names::kBattleUI).addComponent<FakeHud>();
    AddStandIns(scene);
    scene.runSetUp();

    EXPECT_EQ(bc.m_PlayerController, &player);
    EXPECT_EQ(bc.m_Connection, scene.Find<ConnectionFace>(names::kConnection));
    EXPECT_NE(bc.m_SoundController, nullptr);
    EXPECT_EQ(bc.data.m_iWeaponLevel, 1);

    // The console reaches the record under "data." and the controller under its class name, with
    // arguments and values passed as text. A call runs the real rule: the upgrade costs 10 of the
    // 200 gold and raises the level. A set writes the field directly, without a purchase or a
    // price.
    auto& console = scene.console();
    EXPECT_EQ(engine::formatConsoleValue(console.get("data.m_lMoney")), "200");
    EXPECT_EQ(engine::formatConsoleValue(console.get("data.m_iTransportLevel[0]")), "1");
    EXPECT_EQ(engine::formatConsoleValue(console.get("BalanceController.m_iTowerRank")), "15");
    EXPECT_EQ(engine::formatConsoleValue(console.call("BalanceController.GetWeaponDamage", {"1000"})),
              "229275");
    EXPECT_EQ(engine::formatConsoleValue(console.call("BalanceController.UpgradeWeapon", {"1"})), "true");
    EXPECT_EQ(bc.data.m_iWeaponLevel, 2);
    console.set("data.m_lMoney", "5");
    EXPECT_EQ(bc.data.m_lMoney, 5u);

    // The frame is longer than a second, so an economy step falls into it and marks the money as
    // changed.
    scene.Frame(1.5f);
    EXPECT_TRUE(bc.m_bMoneyChanged);
    ScriptTool::ResetForTesting();
}

// AddStandIns does not bring a hero, so the lookup during set-up fails. The error has to name the
// missing component, because a controller left null would only show up later, at its first use.
TEST(BalanceInScene, AMissingControllerIsASetUpErrorNamingIt) {
    ScriptTool::ResetForTesting();
    engine::HeadlessServices host;
    engine::Scene scene(host.services(), 1, "economy-alone");
    addTestEconomy(scene, host);
    AddStandIns(scene);
    try {
        scene.runSetUp();
        FAIL() << "the economy started without a hero";
    } catch (const engine::SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("\"PlayerController\""), std::string::npos) << e.what();
    }
    ScriptTool::ResetForTesting();
}

} // namespace
} // namespace hs::test

namespace hs::test {
namespace {

// The five keys come back in the order of their numbers. The error for a bad one has to contain
// the name of the setting, so that it can be found among the five. Settings with no keys at all
// are an error too, not an empty list.
TEST(StoreKeys, ComeFromTheSettingsAndABadOneIsNamed) {
    auto settings = platform::Settings::parse("store.key.1 = 8X0gZLdS\nstore.key.2 = BpsO9XEL\n"
                                              "store.key.3 = lq9sXBUh\nstore.key.4 = 4vDVPvgv\n"
                                              "store.key.5 = NocVrdwq\n");
    EXPECT_EQ(integrityKeysFromSettings(settings),
              (std::vector<std::string>{"8X0gZLdS", "BpsO9XEL", "lq9sXBUh", "4vDVPvgv", "NocVrdwq"}));

    settings.set("store.key.3", "short");
    try {
        integrityKeysFromSettings(settings);
        FAIL() << "a seven-character key was taken";
    } catch (const platform::SettingsError& e) {
        EXPECT_NE(std::string(e.what()).find("store.key.3"), std::string::npos) << e.what();
    }
    EXPECT_THROW(integrityKeysFromSettings(platform::Settings{}), platform::SettingsError);
}

} // namespace
} // namespace hs::test
