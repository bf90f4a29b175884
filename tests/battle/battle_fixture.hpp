#pragma once
// A small game scene for the battle core: the real economy on an in-memory store, the
// battle core from AddBattleCore, and recording fakes under the names of the hero, HUD,
// background, effects, popups, ads, tower, cut scenes, tab bar, sound and the game service.
// Frames are driven by the test with a seeded random source.

#include "battle/battle.hpp"
#include "battle/battle_setup.hpp"
#include "battle/drop_chest.hpp"
#include "battle/monster_controller.hpp"
#include "battle/real_monster_controller.hpp"
#include "economy/achievement_controller.hpp"
#include "economy/balance_controller.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "faces/faces.hpp"
#include "faces/google_play_controller_face.hpp"
#include "platform/log.hpp"
#include "rig_parts.hpp"
#include "scene/stand_ins.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace hs::test {

using engine::SceneObject;
using rig::RecordingSound;

class FakeHero : public engine::Component, public PlayerControllerFace {
public:
    void SetWeapon(int i) override { weapons.push_back(i); }
    bool IsMoving() const override { return moving; }
    std::vector<int> weapons;
    void OnCreate() override {
        m_Hero = &scene().createObject("hero", &object());
        m_Hero->visual = "hero";
    }
    void SetMoving(bool b) override {
        moving = b;
        calls.push_back(b ? "moving" : "stop");
    }
    void SetWaiting(bool b) override {
        waiting = b;
        if (b)
            calls.push_back("waiting");
    }
    void ResetAnimator() override {
        moving = true;
        waiting = false;
        ++resets;
    }
    SceneObject* GetPlayerObject() override { return m_Hero; }
    SceneObject* m_Hero = nullptr;
    bool moving = true;
    bool waiting = false;
    int resets = 0;
    std::vector<std::string> calls;
};

class FakeHud : public engine::Component, public BattleUIControllerFace {
public:
    struct Number {
        Vec3 from, to;
        std::string text;
        bool critical, bonus, pet, offline;
    };
    void ShowSellChest(std::uint64_t n) override { sold.push_back(n); }
    void SetTransportIcon() override { ++transportIcons; }
    std::vector<std::uint64_t> sold;
    int transportIcons = 0;
    void ShowHPGauge(Vec3 b) override {
        gaugeShown = true;
        bound = b;
    }
    void SetHPGauge(float r) override { rate = r; }
    void HideHPGauge() override {
        gaugeShown = false;
        ++gaugeHides;
    }
    void ShowDamage(std::int64_t d, bool c, bool pet) override { strikes.push_back({d, c, pet}); }
    void ShowDamage(Vec3 f, Vec3 t, const std::string& s, bool c, bool b, bool p, bool o) override {
        numbers.push_back({f, t, s, c, b, p, o});
    }
    void ShowSpeechBalloon() override { ++balloons; }
    void HideSpeechBalloon() override { balloonShown = false; }
    void UpdateSkillIcon() override { ++skillIcons; }
    void ShowBlackDragonsLairLabels(bool lair) override { lairLabels = lair; }
    void HideOfflineReward() override { ++offlineHides; }

    struct Strike {
        std::int64_t damage;
        bool critical, pet;
    };
    bool gaugeShown = false;
    int gaugeHides = 0;
    Vec3 bound{};
    float rate = 1.0f;
    std::vector<Strike> strikes;
    std::vector<Number> numbers;
    int balloons = 0;
    bool balloonShown = true;
    int skillIcons = 0;
    bool lairLabels = false;
    int offlineHides = 0;
};

class FakeBackground : public engine::Component, public BackgroundFace {
public:
    void OnCreate() override {
        for (int i = 0; i < 5; ++i) {
            maps[i] = &scene().createObject("map_" + std::to_string(i), &object());
            if (i >= 2)
                far[i] = &scene().createObject("map_far_" + std::to_string(i), &object());
        }
    }
    void ChangeMap(int t) override {
        changes.push_back(t);
        if (t >= 0)
            current = t;
    }
    int GetCurrentMapIndex() const override { return current; }
    SceneObject* GetBackground() override { return current >= 0 ? maps[current] : nullptr; }
    SceneObject* GetBackground2nd() override { return current >= 0 ? far[current] : nullptr; }
    void FadeOut(bool full) override {
        fade = true;
        fadeFull = full;
        if (full)
            ++fullFades;
    }
    void FadeIn() override { fade = false; }
    int current = 0;
    SceneObject* maps[5]{};
    SceneObject* far[5]{};
    std::vector<int> changes;
    bool fade = true;
    // The kind of the last fade-out: the full blackout, or only the battle view's.
    bool fadeFull = false;
    int fullFades = 0;
};

class FakeEffects : public engine::Component, public EffectControllerFace {
public:
    void ShowHitEffect(Vec3 p) override { hits.push_back(p); }
    std::vector<Vec3> hits;
};

class FakePopups : public engine::Component, public PopupControllerFace {
public:
    void ShowPopup(POPUP e, int p, const std::string& m) override { shown.push_back({e, p, m}); }
    struct Shown {
        POPUP type;
        int param;
        std::string message;
    };
    std::vector<Shown> shown;
};

class FakeAds : public engine::Component, public AdsControllerFace {
public:
    bool IsCorvaneAdsReady() override { return ready; }
    bool ready = false;
};

class FakeTower : public engine::Component, public HoardspireControllerFace {
public:
    void ResetGame() override { ++resets; }
    int resets = 0;
};

class FakeCutScenes : public engine::Component, public CutSceneControllerFace {
public:
    void ShowOpening() override { ++openings; }
    int openings = 0;
};

class FakePets : public engine::Component, public PetControllerFace {
public:
    void SetPets() override { ++setPets; }
    int setPets = 0;
};

class FakeTabs : public engine::Component, public TabMainUIFace {
public:
    TabListFace* GetTabList(int) override { return nullptr; }
    void OnClickTab1() override { ++tab1; }
    void RefreshPropertyIcon() override { ++propertyRefreshes; }
    void ResetPropertyIcons() override { ++propertyResets; }
    void RefreshCurrentTab() override { ++tabRefreshes; }
    void HideMenuPanel() override { ++menuHides; }
    engine::Camera* GetMainCamera() override { return nullptr; }
    int tab1 = 0, propertyRefreshes = 0, propertyResets = 0, tabRefreshes = 0, menuHides = 0;
};

class RecordingAnalytics : public engine::Component, public GoogleIGAWorksFace {
public:
    void AddFirstTimeActivityLog(std::string_view e) override { events.push_back("first " + std::string(e)); }
    void AddActivityLog(std::string_view e) override { events.push_back("activity " + std::string(e)); }
    std::vector<std::string> events;
};

class RecordingGameService : public engine::Component, public GooglePlayControllerFace {
public:
    void UnlockAchievement(const std::string& id) override { calls.push_back("unlock " + id); }
    void IncreaseAchievement(const std::string& id, int n) override {
        calls.push_back("step " + id + " " + std::to_string(n));
    }
    void ReportRanking(const std::string& board, std::int64_t score) override {
        calls.push_back("rank " + board + " " + std::to_string(score));
    }
    void ShowRanking(const std::string&) override {}
    bool has(const std::string& line) const {
        for (const auto& c : calls)
            if (c == line)
                return true;
        return false;
    }
    std::vector<std::string> calls;
};

// The scene, its fakes and the frame driver.
class BattleRig {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit BattleRig(std::uint64_t seed = 7)
        : services(seed), scene(services.services(), 1, "battle-test") {
        platform::log::setMinLevel(platform::LogLevel::Warning);
        balance = &rig::AddTestEconomy(scene, services);
        service = &scene.createObject("GooglePlayController").addComponent<RecordingGameService>();
        achievements = &scene.createObject(names::kAchievements).addComponent<AchievementController>();
        sound = &scene.createObject(names::kSound).addComponent<RecordingSound>();
        analytics = &scene.createObject(names::kAnalytics).addComponent<RecordingAnalytics>();
        hero = &scene.createObject(names::kPlayer).addComponent<FakeHero>();
        pets = &scene.createObject(names::kPet).addComponent<FakePets>();
        background = &scene.createObject(names::kBackground).addComponent<FakeBackground>();
        hud = &scene.createObject(names::kBattleUI).addComponent<FakeHud>();
        effects = &scene.createObject(names::kEffects).addComponent<FakeEffects>();
        popups = &scene.createObject(names::kPopup).addComponent<FakePopups>();
        ads = &scene.createObject(names::kAds).addComponent<FakeAds>();
        tower = &scene.createObject(names::kHoardspire).addComponent<FakeTower>();
        cutScenes = &scene.createObject(names::kCutScene).addComponent<FakeCutScenes>();
        tabs = &scene.createObject(names::kMainTab).addComponent<FakeTabs>();
        AddBattleCore(scene);
        AddStandIns(scene);
        scene.runSetUp();
        battle = scene.Find<Battle>(names::kBattle);
        monsters = scene.Find<MonsterController>(names::kMonsters);
        lairMonsters = scene.Find<RealMonsterController>(names::kRealMonsters);
        // A new game starts with the opening; these tests start after it.
        balance->m_bShowOpening = false;
    }
    ~BattleRig() { platform::log::setMinLevel(platform::LogLevel::Info); }

    void frame(float dt = kFrame) { scene.Frame(dt); }
    // Frames until pred holds, at most maxFrames; the frames it took, or -1.
    int advanceUntil(const std::function<bool()>& pred, int maxFrames = 20000, float dt = kFrame) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred())
                return i;
            frame(dt);
        }
        return pred() ? maxFrames : -1;
    }
    void advanceFor(float seconds, float dt = kFrame) {
        const int n = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < n; ++i)
            frame(dt);
    }
    // Frames until the hero strikes the current monster (round, arrived, striking).
    int untilFighting(int maxFrames = 20000) {
        return advanceUntil([this] { return battle->m_bRoundMoveEnd && battle->m_bInAttack; }, maxFrames);
    }
    // Frames until one more strike has landed.
    int untilNextStrike() {
        const std::size_t n = hud->strikes.size();
        return advanceUntil([this, n] { return hud->strikes.size() > n; }, 1000);
    }
    float heroX() const { return hero->m_Hero->position().x; }

    engine::HeadlessServices services;
    engine::Scene scene;
    BalanceController* balance = nullptr;
    RecordingGameService* service = nullptr;
    AchievementController* achievements = nullptr;
    RecordingSound* sound = nullptr;
    RecordingAnalytics* analytics = nullptr;
    FakeHero* hero = nullptr;
    FakePets* pets = nullptr;
    FakeBackground* background = nullptr;
    FakeHud* hud = nullptr;
    FakeEffects* effects = nullptr;
    FakePopups* popups = nullptr;
    FakeAds* ads = nullptr;
    FakeTower* tower = nullptr;
    FakeCutScenes* cutScenes = nullptr;
    FakeTabs* tabs = nullptr;
    Battle* battle = nullptr;
    MonsterController* monsters = nullptr;
    RealMonsterController* lairMonsters = nullptr;
};

} // namespace hs::test
