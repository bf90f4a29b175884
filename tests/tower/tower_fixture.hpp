#pragma once
// The tower's view from its shipped layout on the real economy, with recording fakes for
// everything else: popups, sound, analytics, the game service (signed out unless the test
// signs in), the hero and the HUD the economy needs. Frames are driven by the test; the
// random source is seeded, and the texts and rank table are small ones of the test's own.

#include "data/global_text.hpp"
#include "data/script_tables.hpp"
#include "data/script_tool.hpp"
#include "economy/achievement_controller.hpp"
#include "economy/balance_controller.hpp"
#include "engine/animator.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "faces/faces.hpp"
#include "platform/log.hpp"
#include "scene/layout_types.hpp"
#include "scene/model_graphs.hpp"
#include "scene/stand_ins.hpp"
#include "support/economy_rig.hpp"
#include "support/game_settings.hpp"
#include "support/recording_fakes.hpp"
#include "support/shipped_layouts.hpp"
#include "tower/drop_gold.hpp"
#include "tower/hoardspire_controller.hpp"
#include "tower/player_diving.hpp"
#include "tower/ranking.hpp"
#include "tower/tower_setup.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace hs::test {

// The rivals "Rival 1" ... "Rival 14": rival r needs 10^(15 - r) gold and stands 15 - r
// metres tall, so a row shows whose it is.
class TestRanks : public engine::Component, public RankScript {
public:
    TestRanks() {
        m_RankInfoLocale = std::make_unique<std::array<ScriptLocale, MAX_LANGUAGES>>();
        for (auto& locale : *m_RankInfoLocale) {
            std::uint64_t gold = 10;
            for (int r = MAX_RANKS; r >= 1; --r) {
                RankInfo& row = locale.m_RankInfo[static_cast<std::size_t>(r - 1)];
                row.m_iRank = r;
                row.m_strName = "Rival " + std::to_string(r);
                row.m_iHeightCm = (15 - r) * 100;
                row.m_lGold = gold;
                gold *= 10;
            }
        }
    }
    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
    void setRankGold(int iRank, std::uint64_t lGold) {
        for (auto& locale : *m_RankInfoLocale)
            locale.m_RankInfo[static_cast<std::size_t>(iRank - 1)].m_lGold = lGold;
    }
};

// A game service that can be signed in.
class TestGameService : public RecordingGameService {
public:
    bool IsAuthenticated() const override { return signedIn; }
    std::string GetProfileName() const override { return "Ada"; }
    bool signedIn = false;
};

class TowerRig {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit TowerRig(std::uint64_t seed = 7) : services(seed) {
        platform::log::setMinLevel(platform::LogLevel::Warning);
        ScriptTool::ResetForTesting();
        ScriptTool::m_iLanguage = ENGLISH;
        installTexts();
        services.settings = gameSettings();
        addShippedLayouts(services.assets);
        scene = std::make_unique<engine::Scene>(services.services(), 1, "tower-test");
        engine::Scene& s = *scene;
        registerModelGraphs(s);
        balance = &addTestEconomy(s, services);
        ranks = &s.createObject(names::kTextScripts).addComponent<TestRanks>();
        service = &s.createObject(names::kGooglePlay).addComponent<TestGameService>();
        achievements = &s.createObject(names::kAchievements).addComponent<AchievementController>();
        sound = &s.createObject(names::kSound).addComponent<RecordingSound>();
        analytics = &s.createObject(names::kAnalytics).addComponent<RecordingAnalytics>();
        s.createObject(names::kConnection).addComponent<FakeConnection>();
        s.createObject(names::kConfiguration).addComponent<FakeConfiguration>();
        s.createObject(names::kPlayer).addComponent<FakeHero>();
        s.createObject(names::kPet).addComponent<FakePets>();
        s.createObject(names::kBattleUI).addComponent<FakeHud>();
        popups = &s.createObject(names::kPopup).addComponent<FakePopups>();
        // The frame's tower view: its widgets' parent and the tap area.
        engine::SceneObject& towerUi = s.createObject(names::kTowerUI, &s.uiRoot());
        towerView = &s.createObject(names::kTowerView, &towerUi).addComponent<engine::TapArea>();
        AddTowerView(s, gameLayoutTypes());
        AddStandIns(s);
        s.runSetUp();
        tower = s.Find<HoardspireController>(names::kHoardspire);
        ranking = s.Find<RankingController>(names::kRanking);
        balance->m_bShowOpening = false;
        balance->m_eViewMode = VIEW_TOWER;
        data().m_lChests = 0;
    }
    ~TowerRig() {
        scene.reset();
        GlobalText::Instance().Reset();
        ScriptTool::ResetForTesting();
        platform::log::setMinLevel(platform::LogLevel::Info);
    }

    GameSaveData& data() { return balance->data; }
    Player_diving& diver() { return *tower->m_Player_dive; }
    Player_diving& getItem() { return *tower->m_Player_getitem; }
    template <class T> T& get(const char* name) { return scene->require<T>(name); }
    engine::Button& button(const char* name) { return get<engine::Button>(name); }
    std::string label(const char* name) { return get<engine::Label>(name).text; }
    bool shown(const char* name) { return scene->findObject(name)->activeInHierarchy(); }

    void frame(float dt = kFrame) { scene->Frame(dt); }
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i)
            frame(dt);
    }
    // Frames until pred holds, at most maxFrames; the frames it took, or -1.
    int advanceUntil(const std::function<bool()>& pred, int maxFrames = 5000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred())
                return i;
            frame();
        }
        return pred() ? maxFrames : -1;
    }
    // Money and a full refresh, as after a second of play.
    void setMoney(std::uint64_t lMoney) {
        data().m_lMoney = lMoney;
        tower->Refresh(false);
    }
    // A level reached through the economy's own deposits.
    void raiseTo(int iLevel) {
        for (int i = data().m_iTowerLevel; i < iLevel; ++i) {
            data().m_lMoney = balance->GetCurrentTowerUpCost();
            ASSERT_TRUE(balance->TowerGoldDeposit());
        }
        data().m_lMoney = 0;
        tower->Refresh(false);
    }
    // A tap on the tower's scene, the way the frame delivers it.
    void tap() { towerView->tap({0, 0}); }
    // The player's finger on a button: down, up, then the click.
    void click(const char* name) {
        engine::Button& b = button(name);
        b.press();
        b.release();
        if (b.usable())
            b.click();
    }

    engine::HeadlessServices services;
    std::unique_ptr<engine::Scene> scene;
    BalanceController* balance = nullptr;
    TestRanks* ranks = nullptr;
    TestGameService* service = nullptr;
    AchievementController* achievements = nullptr;
    RecordingSound* sound = nullptr;
    RecordingAnalytics* analytics = nullptr;
    FakePopups* popups = nullptr;
    engine::TapArea* towerView = nullptr;
    HoardspireController* tower = nullptr;
    RankingController* ranking = nullptr;

private:
    static void installTexts() {
        GlobalText& g = GlobalText::Instance();
        g.m_TextLocale = std::make_unique<std::array<GlobalText::ScriptLocale, MAX_LANGUAGES>>();
        (*g.m_TextLocale)[ENGLISH].m_Texts = {
            {10, "wait {0:0}s"}, {11, "dive!"},     {12, "MAX"},  {13, " up"},
            {14, " down"},       {15, "#{0} {1}"},  {16, "100%"}, {17, "now {0}"},
            {18, "next {0}"},    {19, "{0:0.##}%"}, {29, "#{0}"}, {30, "You"},
        };
    }
};

class TowerTest : public ::testing::Test, public TowerRig {};

} // namespace hs::test
