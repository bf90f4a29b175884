#pragma once
// The faces of the components the battle core calls: the hero, the battle HUD, the
// background and the hit effects (this folder), and the popups, ads, tower, cut scenes and
// tab bar (higher layers). The battle finds each by its scene object name as the face type;
// a component implements the face itself, or battle_setup links it. For the controllers
// outside the battle that a scene may lack, thin stand-ins are registered under their
// names (no video is ever ready, popups are only logged, the opening ends at once).

#include "engine/component.hpp"
#include "engine/scene.hpp"
#include "platform/math.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace hs {
class BalanceController;
namespace engine {
class Camera;
} // namespace engine
} // namespace hs

namespace hs::battle {

using platform::Vec3;

// Kinds of popup, values fixed (the popup controller's enumeration).
enum POPUP : std::int32_t {
    NONE = 0,
    GAME_RESET = 1,
    SAVE_GAME = 2,
    LOAD_GAME = 3,
    QUIT_GAME = 4,
    AD_REWARD = 5,
    LOGIN_FAILED = 6,
    LOGIN_REQUIRED = 7,
    ICLOUD_REQUIRED = 8,
    GENERIC_NOTICE = 9,
    GENERIC_ERROR = 10,
    USE_COUPON = 12,
    USE_COUPON_FAILED = 13,
    WAIT_FOR_SAVING_GAME = 15,
    WAIT_FOR_LOADING_GAME = 16,
    WAIT_FOR_USE_COUPON = 17,
    TOWER_REWARD = 18,
    GOLD_CHEST_OPEN = 19,
    SELECT_LANGUAGE = 20,
    BLACK_DRAGON_ENTER = 21,
    BLACK_DRAGON_REWARD = 22,
};

// ---- inside the battle ----

// "PlayerController": what the fight loop asks of the hero.
class PlayerControllerFace {
public:
    virtual ~PlayerControllerFace() = default;
    virtual void SetMoving(bool bMoving) = 0;
    virtual void SetWaiting(bool bWaiting) = 0;
    virtual void ResetAnimator() = 0;
    // The hero model the loop walks along x (m_PlayerObject).
    virtual engine::SceneObject* GetPlayerObject() = 0;
};

// "UIBattleController": what the loop, the monsters and the chests show on the HUD.
class BattleUIControllerFace {
public:
    virtual ~BattleUIControllerFace() = default;
    virtual void ShowHPGauge(Vec3 vMonsterBound) = 0;
    virtual void SetHPGauge(float fRate) = 0;
    virtual void HideHPGauge() = 0;
    // A strike or pet number placed by the HP gauge.
    virtual void ShowDamage(std::int64_t iDamage, bool bCritical, bool bByPet) = 0;
    // A floating number between two HUD points.
    virtual void ShowDamage(Vec3 vPos_From, Vec3 vPos_To, const std::string& strDamage, bool bCritical,
                            bool bBonus, bool bByPet, bool bOfflineGold) = 0;
    virtual void ShowSpeechBalloon() = 0;
    virtual void HideSpeechBalloon() = 0;
    virtual void UpdateSkillIcon() = 0;
    // true: the lair's floor and timer labels shown and the day label hidden; false: back.
    virtual void ShowBlackDragonsLairLabels(bool bLair) = 0;
    // Hides the offline-reward button (m_OfflineReward).
    virtual void HideOfflineReward() = 0;
};

// "BGController": the maps and the blackout.
class BackgroundFace {
public:
    virtual ~BackgroundFace() = default;
    virtual void ChangeMap(int iType) = 0;
    // m_iCurrentMapIndex: the shown map, -1 before the first.
    virtual int GetCurrentMapIndex() const = 0;
    virtual engine::SceneObject* GetBackground() = 0;
    // The shown map's far layer, nullptr for maps without one.
    virtual engine::SceneObject* GetBackground2nd() = 0;
    virtual void FadeOut(bool bFadeFull) = 0;
    // m_bFade = false: the blackout fades away.
    virtual void FadeIn() = 0;
};

// "EffectController": the flash on a struck monster.
class EffectControllerFace {
public:
    virtual ~EffectControllerFace() = default;
    virtual void ShowHitEffect(Vec3 vPosition) = 0;
};

// ---- outside the battle ----

// "PopupController".
class PopupControllerFace {
public:
    virtual ~PopupControllerFace() = default;
    virtual void ShowPopup(POPUP eType, int iParam1, const std::string& strMessage) = 0;
};

// "AdsController".
class AdsControllerFace {
public:
    virtual ~AdsControllerFace() = default;
    // The first network is initialized and has a video ready.
    virtual bool IsCorvaneAdsReady() = 0;
};

// "HoardspireController": the tower view.
class HoardspireControllerFace {
public:
    virtual ~HoardspireControllerFace() = default;
    virtual void ResetGame() = 0;
};

// "CutSceneController".
class CutSceneControllerFace {
public:
    virtual ~CutSceneControllerFace() = default;
    virtual void ShowOpening() = 0;
};

// "UIMainTabController": the tab bar.
class TabMainUIFace {
public:
    virtual ~TabMainUIFace() = default;
    virtual void OnClickTab1() = 0;
    virtual void RefreshPropertyIcon() = 0;
    virtual void ResetPropertyIcons() = 0;
    virtual void RefreshCurrentTab() = 0;
    // Hides m_MenuPanel.
    virtual void HideMenuPanel() = 0;
    // The camera of m_MainCamera (chest positions to HUD points); nullptr when none.
    virtual engine::Camera* GetMainCamera() = 0;
};

// ---- stand-ins for scenes without the real controllers ----

// A hero that only walks: an object "hero" the loop moves, and the flags it was given.
class StandInPlayerController : public engine::Component, public PlayerControllerFace {
public:
    void OnCreate() override;
    void SetMoving(bool bMoving) override { m_bIsMoving = bMoving; }
    void SetWaiting(bool bWaiting) override { m_bIsWaiting = bWaiting; }
    void ResetAnimator() override {
        m_bIsMoving = true;
        m_bIsWaiting = false;
    }
    // Made on first use: the battle may ask before this stand-in's own set-up has run.
    engine::SceneObject* GetPlayerObject() override;
    engine::SceneObject* m_PlayerObject = nullptr;
    bool m_bIsMoving = true;
    bool m_bIsWaiting = false;
};

// A HUD that shows nothing.
class StandInBattleUIController : public engine::Component, public BattleUIControllerFace {
public:
    void ShowHPGauge(Vec3) override {}
    void SetHPGauge(float) override {}
    void HideHPGauge() override {}
    void ShowDamage(std::int64_t, bool, bool) override {}
    void ShowDamage(Vec3, Vec3, const std::string&, bool, bool, bool, bool) override {}
    void ShowSpeechBalloon() override {}
    void HideSpeechBalloon() override {}
    void UpdateSkillIcon() override {}
    void ShowBlackDragonsLairLabels(bool) override {}
    void HideOfflineReward() override {}
};

// A background that only remembers the map index (nothing to scroll).
class StandInBackground : public engine::Component, public BackgroundFace {
public:
    void ChangeMap(int iType) override {
        if (iType >= 0)
            m_iCurrentMapIndex = iType;
    }
    int GetCurrentMapIndex() const override { return m_iCurrentMapIndex; }
    engine::SceneObject* GetBackground() override { return nullptr; }
    engine::SceneObject* GetBackground2nd() override { return nullptr; }
    void FadeOut(bool) override {}
    void FadeIn() override {}
    int m_iCurrentMapIndex = 0;
};

class StandInEffectController : public engine::Component, public EffectControllerFace {
public:
    void ShowHitEffect(Vec3) override {}
};

// Logs every popup and keeps it, so a headless run and a test can see what was asked.
class StandInPopupController : public engine::Component, public PopupControllerFace {
public:
    void ShowPopup(POPUP eType, int iParam1, const std::string& strMessage) override;
    struct Shown {
        POPUP eType;
        int iParam1;
        std::string strMessage;
    };
    std::vector<Shown> m_Shown;
};

// No network: never a video ready.
class StandInAdsController : public engine::Component, public AdsControllerFace {
public:
    bool IsCorvaneAdsReady() override { return false; }
};

class StandInHoardspireController : public engine::Component, public HoardspireControllerFace {
public:
    void ResetGame() override { ++m_iResets; }
    int m_iResets = 0;
};

// Without cut scenes the opening is over as soon as it is asked for, so the battle never
// waits for one that nobody would end.
class StandInCutSceneController : public engine::Component, public CutSceneControllerFace {
public:
    void OnStart() override;
    void ShowOpening() override;
    int m_iOpenings = 0;

private:
    BalanceController* balance();
};

// Without a tab bar the battle view is the main view; the chests use "MainCamera".
class StandInTabMainUI : public engine::Component, public TabMainUIFace {
public:
    void OnClickTab1() override;
    void RefreshPropertyIcon() override {}
    void ResetPropertyIcons() override {}
    void RefreshCurrentTab() override {}
    void HideMenuPanel() override {}
    engine::Camera* GetMainCamera() override;
};

// Scene names of the collaborators.
namespace names {
inline constexpr const char* kBattle = "BattleController";
inline constexpr const char* kBalance = "BalanceController";
inline constexpr const char* kPlayer = "PlayerController";
inline constexpr const char* kPet = "PetController";
inline constexpr const char* kMonsters = "MonsterController";
inline constexpr const char* kRealMonsters = "RealMonsterController";
inline constexpr const char* kBackground = "BGController";
inline constexpr const char* kBattleUI = "UIBattleController";
inline constexpr const char* kMainTab = "UIMainTabController";
inline constexpr const char* kHoardspire = "HoardspireController";
inline constexpr const char* kCutScene = "CutSceneController";
inline constexpr const char* kPopup = "PopupController";
inline constexpr const char* kSound = "SoundController";
inline constexpr const char* kAnalytics = "GoogleIGAWorks";
inline constexpr const char* kAchievements = "AchievementController";
inline constexpr const char* kAds = "AdsController";
inline constexpr const char* kEffects = "EffectController";
inline constexpr const char* kMainCamera = "MainCamera";
} // namespace names

// The face T of the object of that name, or a stand-in S made under that name when the
// scene has none (the new object gets its set-up with the rest of the scene).
template <class T, class S> T& findOrStandIn(engine::Scene& scene, const char* name) {
    if (T* found = scene.Find<T>(name))
        return *found;
    return scene.createObject(name).addComponent<S>();
}

} // namespace hs::battle
