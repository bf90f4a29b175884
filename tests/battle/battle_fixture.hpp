#pragma once
// A small game scene for the battle core: the real economy on an in-memory store, the
// battle core from AddBattleCore, and the recording fakes under the names of the hero, pets,
// HUD, background, effects, popups, ads, tower, cut scenes, tab bar, sound, analytics,
// connection, configuration and the game service. Frames are driven by the test with a
// seeded random source.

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
#include "platform/log.hpp"
#include "scene/stand_ins.hpp"
#include "support/economy_rig.hpp"
#include "support/recording_fakes.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace hs::test {

using engine::SceneObject;

// The scene, its fakes and the frame driver.
class BattleRig {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit BattleRig(std::uint64_t seed = 7)
        : services(seed), scene(services.services(), 1, "battle-test") {
        platform::log::setMinLevel(platform::LogLevel::Warning);
        balance = &addTestEconomy(scene, services);
        service = &scene.createObject(names::kGooglePlay).addComponent<RecordingGameService>();
        achievements = &scene.createObject(names::kAchievements).addComponent<AchievementController>();
        sound = &scene.createObject(names::kSound).addComponent<RecordingSound>();
        analytics = &scene.createObject(names::kAnalytics).addComponent<RecordingAnalytics>();
        connection = &scene.createObject(names::kConnection).addComponent<FakeConnection>();
        configuration = &scene.createObject(names::kConfiguration).addComponent<FakeConfiguration>();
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
    FakeConnection* connection = nullptr;
    FakeConfiguration* configuration = nullptr;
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
