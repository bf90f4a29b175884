#pragma once
// Recording fakes of the controllers other layers reach through their faces. Each is a
// component implementing its whole face, so the same fake is handed to an economy without
// a scene or registered in a test scene under the real controller's name.

#include "engine/component.hpp"
#include "engine/scene.hpp"
#include "faces/faces.hpp"
#include "platform/math.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hs::test {

using platform::Vec3;

// "PlayerController": keeps the weapons and the walk and wait changes. In a scene it makes a
// "hero" child for the loop to walk; without one the hero object is nullptr.
class FakeHero : public engine::Component, public PlayerControllerFace {
public:
    void OnCreate() override {
        m_Hero = &scene().createObject("hero", &object());
        m_Hero->visual = "hero";
    }
    void SetWeapon(int iWeaponIndex) override { weapons.push_back(iWeaponIndex); }
    bool IsMoving() const override { return moving; }
    void SetMoving(bool bMoving) override {
        moving = bMoving;
        calls.push_back(bMoving ? "moving" : "stop");
    }
    void SetWaiting(bool bWaiting) override {
        waiting = bWaiting;
        if (bWaiting)
            calls.push_back("waiting");
    }
    void ResetAnimator() override {
        moving = true;
        waiting = false;
        ++resets;
    }
    engine::SceneObject* GetPlayerObject() override { return m_Hero; }

    engine::SceneObject* m_Hero = nullptr;
    std::vector<int> weapons;
    // As the real hero: standing until the loop sets it walking.
    bool moving = false;
    bool waiting = false;
    int resets = 0;
    // "moving", "stop" and "waiting", in order.
    std::vector<std::string> calls;
};

// "PetController".
class FakePets : public engine::Component, public PetControllerFace {
public:
    void SetPets() override { ++setPets; }
    int setPets = 0;
};

// "UIBattleController": keeps the sales, the gauge, the strikes, the floating numbers and
// the balloon and label changes.
class FakeHud : public engine::Component, public BattleUIControllerFace {
public:
    struct Strike {
        std::int64_t damage;
        bool critical, pet;
    };
    struct Number {
        Vec3 from, to;
        std::string text;
        bool critical, bonus, pet, offline;
    };

    void ShowSellChest(std::uint64_t lLastSellPerSecond) override { sold.push_back(lLastSellPerSecond); }
    void SetTransportIcon() override { ++transportIcons; }
    void ShowHPGauge(Vec3 vMonsterBound) override {
        gaugeShown = true;
        bound = vMonsterBound;
    }
    void SetHPGauge(float fRate) override { rate = fRate; }
    void HideHPGauge() override {
        gaugeShown = false;
        ++gaugeHides;
    }
    void ShowDamage(std::int64_t iDamage, bool bCritical, bool bByPet) override {
        strikes.push_back({iDamage, bCritical, bByPet});
    }
    void ShowDamage(Vec3 vFrom, Vec3 vTo, const std::string& strDamage, bool bCritical, bool bBonus,
                    bool bByPet, bool bOfflineGold) override {
        numbers.push_back({vFrom, vTo, strDamage, bCritical, bBonus, bByPet, bOfflineGold});
    }
    void ShowSpeechBalloon() override { ++balloons; }
    void HideSpeechBalloon() override { balloonShown = false; }
    void UpdateSkillIcon() override { ++skillIcons; }
    void ShowBlackDragonsLairLabels(bool bLair) override { lairLabels = bLair; }
    void HideOfflineReward() override { ++offlineHides; }

    std::vector<std::uint64_t> sold;
    int transportIcons = 0;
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

// "BGController": five maps, the last three with a far layer (made in a scene only), and
// the map changes and fades asked for.
class FakeBackground : public engine::Component, public BackgroundFace {
public:
    void OnCreate() override {
        for (int i = 0; i < kMaps; ++i) {
            maps[i] = &scene().createObject("map_" + std::to_string(i), &object());
            if (i >= 2)
                far[i] = &scene().createObject("map_far_" + std::to_string(i), &object());
        }
    }
    void ChangeMap(int iType) override {
        changes.push_back(iType);
        if (iType >= 0)
            current = iType;
    }
    int GetCurrentMapIndex() const override { return current; }
    engine::SceneObject* GetBackground() override { return current >= 0 ? maps[current] : nullptr; }
    engine::SceneObject* GetBackground2nd() override { return current >= 0 ? far[current] : nullptr; }
    void FadeOut(bool bFadeFull) override {
        fade = true;
        fadeFull = bFadeFull;
        if (bFadeFull)
            ++fullFades;
    }
    void FadeIn() override { fade = false; }

    static constexpr int kMaps = 5;
    int current = 0;
    engine::SceneObject* maps[kMaps]{};
    engine::SceneObject* far[kMaps]{};
    std::vector<int> changes;
    bool fade = true;
    // The kind of the last fade-out: the full blackout, or only the battle view's.
    bool fadeFull = false;
    int fullFades = 0;
};

// "EffectController".
class FakeEffects : public engine::Component, public EffectControllerFace {
public:
    void ShowHitEffect(Vec3 vPosition) override { hits.push_back(vPosition); }
    std::vector<Vec3> hits;
};

// "PopupController".
class FakePopups : public engine::Component, public PopupControllerFace {
public:
    struct Shown {
        POPUP type;
        int param;
        std::string message;
    };
    void ShowPopup(POPUP eType, int iParam1, const std::string& strMessage) override {
        shown.push_back({eType, iParam1, strMessage});
    }
    void ClosePopup(bool bWithoutWait) override { closes.push_back(bWithoutWait); }
    bool IsEnabled() const override { return current != NONE; }
    POPUP GetCurrentPopup() const override { return current; }
    std::vector<Shown> shown;
    std::vector<bool> closes;
    POPUP current = NONE;
};

// "AdsController": a video is ready when the test says so.
class FakeAds : public engine::Component, public AdsControllerFace {
public:
    bool IsCorvaneAdsReady() override { return ready; }
    bool ready = false;
};

// "HoardspireController".
class FakeTower : public engine::Component, public HoardspireControllerFace {
public:
    void ResetGame() override { ++resets; }
    void Refresh(bool bCheckCostOnly) override { refreshes.push_back(bCheckCostOnly); }
    int resets = 0;
    std::vector<bool> refreshes;
};

// "CutSceneController". Unlike the stand-in it never ends the opening: a test that starts
// after it clears BalanceController::m_bShowOpening itself.
class FakeCutScenes : public engine::Component, public CutSceneControllerFace {
public:
    void ShowOpening() override { ++openings; }
    void ShowCutSceneTransport(int iIndex, bool bSound) override {
        cutScenes.push_back({'T', iIndex, bSound});
    }
    void ShowCutSceneProperty(int iIndex, bool bSound) override {
        cutScenes.push_back({'P', iIndex, bSound});
    }
    void ShowCutSceneTower(int iIndex, bool bSound) override { cutScenes.push_back({'H', iIndex, bSound}); }
    void CloseCutScene() override { ++cutSceneCloses; }
    bool CheckTutorial(TUTORIAL eType) const override {
        return seenTutorials & (1 << static_cast<int>(eType));
    }
    void ShowTutorial(TUTORIAL eType) override { tutorials.push_back(eType); }
    void ShowAllTutorial() override { ++allTutorials; }
    bool CheckWindow() const override { return windowOpen; }
    void CloseAllWindow() override {
        windowOpen = false;
        ++closeAlls;
    }
    // A cut scene asked for: 'T' transport, 'P' treasure, 'H' tower tier; its index; sound.
    struct CutScene {
        char kind;
        int index;
        bool sound;
    };
    std::vector<CutScene> cutScenes;
    std::vector<TUTORIAL> tutorials;
    int openings = 0, cutSceneCloses = 0, allTutorials = 0, closeAlls = 0, seenTutorials = 0;
    bool windowOpen = false;
};

// One list of the tab bar; keeps the bCheckCostOnly of every refresh.
class FakeTabList : public TabListFace {
public:
    bool IsInitialized() const override { return initialized; }
    void RefreshList(bool bCheckCostOnly) override { refreshes.push_back(bCheckCostOnly); }
    bool initialized = true;
    std::vector<bool> refreshes;
};

// "UIMainTabController": only the potion tab has a list; no camera.
class FakeTabs : public engine::Component, public TabMainUIFace {
public:
    TabListFace* GetTabList(int iTabIndex) override { return iTabIndex == POTION_TAB ? &potions : nullptr; }
    void OnClickTab1() override { ++tab1; }
    void SetMainView() override { ++mainViews; }
    void SetTowerView() override { ++towerViews; }
    void RefreshPropertyIcon() override { ++propertyRefreshes; }
    void UpdatePropertyIcon(int iIndex) override { propertyUpdates.push_back(iIndex); }
    void ResetPropertyIcons() override { ++propertyResets; }
    void SetCutScene(bool bFlag) override { cutSceneFlags.push_back(bFlag); }
    void RefreshCurrentTab() override { ++tabRefreshes; }
    void HideMenuPanel() override { ++menuHides; }
    engine::Camera* GetMainCamera() override { return nullptr; }

    FakeTabList potions;
    std::vector<int> propertyUpdates;
    std::vector<bool> cutSceneFlags;
    int tab1 = 0, mainViews = 0, towerViews = 0, propertyRefreshes = 0, propertyResets = 0, tabRefreshes = 0,
        menuHides = 0;
};

// "SoundController": the sounds, event music and stops, by kind and as one ordered log of
// "play <n>", "bgm <n>" and "stop <n>" lines.
class RecordingSound : public engine::Component, public SoundControllerFace {
public:
    void PlaySound(SOUND eType) override {
        played.push_back(eType);
        calls.push_back("play " + std::to_string(eType));
    }
    void PlayEventBGM(SOUND eType) override {
        bgm.push_back(eType);
        calls.push_back("bgm " + std::to_string(eType));
    }
    void StopSound(SOUND eType) override {
        stopped.push_back(eType);
        calls.push_back("stop " + std::to_string(eType));
    }
    void MuteBGM(bool bFlag) override { calls.push_back(std::string("mute bgm ") + (bFlag ? "on" : "off")); }
    void MuteSound(bool bFlag) override {
        calls.push_back(std::string("mute sound ") + (bFlag ? "on" : "off"));
    }
    void UpdateMuteSetting() override {}
    // How often a sound was played.
    int count(SOUND eType) const {
        int n = 0;
        for (SOUND s : played)
            n += s == eType;
        return n;
    }
    void clear() {
        played.clear();
        bgm.clear();
        stopped.clear();
        calls.clear();
    }
    std::vector<SOUND> played, bgm, stopped;
    std::vector<std::string> calls;
};

// "GoogleIGAWorks": "first <event>" and "activity <event>" lines.
class RecordingAnalytics : public engine::Component, public GoogleIGAWorksFace {
public:
    void AddFirstTimeActivityLog(std::string_view userActivity) override {
        events.push_back("first " + std::string(userActivity));
    }
    void AddActivityLog(std::string_view inAppActivity) override {
        events.push_back("activity " + std::string(inAppActivity));
    }
    std::vector<std::string> events;
};

// "Connection": disconnected, as the game plays until the device's state is watched; a test
// that needs a network says so.
class FakeConnection : public engine::Component, public ConnectionFace {
public:
    bool IsConnected() const override { return connected; }
    bool connected = false;
};

// "Configuration".
class FakeConfiguration : public engine::Component, public ConfigurationFace {
public:
    void ScreenSaverOff() override { ++screenSaverOffCalls; }
    int screenSaverOffCalls = 0;
};

// "GooglePlayController": every call as a line, "unlock <id>", "step <id> <n>",
// "rank <board> <score>" and "show <board>".
class RecordingGameService : public engine::Component, public GooglePlayControllerFace {
public:
    void UnlockAchievement(const std::string& achievementId) override {
        calls.push_back("unlock " + achievementId);
    }
    void IncreaseAchievement(const std::string& achievementId, int iSteps) override {
        calls.push_back("step " + achievementId + " " + std::to_string(iSteps));
    }
    void ReportRanking(const std::string& board, std::int64_t score) override {
        calls.push_back("rank " + board + " " + std::to_string(score));
    }
    void ShowRanking(const std::string& board) override { calls.push_back("show " + board); }

    bool has(std::string_view line) const {
        for (const auto& c : calls)
            if (c == line)
                return true;
        return false;
    }
    // The rest of each line of one kind, in order: of("unlock") gives the unlocked ids.
    std::vector<std::string> of(std::string_view kind) const {
        std::vector<std::string> rest;
        const std::string prefix = std::string(kind) + " ";
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0)
                rest.push_back(c.substr(prefix.size()));
        return rest;
    }
    std::vector<std::string> calls;
};

} // namespace hs::test
