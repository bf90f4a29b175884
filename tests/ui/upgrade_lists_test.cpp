// The weapon, storage and transport rows: what each shows at the levels where the rules
// turn, the buy buttons through their handlers, stale and out-of-table buys, missing texts,
// the cost-only refresh and the reuse of row views while scrolling.

#include "data/global_text.hpp"
#include "data/script_tables.hpp"
#include "data/script_tool.hpp"
#include "economy/achievement_controller.hpp"
#include "economy/balance_controller.hpp"
#include "engine/console_registry.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "faces/faces.hpp"
#include "platform/log.hpp"
#include "scene/layout_types.hpp"
#include "scene/stand_ins.hpp"
#include "support/economy_rig.hpp"
#include "support/game_settings.hpp"
#include "support/recording_fakes.hpp"
#include "support/recording_log.hpp"
#include "support/shipped_layouts.hpp"
#include "ui/upgrade_lists.hpp"
#include "ui/upgrade_setup.hpp"

#include <array>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace hs::test {
namespace {

// Weapons "Weapon 0" ... "Weapon 84" and carts "Cart 0" ... "Cart 8".
class TestTables : public engine::Component, public WeaponScript, public TransportScript {
public:
    // Both tables are filled for each language, so the names do not depend on which one is
    // selected. A title test can then rebuild the expected name from the row number alone, such as
    // "Weapon 84" for the last weapon.
    TestTables() {
        // The arrays sit behind pointers, so both must be allocated before the loops below
        // dereference them.
        m_WeaponInfoLocale = std::make_unique<std::array<WeaponScript::ScriptLocale, MAX_LANGUAGES>>();
        m_TransportInfoLocale = std::make_unique<std::array<TransportScript::ScriptLocale, MAX_LANGUAGES>>();
        for (auto& locale : *m_WeaponInfoLocale)
            for (int i = 0; i < MAX_WEAPONS; ++i)
                locale.m_WeaponInfo[static_cast<std::size_t>(i)] = {i, "Weapon " + std::to_string(i)};
        for (auto& locale : *m_TransportInfoLocale)
            for (int i = 0; i < MAX_TRANSPORTS; ++i)
                locale.m_TransportInfo[static_cast<std::size_t>(i)] = {i, "Cart " + std::to_string(i), ""};
    }
    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
};

// Both tabs from the shipped layout, their holders shown, on the real economy.
class UpgradeRig {
public:
    // The order matters: static script state and texts are set before the scene exists, so
    // anything drawn during set-up already finds them. The components and the two tab objects come
    // next, then the lists, and runSetUp runs once all of them are in place. The lists are looked
    // up by name after that.
    UpgradeRig() : services(7) {
        platform::log::setMinLevel(platform::LogLevel::Warning);
        ScriptTool::ResetForTesting();
        ScriptTool::m_iLanguage = ENGLISH;
        installTexts({});
        services.settings = gameSettings();
        addShippedLayouts(services.assets);
        scene = std::make_unique<engine::Scene>(services.services(), 1, "upgrades-test");
        engine::Scene& s = *scene;
        balance = &addTestEconomy(s, services);
        s.createObject(names::kTextScripts).addComponent<TestTables>();
        s.createObject(names::kGooglePlay).addComponent<RecordingGameService>();
        s.createObject(names::kAchievements).addComponent<AchievementController>();
        sound = &s.createObject(names::kSound).addComponent<RecordingSound>();
        s.createObject(names::kAnalytics).addComponent<RecordingAnalytics>();
        s.createObject(names::kConnection).addComponent<FakeConnection>();
        s.createObject(names::kConfiguration).addComponent<FakeConfiguration>();
        s.createObject(names::kPlayer).addComponent<FakeHero>();
        s.createObject(names::kPet).addComponent<FakePets>();
        s.createObject(names::kBattleUI).addComponent<FakeHud>();
        s.createObject(names::kPopup).addComponent<FakePopups>();
        cutScenes = &s.createObject(names::kCutScene).addComponent<FakeCutScenes>();
        s.createObject(names::tabObjectName(0), &s.uiRoot());
        s.createObject(names::tabObjectName(1), &s.uiRoot());
        AddUpgradeLists(s, gameLayoutTypes());
        AddStandIns(s);
        s.runSetUp();
        weapons = &s.require<TabWeaponScrollView>(names::kWeaponList);
        carts = &s.require<TabTransportScrollView>(names::kTransportList);
        balance->m_bShowOpening = false;
        // Drops whatever sounds set-up made, so the click counts in the tests start from zero.
        sound->clear();
    }
    // The scene goes first, while the texts and script tables it may still read exist. The global
    // state is reset after it, because it outlives this object and would otherwise leak into the
    // next test.
    ~UpgradeRig() {
        scene.reset();
        GlobalText::Instance().Reset();
        ScriptTool::ResetForTesting();
        platform::log::setMinLevel(platform::LogLevel::Info);
    }

    // The row texts of these tests; ids listed in `missing` are left out.
    static void installTexts(std::initializer_list<int> missing) {
        // Replaces the whole text table rather than editing it, so a second call in the middle of
        // a test starts again from the full list. The English entry is the one filled, matching
        // the language chosen in the constructor.
        GlobalText& g = GlobalText::Instance();
        g.m_TextLocale = std::make_unique<std::array<GlobalText::ScriptLocale, MAX_LANGUAGES>>();
        auto& texts = (*g.m_TextLocale)[ENGLISH].m_Texts;
        texts = {
            {12, "MAX"},          {32, "{0} Lv.{1}"}, {40, "sells {0}"}, {41, "+{0}"},   {42, "needs {0} 10"},
            {43, "needs {0} 20"}, {44, "tier 1"},     {45, "tier 2"},    {46, "tier 3"}, {47, "L{0}/20"},
            {48, "L{0}>L{1}"},    {49, "Storage"},    {50, "S{0}"},
        };
        // Erasing the id, rather than storing an empty string, makes the lookup itself fail, which
        // is the case the missing-text test needs.
        for (int id : missing)
            texts.erase(id);
    }

    GameSaveData& data() { return balance->data; }
    // Returns a reference to the list's own row, not a copy. Row's result is dereferenced
    // unchecked, so r must lie inside the table.
    const ItemCellData& weapon(int r) { return *weapons->Row(r); }
    const ItemCellData& cart(int r) { return *carts->Row(r); }
    // A game at these levels with this gold, both lists redrawn as a tab switch does.
    void setGame(int iWeaponLevel, int iStorageLevel, std::array<int, 9> transports, std::uint64_t lMoney) {
        // Writes the save data directly, so no price is paid and no purchase handler runs. The
        // lists do not see the change until they are refreshed.
        data().m_iWeaponLevel = iWeaponLevel;
        data().m_iStorageLevel = iStorageLevel;
        for (std::size_t i = 0; i < transports.size(); ++i)
            data().m_iTransportLevel[i] = transports[i];
        data().m_lMoney = lMoney;
        // False asks for a full refresh that rewrites texts, levels and buttons; true, used in
        // later tests, asks for the cost-only one.
        weapons->RefreshList(false);
        carts->RefreshList(false);
    }
    // The button of the row view that shows row r of the list (scrolled into view first).
    template <class Cell> engine::Button& rowButton(engine::RecyclingList& grid, int r) {
        // Row views exist just for the rows around the visible part, so the list must be scrolled
        // before the search. Cell has to be the list's own view type: the reference cast throws on
        // a mismatch, as does a row that never comes into view.
        grid.setPosition(r);
        for (engine::ListRow* v : grid.boundViews())
            if (v->boundRow() == r)
                return *dynamic_cast<Cell&>(*v).m_Button;
        throw std::runtime_error("row " + std::to_string(r) + " is not in view");
    }
    // The player's finger on a button: down, up, then the click.
    static void click(engine::Button& b) {
        // Press and release are sent in any case, but the click goes only to a usable button. A
        // greyed button therefore leaves the game as it was instead of forcing its handler to run.
        b.press();
        b.release();
        if (b.usable())
            b.click();
    }
    // Declared before the scene because the scene is built on these services, and members are
    // destroyed in reverse order.
    engine::HeadlessServices services;
    std::unique_ptr<engine::Scene> scene;
    // This pointer and the ones below refer to components the scene owns; they dangle once the
    // scene is reset.
    BalanceController* balance = nullptr;
    RecordingSound* sound = nullptr;
    FakeCutScenes* cutScenes = nullptr;
    TabWeaponScrollView* weapons = nullptr;
    TabTransportScrollView* carts = nullptr;
};

// GoogleTest builds a new fixture object for each test, so each one gets its own scene, save data
// and recorders.
class UpgradeLists : public ::testing::Test, public UpgradeRig {};

constexpr std::uint64_t kRich = 1'000'000'000'000ULL;
constexpr std::array<int, 9> kHandCart{1, 0, 0, 0, 0, 0, 0, 0, 0};

// Twenty levels make one model, so row r covers levels 20r+1 to 20r+20. Row 1 runs from 21 to 40,
// and the last row, 84, ends at level 1700.
TEST_F(UpgradeLists, WeaponRowsAroundAFinishedModel) {
    struct Case {
        int weaponLevel;
        int row;
        const char* level;
        // The weapon level whose damage the row shows. A row not yet begun shows its first level:
        // at weapon level 20, row 2 shows the damage of level 41. A finished row shows its last.
        std::uint64_t damageOfLevel;
        const char* upgrade;
        // The price of this level, 0 for a row that shows MAX.
        int priceLevel;
        bool cellEnabled;
        bool buttonEnabled;
    };
    // All cases have ample gold, so a disabled button here comes from the level rules and not from
    // the price. At level 20, row 2 stays off although it could be paid for, because row 1 has to
    // come first.
    const Case cases[] = {
        // The model is finished: its row stays lit without a button, the next row is to buy.
        {20, 0, "L20/20", 20, "", 0, true, false},
        {20, 1, "L0/20", 21, "L0>L1", 20, true, true},
        {20, 2, "L0/20", 41, "L0>L1", 40, false, false},
        // One level into the next model: the finished one is greyed.
        {21, 0, "L20/20", 20, "", 0, false, false},
        {21, 1, "L1/20", 21, "L1>L2", 21, true, true},
        {1, 0, "L1/20", 1, "L1>L2", 1, true, true},
        // Every model finished: no row is left to buy.
        {1700, 84, "L20/20", 1700, "", 0, true, false},
    };
    for (const Case& c : cases) {
        setGame(c.weaponLevel, 1, kHandCart, kRich);
        const ItemCellData& row = weapon(c.row);
        const std::string where =
            "weapon level " + std::to_string(c.weaponLevel) + " row " + std::to_string(c.row);
        EXPECT_EQ(row.m_Title, "Weapon " + std::to_string(c.row)) << where;
        // The icon number is the row plus one, padded to three digits: row 0 gives 001, row 9
        // gives 010 and row 84 gives 085.
        EXPECT_EQ(row.m_IconName, "GUI_icon_weapon" +
                                      std::string(c.row + 1 < 10    ? "00"
                                                  : c.row + 1 < 100 ? "0"
                                                                    : "") +
                                      std::to_string(c.row + 1))
            << where;
        EXPECT_EQ(row.m_Level, c.level) << where;
        // The expected damage comes from the balance controller, so this checks which level the
        // row asks for and not the damage curve itself.
        EXPECT_EQ(row.m_Value, std::to_string(balance->GetWeaponDamage(static_cast<int>(c.damageOfLevel))))
            << where;
        EXPECT_EQ(row.m_Upgrade, c.upgrade) << where;
        EXPECT_EQ(row.m_Cost, c.priceLevel ? balance->GetWeaponUpgradeCostShort(c.priceLevel) : "MAX")
            << where;
        EXPECT_EQ(row.m_bCellEnabled, c.cellEnabled) << where;
        EXPECT_EQ(row.m_bButtonEnabled, c.buttonEnabled) << where;
    }
    // The buy row's button waits for the gold of its price.
    setGame(20, 1, kHandCart, balance->GetWeaponUpgradeCost(20) - 1);
    // With one gold less than the price the button is off while the row stays lit: the cell flag
    // follows the level and the button flag also follows the gold.
    EXPECT_FALSE(weapon(1).m_bButtonEnabled);
    EXPECT_TRUE(weapon(1).m_bCellEnabled);
}

// Each cart after the first waits for the one before it. The cases show rows 1 and 2 opening at
// level 10 of their predecessor, and rows 3 and 8 asking for level 20. A locked row names that
// predecessor in place of its tier line.
TEST_F(UpgradeLists, CartsOpenOneAfterAnother) {
    struct Case {
        std::array<int, 9> levels;
        int row;
        const char* level;
        bool cellEnabled;
    };
    // The pairs sit on both sides of a threshold: cart 0 at 9 keeps row 1 locked, and at 10 opens
    // it; cart 2 at 19 keeps row 3 locked, and at 20 opens it.
    const Case cases[] = {
        {{9, 0, 0, 0, 0, 0, 0, 0, 0}, 1, "needs Cart 0 10", false},
        {{10, 0, 0, 0, 0, 0, 0, 0, 0}, 1, "tier 1", true},
        {{10, 9, 0, 0, 0, 0, 0, 0, 0}, 2, "needs Cart 1 10", false},
        {{10, 10, 19, 0, 0, 0, 0, 0, 0}, 3, "needs Cart 2 20", false},
        {{10, 10, 20, 0, 0, 0, 0, 0, 0}, 3, "tier 1", true},
        {{20, 20, 20, 20, 20, 20, 20, 19, 0}, 8, "needs Cart 7 20", false},
        // The first cart is never locked; its line follows the touch-bonus tiers.
        {{0, 0, 0, 0, 0, 0, 0, 0, 0}, 0, "tier 1", true},
        {{40, 0, 0, 0, 0, 0, 0, 0, 0}, 0, "tier 2", true},
        {{80, 0, 0, 0, 0, 0, 0, 0, 0}, 0, "tier 3", true},
    };
    for (const Case& c : cases) {
        setGame(1, 1, c.levels, kRich);
        const ItemCellData& row = cart(c.row);
        const int level = c.levels[static_cast<std::size_t>(c.row)];
        const std::string where = "row " + std::to_string(c.row) + " after " + std::to_string(c.levels[0]) +
                                  "," + std::to_string(c.levels[1]) + "," + std::to_string(c.levels[2]);
        EXPECT_EQ(row.m_Level, c.level) << where;
        EXPECT_EQ(row.m_bCellEnabled, c.cellEnabled) << where;
        // The gold covers the price in these cases, so the button flag has to equal the cell flag.
        EXPECT_EQ(row.m_bButtonEnabled, c.cellEnabled) << where;
        EXPECT_EQ(row.m_Title, "Cart " + std::to_string(c.row) + " Lv." + std::to_string(level)) << where;
        EXPECT_EQ(row.m_IconName, "GUI_icon_sell_0" + std::to_string(c.row)) << where;
        EXPECT_EQ(row.m_Value, "sells " + std::to_string(balance->GetTransportPerSecond(c.row, level)))
            << where;
        // The gain shown is the cart's fixed amount per level, so it does not change with the
        // level, unlike the total in the value line. A locked row shows it too.
        EXPECT_EQ(row.m_Upgrade,
                  "+" + std::to_string(balance->m_iTransportPerSecond[static_cast<std::size_t>(c.row)]))
            << where;
        EXPECT_EQ(row.m_iLevel, level) << where;
    }
}

TEST_F(UpgradeLists, RowsAtTheirMaximumOfferNothing) {
    setGame(1, BalanceController::MAX_STORAGELEVEL,
            {BalanceController::MAX_TRANSPORT_LEVEL, 0, 0, 0, 0, 0, 0, 0, 0}, kRich);
    // A reference to the list's member, so after the second setGame below it reads the redrawn
    // storage row without being fetched again.
    const ItemCellData& storage = weapons->m_StorageCell;
    EXPECT_EQ(storage.m_Title, "Storage");
    EXPECT_EQ(storage.m_Level, "S1000");
    EXPECT_EQ(storage.m_Value, std::to_string(balance->GetStorageSize(1000)));
    EXPECT_EQ(storage.m_Upgrade, "");
    EXPECT_EQ(storage.m_Cost, "MAX");
    EXPECT_FALSE(storage.m_bButtonEnabled);
    EXPECT_TRUE(storage.m_bCellEnabled);
    // Checks the real widget as well as the row data, since the data could be right while the
    // button on screen was never updated.
    EXPECT_FALSE(weapons->m_StorageCellData->m_Button->interactable);
    EXPECT_EQ(cart(0).m_Cost, "MAX");
    EXPECT_EQ(cart(0).m_Upgrade, "");
    EXPECT_FALSE(cart(0).m_bButtonEnabled);

    // One level below, the same gold buys the next 20000 chests of room.
    setGame(1, 999, kHandCart, kRich);
    EXPECT_EQ(storage.m_Upgrade, "+20000");
    EXPECT_EQ(storage.m_Cost, balance->GetCurrentStorageUpgradeCostShort());
    EXPECT_TRUE(storage.m_bButtonEnabled);
}

// The purchases here go through the on-screen buttons, so the view's row binding, the handler, the
// payment and the redraw are tested together. Level 20 is used because the next purchase begins
// row 1 and greys row 0.
TEST_F(UpgradeLists, BuyButtonsPayThroughTheirHandlers) {
    setGame(20, 1, kHandCart, kRich);
    click(rowButton<TabWeaponCellData>(*weapons->grid, 1));
    EXPECT_EQ(data().m_iWeaponLevel, 21);
    // The price belongs to the level being left: going from 20 to 21 costs the price of level 20.
    EXPECT_EQ(data().m_lMoney, kRich - balance->GetWeaponUpgradeCost(20));
    EXPECT_EQ(weapon(1).m_Level, "L1/20");
    EXPECT_FALSE(weapon(0).m_bCellEnabled);

    // Taken after the weapon was paid for, so the storage price can be checked on its own.
    const std::uint64_t beforeStorage = data().m_lMoney;
    click(*weapons->m_StorageCellData->m_Button);
    EXPECT_EQ(data().m_iStorageLevel, 2);
    EXPECT_EQ(data().m_lMoney, beforeStorage - balance->GetStorageUpgradeCost(1));
    EXPECT_EQ(weapons->m_StorageCell.m_Level, "S2");
    EXPECT_EQ(sound->count(CLICK), 2);

    // A first cart and the hand cart's second level are celebrated; later levels are not.
    struct Case {
        int row;
        int levelAfter;
        bool cutScene;
    };
    // Cart 3 stands at 20, which opens cart 4 at level 0. The cases below run on this one game
    // without a reset, so their order matters: cart 4 must reach level 1 before its step to 2 can
    // be tested.
    setGame(21, 2, {1, 20, 20, 20, 0, 0, 0, 0, 0}, kRich);
    for (const Case c : {Case{4, 1, true}, Case{0, 2, true}, Case{0, 3, false}, Case{4, 2, false}}) {
        // Emptied before each purchase so that the count below belongs to this purchase alone.
        cutScenes->cutScenes.clear();
        // Fetched anew for each case: scrolling to another row may bind the same view, and so the
        // same button, to a different row.
        engine::Button& buy = rowButton<TabTransportCellData>(*carts->grid, c.row);
        // Scripts click a cart row by its number.
        EXPECT_EQ(buy.object().name(), "btnTransportBuy" + std::to_string(c.row));
        click(buy);
        EXPECT_EQ(data().m_iTransportLevel[static_cast<std::size_t>(c.row)], c.levelAfter) << c.row;
        // An assertion that stops the test, because the lines below index the first entry.
        ASSERT_EQ(cutScenes->cutScenes.size(), c.cutScene ? 1u : 0u) << c.row << " to " << c.levelAfter;
        if (c.cutScene) {
            EXPECT_EQ(cutScenes->cutScenes[0].kind, 'T');
            EXPECT_EQ(cutScenes->cutScenes[0].index, c.row);
            EXPECT_TRUE(cutScenes->cutScenes[0].sound);
        }
    }
}

// A drawn row remembers the level it offered. If the save has moved on, a click must redraw the
// row without taking gold. For the weapon, the row was drawn at level 5 and the save says 6: after
// the click the gold is unchanged and the row shows 6.
TEST_F(UpgradeLists, AStaleRowRefreshesAndPaysNothing) {
    struct Case {
        const char* what;
        std::function<void()> moveOn;
        // The lambdas for this field spell out their reference return type. Without it they would
        // return a Button by value, and the click would not reach the one on screen.
        std::function<engine::Button&()> button;
        std::function<int()> shownLevel;
        int expectedShownLevel;
    };
    const Case cases[] = {
        {"weapon", [this] { data().m_iWeaponLevel = 6; },
         [this]() -> engine::Button& { return rowButton<TabWeaponCellData>(*weapons->grid, 0); },
         [this] { return weapon(0).m_iLevel; }, 6},
        {"storage", [this] { data().m_iStorageLevel = 3; },
         [this]() -> engine::Button& { return *weapons->m_StorageCellData->m_Button; },
         [this] { return weapons->m_StorageCell.m_iLevel; }, 3},
        {"cart", [this] { data().m_iTransportLevel[0] = 4; },
         [this]() -> engine::Button& { return rowButton<TabTransportCellData>(*carts->grid, 0); },
         [this] { return cart(0).m_iLevel; }, 4},
    };
    for (const Case& c : cases) {
        setGame(5, 2, {3, 0, 0, 0, 0, 0, 0, 0, 0}, kRich);
        // The level moves on behind the drawn row (another screen, the console).
        c.moveOn();
        click(c.button());
        EXPECT_EQ(data().m_lMoney, kRich) << c.what;
        EXPECT_EQ(c.shownLevel(), c.expectedShownLevel) << c.what;
    }
}

// Two kinds of refusal are kept apart: a row number outside the table raises a console error,
// while a valid row whose button is off returns false. Neither may change the save.
TEST_F(UpgradeLists, TheConsoleBuysByRowAndRefusesRowsPastTheTable) {
    setGame(1, 1, kHandCart, kRich);
    engine::ConsoleRegistry& console = scene->console();
    EXPECT_EQ(engine::formatConsoleValue(console.get("TabWeaponScrollView.m_Title[84]")), "Weapon 84");
    EXPECT_THROW(console.get("TabWeaponScrollView.m_Title[85]"), engine::ConsoleError);
    EXPECT_THROW(console.call("TabWeaponScrollView.OnClickBuy", {"85"}), engine::ConsoleError);
    EXPECT_THROW(console.call("TabTransportScrollView.OnClickBuy", {"9"}), engine::ConsoleError);
    EXPECT_THROW(console.call("TabTransportScrollView.OnClickBuy", {"-1"}), engine::ConsoleError);
    EXPECT_EQ(data().m_lMoney, kRich);
    EXPECT_EQ(data().m_iWeaponLevel, 1);

    // A row whose button is off does nothing, as a tap on it would.
    EXPECT_EQ(engine::formatConsoleValue(console.call("TabWeaponScrollView.OnClickBuy", {"1"})), "false");
    EXPECT_EQ(engine::formatConsoleValue(console.call("TabTransportScrollView.OnClickBuy", {"1"})), "false");
    EXPECT_EQ(data().m_lMoney, kRich);
    // A refused purchase makes no click sound either.
    EXPECT_EQ(sound->count(CLICK), 0);

    EXPECT_EQ(engine::formatConsoleValue(console.call("TabWeaponScrollView.OnClickBuy", {"0"})), "true");
    EXPECT_EQ(engine::formatConsoleValue(console.call("TabWeaponScrollView.OnClickStorage", {})), "true");
    EXPECT_EQ(engine::formatConsoleValue(console.call("TabTransportScrollView.OnClickBuy", {"0"})), "true");
    EXPECT_EQ(data().m_iWeaponLevel, 2);
    EXPECT_EQ(data().m_iStorageLevel, 2);
    EXPECT_EQ(data().m_iTransportLevel[0], 2);
    // Reads the drawn row and not the save, which shows that the console purchase also redrew the
    // list.
    EXPECT_EQ(engine::formatConsoleValue(console.get("TabWeaponScrollView.m_StorageCell.m_Level")), "S2");
}

TEST_F(UpgradeLists, AMissingTextShowsEmptyWithOneLogLine) {
    // Takes out the text behind the "L{0}/20" line after the rows were already drawn with it, so
    // the refreshes below have to clear the old string.
    installTexts({TEXT_WEAPON_LEVEL});
    RecordingSink log;
    // The sink is a local object, so the previous one is put back before the first check; a failed
    // assertion that leaves the test early cannot leave the logger pointing at a dead object.
    platform::LogSink* previous = platform::log::setSink(&log);
    weapons->RefreshList(false);
    // The second refresh looks up the same absent text for the rows again; the single log line
    // expected below shows that the report is not repeated per row or per refresh.
    weapons->RefreshList(false);
    platform::log::setSink(previous);
    for (int r : {0, 1, 84})
        EXPECT_EQ(weapon(r).m_Level, "") << r;
    // The upgrade line uses another text id and must be unaffected by the gap.
    EXPECT_EQ(weapon(0).m_Upgrade, "L1>L2");
    ASSERT_EQ(log.lines.size(), 1u) << log.all();
    EXPECT_NE(log.lines[0].find("47"), std::string::npos) << log.lines[0];
}

TEST_F(UpgradeLists, ACostOnlyRefreshFollowsTheGoldAndLeavesTheTexts) {
    // Cart 0 at level 10 already opens cart 1, so with no gold the price is the one thing that
    // keeps its button off.
    setGame(1, 1, {10, 0, 0, 0, 0, 0, 0, 0, 0}, 0);
    // Copied, not referenced, so that it can be compared with the row after the refresh.
    const std::string cost = weapon(0).m_Cost;
    ASSERT_FALSE(weapon(0).m_bButtonEnabled);
    ASSERT_FALSE(cart(1).m_bButtonEnabled);
    // The economy step reports new gold: the rows it now pays for light up.
    data().m_lMoney = kRich;
    // Moved along with the gold so that the checks below can tell a cost-only refresh from a full
    // one, which would show level 2.
    data().m_iWeaponLevel = 2;
    // The lists are not refreshed by hand here: the frame runs the economy step, which raises
    // m_bMoneyChanged, and the lists have to react to it within the same frame.
    scene->Frame(1.01f);
    ASSERT_TRUE(balance->m_bMoneyChanged);
    EXPECT_TRUE(weapon(0).m_bButtonEnabled);
    EXPECT_TRUE(cart(1).m_bButtonEnabled);
    EXPECT_TRUE(weapons->m_StorageCell.m_bButtonEnabled);
    EXPECT_TRUE(weapons->m_StorageCellData->m_Button->interactable);
    // Texts and the level offered wait for a full refresh.
    EXPECT_EQ(weapon(0).m_Cost, cost);
    // The row still offers level 1 although the save says 2, so a click now would meet the
    // stale-row rule and redraw instead of paying.
    EXPECT_EQ(weapon(0).m_iLevel, 1);
    auto& view = dynamic_cast<TabWeaponCellData&>(*weapons->grid->boundViews().front());
    EXPECT_TRUE(view.m_Button->interactable);
    // The disabled overlay must go out together with the button coming on.
    EXPECT_FALSE(view.m_Disable->object().activeSelf());
}

// The economy may move the weapon level without the list (a purchase made elsewhere, a
// loaded game); the next cost-only refresh must leave every row, and every row on screen, as
// a full refresh would.
TEST_F(UpgradeLists, ACostOnlyRefreshAfterTheLevelMovedSetsEveryRowAsAFullOne) {
    struct Case {
        const char* what;
        int from;
        int to;
        std::uint64_t money;
    };
    // The moves cover a step inside a model, both sides of a model's end, jumps forward and back
    // over several rows, and gold alone. From 3 to 87 the current row goes from 0 to 4, so the
    // rows between must be updated too, not just the old and the new one.
    const Case cases[] = {
        {"a level within a model", 5, 6, kRich},    {"a model finished", 19, 20, kRich},
        {"the next model begun", 20, 21, 0},        {"several models at once", 3, 87, kRich},
        {"back to the first weapon", 87, 1, kRich}, {"a finished model left", 40, 45, 0},
        {"the same level, gold gone", 61, 61, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setGame(c.from, 1, kHandCart, kRich);
        data().m_iWeaponLevel = c.to;
        data().m_lMoney = c.money;
        // The cost-only refresh runs first and its result is copied; the full refresh later
        // overwrites the rows and serves as the reference.
        weapons->RefreshList(true);
        std::vector<std::array<int, 3>> rows;
        for (int r = 0; r < 85; ++r)
            rows.push_back({weapon(r).m_Index, weapon(r).m_bCellEnabled, weapon(r).m_bButtonEnabled});
        for (engine::ListRow* v : weapons->grid->boundViews()) {
            const auto& cell = dynamic_cast<TabWeaponCellData&>(*v);
            const ItemCellData& row = weapon(v->boundRow());
            EXPECT_EQ(cell.m_Button->interactable, row.m_bButtonEnabled) << "view of row " << v->boundRow();
            // The overlay covers a row that is neither lit nor buyable. A just finished model,
            // such as row 0 at level 20, has no button but stays lit, so it is not covered.
            EXPECT_EQ(cell.m_Disable->object().activeSelf(), !row.m_bButtonEnabled && !row.m_bCellEnabled)
                << "view of row " << v->boundRow();
        }
        weapons->RefreshList(false);
        for (int r = 0; r < 85; ++r)
            EXPECT_EQ(
                rows[static_cast<std::size_t>(r)],
                (std::array<int, 3>{weapon(r).m_Index, weapon(r).m_bCellEnabled, weapon(r).m_bButtonEnabled}))
                << "row " << r;
    }
}

TEST_F(UpgradeLists, ACostOnlyRefreshAfterTheRowsChangedRenumbersThemAll) {
    // Level 30 lies in row 1, which covers levels 21 to 40. After the shift below the lit row's
    // data sits at place 0, so the refresh must switch it off there, light place 1 and correct the
    // stored indices.
    setGame(30, 1, kHandCart, kRich);
    // The first row goes and an empty one comes at the end: every row is one place up.
    weapons->EV_Remove();
    weapons->EV_Add();
    weapons->RefreshList(true);
    for (int r = 0; r < 85; ++r) {
        EXPECT_EQ(weapon(r).m_Index, r);
        EXPECT_EQ(weapon(r).m_bCellEnabled, r == 1) << "row " << r;
        EXPECT_EQ(weapon(r).m_bButtonEnabled, r == 1) << "row " << r;
    }
}

// Counts the objects under a root, itself included.
int objectCount(const engine::SceneObject& o) {
    int n = 1;
    for (const engine::SceneObject* c : o.children())
        n += objectCount(*c);
    return n;
}

// Walks the whole list and checks that views are rebound to new rows instead of being created: the
// object count under the UI root must be the same at the end as at the start.
TEST_F(UpgradeLists, ScrollingEveryWeaponReusesTheRowViews) {
    setGame(1, 1, kHandCart, kRich);
    engine::RecyclingList& grid = *weapons->grid;
    const int objects = objectCount(scene->uiRoot());
    const std::size_t views = grid.boundViews().size();
    // Without at least one view the loop below would check nothing and still pass.
    ASSERT_GT(views, 0u);
    while (grid.scrollOffset() < grid.maxScrollOffset()) {
        // Steps of a third of a row also stop between rows, where the rows at the edges are partly
        // visible.
        grid.scrollBy(grid.rowHeight / 3.0f);
        for (engine::ListRow* v : grid.boundViews())
            ASSERT_EQ(dynamic_cast<TabWeaponCellData&>(*v).m_Label->text,
                      "Weapon " + std::to_string(v->boundRow()));
    }
    EXPECT_EQ(objectCount(scene->uiRoot()), objects);
    // One more view than at the start is allowed, because a position between two rows can show
    // part of an extra one.
    EXPECT_LE(grid.boundViews().size(), views + 1);
    EXPECT_EQ(grid.boundViews().back()->boundRow(), 84);
}

TEST_F(UpgradeLists, TheWeaponListOpensAtTheCurrentModel) {
    // Level 45 lies in the third model, levels 41 to 60, so row 2 must be the first one visible
    // after the scroll.
    setGame(45, 1, kHandCart, kRich);
    weapons->ScrollToActiveCell();
    EXPECT_EQ(weapons->grid->firstVisibleRow(), 2);
    EXPECT_TRUE(weapons->IsInitialized());
    EXPECT_EQ(weapons->grid->count(), 85);
    EXPECT_EQ(carts->grid->count(), 9);
}

} // namespace
} // namespace hs::test
