#pragma once
// A small game scene for the battle's view: the real economy on an in-memory store, the
// hero, pets, effects, maps and HUD from AddBattleView, and fakes under the names of the
// fight loop, the sound and the script tables. Texts of our own so that expected strings
// are plain to read. Frames are driven by the test with a seeded random source.

#include "battle/background.hpp"
#include "battle/battle_ui_controller.hpp"
#include "battle/effect_controller.hpp"
#include "battle/hud_setup.hpp"
#include "battle/pet.hpp"
#include "battle/pet_controller.hpp"
#include "battle/player_controller.hpp"
#include "data/global_text.hpp"
#include "data/script_tables.hpp"
#include "data/script_tool.hpp"
#include "economy/balance_controller.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "faces/faces.hpp"
#include "platform/log.hpp"
#include "scene/stand_ins.hpp"
#include "support/economy_rig.hpp"
#include "support/recording_fakes.hpp"
#include "support/shipped_layouts.hpp"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace hs::view_test {

using test::RecordingSound;

// The fight loop as the view sees it; records the pets' calls with the time they came.
class FakeBattle : public engine::Component, public BattleFace {
public:
    void OnUpdate(float dt) override {
        if (inAttack)
            fightTime += dt;
    }
    bool IsInAttack() const override { return inAttack; }
    bool IsBlackDragonsLair() const override { return lair; }
    int GetBlackDragonsLairScore() const override { return score; }
    float GetBlackDragonsLairTimer() const override { return timer; }
    void AddPetDamage(float rate) override { damage.push_back({fightTime, rate}); }
    void AddPetSell(float rate) override { sells.push_back({fightTime, rate}); }

    struct Call {
        float at;
        float rate;
    };
    bool inAttack = false;
    bool lair = false;
    int score = 0;
    float timer = 0.0f;
    // Seconds of fighting so far (counted before the pets' update of a frame, since this
    // object comes first in the scene).
    float fightTime = 0.0f;
    std::vector<Call> damage;
    std::vector<Call> sells;
};

// "TextScripts" with only the speech table: "speech <i>" in every language.
class FakeTextScripts : public engine::Component, public SpeechScript {
public:
    FakeTextScripts() {
        m_SpeechInfoLocale = std::make_unique<std::array<ScriptLocale, MAX_LANGUAGES>>();
        for (auto& locale : *m_SpeechInfoLocale)
            for (int i = 0; i < MAX_SPEECHES; ++i)
                locale.m_SpeechInfo[static_cast<std::size_t>(i)].m_strSpeech = "speech " + std::to_string(i);
    }
};

// What the view's scenes share: the headless services and the scene, quiet logs and fresh
// script tables for as long as the scene lives, and the parts of the view.
class ViewScene {
public:
    // stored: a store from an earlier run whose game this scene loads.
    ViewScene(std::uint64_t seed, const char* name, const platform::MemoryPrefsStore* stored = nullptr)
        : services(seed), scene(services.services(), 1, name) {
        if (stored)
            services.prefs = *stored;
        test::addShippedLayouts(services.assets);
        platform::log::setMinLevel(platform::LogLevel::Error);
        ScriptTool::ResetForTesting();
    }
    ~ViewScene() {
        ScriptTool::ResetForTesting();
        platform::log::setMinLevel(platform::LogLevel::Info);
    }

    // The real economy, the sound and speech fakes, "MainUI" and AddBattleView, in set-up
    // order.
    void addView() {
        balance = &test::addTestEconomy(scene, services);
        sound = &scene.createObject(names::kSound).addComponent<RecordingSound>();
        speeches = &scene.createObject(names::kTextScripts).addComponent<FakeTextScripts>();
        mainUI = &scene.createObject(names::kMainUI, &scene.uiRoot());
        AddBattleView(scene);
        AddStandIns(scene);
    }

    engine::HeadlessServices services;
    engine::Scene scene;
    BalanceController* balance = nullptr;
    RecordingSound* sound = nullptr;
    FakeTextScripts* speeches = nullptr;
    engine::SceneObject* mainUI = nullptr;
};

// The view over the fake fight loop, with texts of our own.
class ViewRig : public ViewScene {
public:
    explicit ViewRig(std::uint64_t seed = 11, const platform::MemoryPrefsStore* stored = nullptr)
        : ViewScene(seed, "view-test", stored) {
        auto& global = GlobalText::Instance();
        global.Reset();
        global.m_TextLocale = std::make_unique<std::array<GlobalText::ScriptLocale, MAX_LANGUAGES>>();
        (*global.m_TextLocale)[ENGLISH].m_Texts = {{1, "{0}/{1}"},    {2, " / sec"}, {3, "Day {0}"},
                                                   {4, " chests"},    {5, " chest"}, {9, "Bonus {0}"},
                                                   {108, "Floor {0}"}};
        (*global.m_TextLocale)[KOREAN].m_Texts = {{1, "{0}/{1}"}, {2, "/s"},        {3, "d"},     {4, "k"},
                                                  {5, "{0}T"},    {9, "Bonus {0}"}, {108, "F{0}"}};

        // First, so that its fight time counts before the pets' update of a frame.
        battle = &scene.createObject(names::kBattle).addComponent<FakeBattle>();
        addView();
        scene.runSetUp();

        ScriptTool::m_iLanguage = ENGLISH;
        balance->m_bShowOpening = false;
        player = scene.Find<PlayerController>(names::kPlayer);
        pets = scene.Find<PetController>(names::kPet);
        effects = scene.Find<EffectController>(names::kEffects);
        background = scene.Find<Background>(names::kBackground);
        hud = scene.Find<BattleUIController>(names::kBattleUI);
    }
    ~ViewRig() { GlobalText::Instance().Reset(); }

    void frame(float dt) { scene.Frame(dt); }
    void advance(float seconds, float dt) {
        const int n = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < n; ++i)
            frame(dt);
    }

    FakeBattle* battle = nullptr;
    PlayerController* player = nullptr;
    PetController* pets = nullptr;
    EffectController* effects = nullptr;
    Background* background = nullptr;
    BattleUIController* hud = nullptr;
};

} // namespace hs::view_test
