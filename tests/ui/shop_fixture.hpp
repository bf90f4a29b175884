/*
 * Sets up a scene where shop tests work on the real treasure, potion and video-channel lists over
 * a real balance controller. ShopTables supplies prices that can be worked out by hand,
 * installTexts the words the rows show, and the fakes record calls or answer with a flag the test
 * sets. A test changes the save through data(), refreshes a list or runs a frame, then reads row
 * data through treasureRow() and potionRow(), or works the widgets through usable() and click().
 * Texts and language are static state, so ShopRig prepares them before building the scene and
 * resets them after destroying it.
 */
#pragma once
// The shop tabs from their shipped layout on the real economy, with recording fakes for the
// rest: cut scenes, popups, sound, the video channels, the battle (in the lair or not) and a
// tab bar that finds the lists by name. The tables and texts are small ones of the test's own.

#include "data/global_text.hpp"
#include "data/script_tables.hpp"
#include "data/script_tool.hpp"
#include "economy/achievement_controller.hpp"
#include "economy/balance_controller.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "faces/faces.hpp"
#include "platform/log.hpp"
#include "scene/layout_types.hpp"
#include "scene/stand_ins.hpp"
#include "support/economy_rig.hpp"
#include "support/game_settings.hpp"
#include "support/recording_fakes.hpp"
#include "support/shipped_layouts.hpp"
#include "ui/shop_lists.hpp"
#include "ui/shop_setup.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace hs::test {

// Treasure i "Treasure i" costs 1000 x (i + 1) and earns 10 a second. Pets cost 50, 100
// and 150 stones and are offered at days 10000, 30000 and 50000. Skill 0 (the lair) costs
// 50 stones, skills 1 and 2 cost 10 stones, skills 3 and 4 one scroll.
class ShopTables : public engine::Component, public PropertyScript, public SkillScript, public PetScript {
public:
    ShopTables() {
        m_PropertyInfoLocale = std::make_unique<std::array<PropertyScript::ScriptLocale, MAX_LANGUAGES>>();
        m_SkillInfoLocale = std::make_unique<std::array<SkillScript::ScriptLocale, MAX_LANGUAGES>>();
        m_PetInfoLocale = std::make_unique<std::array<PetScript::ScriptLocale, MAX_LANGUAGES>>();
        // The same rows go into every language, so the tables do not depend on the one selected.
        for (int l = 0; l < MAX_LANGUAGES; ++l) {
            const auto language = static_cast<std::size_t>(l);
            // Row 0 costs 1000, row 11 costs 12000 and row 23 costs 24000. A test that sets the
            // gold to one of these stands exactly on a price.
            auto& p = (*m_PropertyInfoLocale)[language].m_PropertyInfo;
            for (std::size_t i = 0; i < p.size(); ++i)
                p[i] = {static_cast<int>(i), "Treasure " + std::to_string(i), 1000 * (i + 1), 10, ""};
            // The last two values are the price in stones and in scrolls, and one of them is 0:
            // skill 0 has 50 and 0, skill 2 has 10 and 0, skill 3 has 0 and 1.
            auto& s = (*m_SkillInfoLocale)[language].m_SkillInfo;
            for (std::size_t i = 0; i < s.size(); ++i)
                s[i] = {static_cast<int>(i), "Skill " + std::to_string(i), "About skill " + std::to_string(i),
                        i == 0 ? 50 : (i <= 2 ? 10 : 0), i <= 2 ? 0 : 1};
            // The last two values are the price in stones and the day of the offer. For pet 2 that
            // is 50 x 3 = 150 stones and 20000 x 2 + 10000 = day 50000.
            auto& pe = (*m_PetInfoLocale)[language].m_PetInfo;
            for (std::size_t i = 0; i < pe.size(); ++i)
                pe[i] = {static_cast<int>(i), "Pet " + std::to_string(i), "About pet " + std::to_string(i),
                         50 * static_cast<int>(i + 1), i == 0 ? 10000 : static_cast<int>(20000 * i + 10000)};
        }
    }
    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
};

// "BattleController": in the lair or not, as the test says.
class FakeBattle : public engine::Component, public BattleFace {
public:
    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
    bool IsInAttack() const override { return false; }
    bool IsBlackDragonsLair() const override { return inLair; }
    int GetBlackDragonsLairScore() const override { return 0; }
    float GetBlackDragonsLairTimer() const override { return 0.0f; }
    void AddPetDamage(float) override {}
    void AddPetSell(float) override {}
    // Read at each query, so a test can flip it between two refreshes of the same list.
    bool inLair = false;
};

// "AdsController": keeps the channels asked for.
class RecordingAds : public FakeAds {
public:
    // No video plays and nothing is reported back. A test that wants the step after the video
    // calls SetAdsShown on the stone tab itself.
    void ShowRewardVideo(int iChannel) override { shown.push_back(iChannel); }
    bool IsTovanoEnabled() const override { return tovano; }
    std::vector<int> shown;
    bool tovano = true;
};

// The tab bar with the shop's lists found by name.
class ShopTabs : public FakeTabs {
public:
    // Tabs other than these two give null. The scene is searched at each call, so the tab bar can
    // be created before AddShopLists adds the lists.
    TabListFace* GetTabList(int iTab) override {
        const char* name = iTab == 2            ? names::kTreasureList
                           : iTab == POTION_TAB ? names::kPotionList
                                                : nullptr;
        return name ? scene().Find<TabListFace>(name) : nullptr;
    }
};

class ShopRig {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    ShopRig() : services(7) {
        platform::log::setMinLevel(platform::LogLevel::Warning);
        ScriptTool::ResetForTesting();
        ScriptTool::m_iLanguage = ENGLISH;
        installTexts();
        // Settings and layouts have to be in services before the scene is built from it.
        services.settings = gameSettings();
        addShippedLayouts(services.assets);
        scene = std::make_unique<engine::Scene>(services.services(), 1, "shop-test");
        engine::Scene& s = *scene;
        balance = &addTestEconomy(s, services);
        s.createObject(names::kTextScripts).addComponent<ShopTables>();
        sound = &s.createObject(names::kSound).addComponent<RecordingSound>();
        s.createObject(names::kAnalytics).addComponent<RecordingAnalytics>();
        s.createObject(names::kConnection).addComponent<FakeConnection>();
        s.createObject(names::kConfiguration).addComponent<FakeConfiguration>();
        s.createObject(names::kPlayer).addComponent<FakeHero>();
        pets = &s.createObject(names::kPet).addComponent<FakePets>();
        s.createObject(names::kBattleUI).addComponent<FakeHud>();
        battle = &s.createObject(names::kBattle).addComponent<FakeBattle>();
        popups = &s.createObject(names::kPopup).addComponent<FakePopups>();
        cutScenes = &s.createObject(names::kCutScene).addComponent<FakeCutScenes>();
        ads = &s.createObject(names::kAds).addComponent<RecordingAds>();
        tabs = &s.createObject(names::kMainTab).addComponent<ShopTabs>();
        // The frame's holders of the three tabs, all shown.
        engine::SceneObject& contents = s.createObject(names::kTabContents, &s.uiRoot());
        contents.setLocalPosition({0, -400, 0});
        for (int tab : {2, 4, 5})
            s.createObject(names::tabObjectName(tab), &contents);
        // The lists hang below the tab holders, so those have to be created first.
        AddShopLists(s, gameLayoutTypes());
        AddStandIns(s);
        s.runSetUp();
        treasures = s.Find<TabPropertyScrollView>(names::kTreasureList);
        potions = s.Find<TabPotionScrollView>(names::kPotionList);
        stones = s.Find<TabStoneScrollView>(names::kStoneList);
        // Written after runSetUp, so whatever set-up leaves in the flag does not carry over into
        // the test.
        balance->m_bShowOpening = false;
    }
    ~ShopRig() {
        // The scene goes first, while its components can still reach the texts and the language.
        scene.reset();
        GlobalText::Instance().Reset();
        ScriptTool::ResetForTesting();
        platform::log::setMinLevel(platform::LogLevel::Info);
    }

    GameSaveData& data() { return balance->data; }
    void frame(float dt = kFrame) { scene->Frame(dt); }
    // The player's finger on a button: down, up, then the click.
    void click(const std::string& name) {
        auto* b = scene->Find<engine::Button>(name);
        // A failed ASSERT leaves only this helper, not the calling test. The test is marked as
        // failed but goes on with its next line.
        ASSERT_NE(b, nullptr) << name;
        b->press();
        b->release();
        // Checked after the press and the release, so those two reach a disabled or hidden button
        // as well and must not buy or sell anything by themselves.
        if (b->usable())
            b->click();
    }
    // A button that does not exist counts as not usable. A false answer therefore does not prove
    // that the row is on screen.
    bool usable(const std::string& name) {
        auto* b = scene->Find<engine::Button>(name);
        return b && b->usable();
    }
    // Reads the data behind the row, not its widgets, so a row that is scrolled out of view can be
    // checked too.
    const ItemCellData& treasureRow(int r) { return row(*treasures->grid, r); }
    const ItemCellData& potionRow(int r) { return row(*potions->grid, r); }
    // Everything a refused purchase must leave alone.
    struct Wallet {
        std::uint64_t money;
        std::int32_t stones, scrolls;
        std::array<std::uint64_t, SAVE_PROPERTIES> treasures;
        std::array<std::int32_t, SAVE_PETS> pets;
        std::array<float, SAVE_SKILLS> skills;
        float lair;
        // Compares every field, the floats exactly, so the smallest change to a timer counts as a
        // change.
        bool operator==(const Wallet&) const = default;
    };
    Wallet wallet() {
        const GameSaveData& d = data();
        // The values are matched to the fields by position. Stones and scrolls have the same type,
        // so swapping them would still compile; keep this in step with the order in Wallet.
        return {d.m_lMoney,    d.m_iStones,     d.m_iScrolls,   d.m_ulTreasures,
                d.m_iPetLevel, d.m_fSkillTimer, d.m_fBDTimeLeft};
    }

    engine::HeadlessServices services;
    std::unique_ptr<engine::Scene> scene;
    BalanceController* balance = nullptr;
    RecordingSound* sound = nullptr;
    FakePets* pets = nullptr;
    FakeBattle* battle = nullptr;
    FakePopups* popups = nullptr;
    FakeCutScenes* cutScenes = nullptr;
    RecordingAds* ads = nullptr;
    ShopTabs* tabs = nullptr;
    TabPropertyScrollView* treasures = nullptr;
    TabPotionScrollView* potions = nullptr;
    TabStoneScrollView* stones = nullptr;

private:
    static const ItemCellData& row(const engine::RecyclingList& grid, int r) {
        // dynamic_cast turns a null pointer into null, so a missing item and an item of another
        // type both end in the exception below, which GoogleTest reports as a failure of the test.
        auto* item = dynamic_cast<const ItemCellData*>(grid.get(r));
        if (!item)
            throw std::out_of_range("no row " + std::to_string(r));
        return *item;
    }
    static void installTexts() {
        // Only English is filled, to match the language chosen in the constructor. The rows put
        // their values in the placeholders: id 109 with 1 and 23 reads "in 1h 23m".
        GlobalText& g = GlobalText::Instance();
        g.m_TextLocale = std::make_unique<std::array<GlobalText::ScriptLocale, MAX_LANGUAGES>>();
        (*g.m_TextLocale)[ENGLISH].m_Texts = {
            {12, "MAX"},        {38, "wait {0}s"},   {39, "video {0}"},     {95, "10s"},
            {96, "not owned"},  {97, "day {0}"},     {98, "strike {0}%"},   {99, "sale {0}%"},
            {100, "drop +{0}"}, {101, "drops x{0}"}, {102, "free!"},        {105, "120s"},
            {106, "free"},      {107, "entry free"}, {109, "in {0}h {1}m"},
        };
    }
};

// GoogleTest builds a new fixture object for each test, so no purchase or timer carries over from
// one test to the next.
class ShopTest : public ::testing::Test, public ShopRig {};

} // namespace hs::test
