#pragma once
// What stands in for the controllers the game does not build yet, and do-nothing versions
// of its optional collaborators. Only the composition root (and the test rigs, through the
// same function) registers them; every consumer requires its collaborators by name.

#include "engine/component.hpp"
#include "faces/faces.hpp"

#include <string>
#include <vector>

namespace hs {

namespace engine {
class Scene;
class SceneObject;
class Camera;
} // namespace engine

// A stand-in does nothing per frame, so it stays out of the frame's passes.
class StandIn : public engine::Component {
public:
    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
};

// Logs every popup and keeps it, so a headless run and a test can see what was asked.
class StandInPopupController : public StandIn, public PopupControllerFace {
public:
    void ShowPopup(POPUP eType, int iParam1, const std::string& strMessage) override;
    // Nothing is ever open: every popup is logged and let go at once.
    void ClosePopup(bool) override {}
    bool IsEnabled() const override { return false; }
    POPUP GetCurrentPopup() const override { return NONE; }
    struct Shown {
        POPUP eType;
        int iParam1;
        std::string strMessage;
    };
    std::vector<Shown> m_Shown;
};

// No ad network: never a video ready.
class StandInAdsController : public StandIn, public AdsControllerFace {
public:
    bool IsCorvaneAdsReady() override { return false; }
};

// Counts the tower resets a game reset asks for (scenes built without the tower's view).
class StandInHoardspireController : public StandIn, public HoardspireControllerFace {
public:
    void ResetGame() override { ++m_iResets; }
    void Refresh(bool) override {}
    int m_iResets = 0;
};

// No readability window: nothing is ever open.
class StandInOptionsController : public StandIn, public OptionsControllerFace {
public:
    void ShowOptions() override {}
    void CloseOptions() override {}
    bool IsOptionsOpen() const override { return false; }
};

// Until the gallery lands, the tower info window alone: shown and hidden by its object
// name; a scene without the window has nothing to show.
class StandInGalleryController : public StandIn, public GalleryControllerFace {
public:
    void OnStart() override;
    void ShowGallery() override {}
    void CloseGallery() override {}
    void ShowStatus() override {}
    void CloseStatus() override {}
    void ShowCouponInput() override {}
    void CloseCouponInput() override {}
    void ShowHoardspire() override;
    void CloseHoardspire() override;
    bool CheckWindow() const override;
    void CloseAllWindow() override { CloseHoardspire(); }

private:
    engine::SceneObject* m_HoardspirePanel = nullptr;
};

// Until the game-services gateway lands: always signed out, every call dropped.
class SignedOutGameService : public StandIn, public GooglePlayControllerFace {
public:
    void UnlockAchievement(const std::string&) override {}
    void IncreaseAchievement(const std::string&, int) override {}
    void ReportRanking(const std::string&, std::int64_t) override {}
    void ShowRanking(const std::string&) override {}
    // The cloud answers a signed-out player at once: the waiting popup gives way to the
    // sign-in question, or to the no-network notice while offline.
    void SaveGame() override { answerSignedOut(); }
    void LoadGame() override { answerSignedOut(); }

private:
    void answerSignedOut();
};

// Without cut scenes the opening is over as soon as it is asked for, so the battle never
// waits for one that nobody would end.
class StandInCutSceneController : public StandIn, public CutSceneControllerFace {
public:
    void OnStart() override;
    void ShowOpening() override;
    void ShowCutSceneTransport(int, bool) override {}
    void ShowCutSceneProperty(int, bool) override {}
    void ShowCutSceneTower(int, bool) override {}
    void CloseCutScene() override {}
    // Every tutorial counts as seen, so nothing waits for a page nobody shows.
    bool CheckTutorial(TUTORIAL) const override { return true; }
    void ShowTutorial(TUTORIAL) override {}
    void ShowAllTutorial() override {}
    bool CheckWindow() const override { return false; }
    void CloseAllWindow() override {}
    int m_iOpenings = 0;
};

// Without a tab bar (a test rig) the battle view is the main view, there are no lists to
// refresh and the chests use "MainCamera"; the views switch only the economy's mode.
class StandInTabMainUI : public StandIn, public TabMainUIFace {
public:
    void SetMainView() override;
    void SetTowerView() override;
    TabListFace* GetTabList(int) override { return nullptr; }
    void OnClickTab1() override { SetMainView(); }
    void RefreshPropertyIcon() override {}
    void UpdatePropertyIcon(int) override {}
    void ResetPropertyIcons() override {}
    void SetCutScene(bool) override {}
    void RefreshCurrentTab() override {}
    void HideMenuPanel() override {}
    engine::Camera* GetMainCamera() override;
};

// Plays nothing: for a scene built without the sound layout (test rigs).
class QuietSoundController : public StandIn, public SoundControllerFace {
public:
    void PlaySound(SOUND) override {}
    void PlayEventBGM(SOUND) override {}
    void StopSound(SOUND) override {}
    void MuteBGM(bool) override {}
    void MuteSound(bool) override {}
    void UpdateMuteSetting() override {}
};

// Sends no analytics.
class QuietAnalytics : public StandIn, public GoogleIGAWorksFace {
public:
    void AddFirstTimeActivityLog(std::string_view) override {}
    void AddActivityLog(std::string_view) override {}
};

// For scenes without the connection watcher (test rigs): the game plays as it does without
// a network: the play clock takes no start tick and no away time is credited.
class NoConnection : public StandIn, public ConnectionFace {
public:
    bool IsConnected() const override { return false; }
};

// For scenes without the battery saver: leaves the screen's brightness alone.
class FixedConfiguration : public StandIn, public ConfigurationFace {
public:
    void ScreenSaverOff() override {}
};

// For scenes without the keys' help window (test rigs): never open, nothing to show.
class NoKeysHelp : public StandIn, public KeysHelpFace {
public:
    void ShowKeysHelp() override {}
    void CloseKeysHelp() override {}
    bool IsKeysHelpOpen() const override { return false; }
};

// Registers, under its real name, a stand-in for every one of the controllers above that
// the scene does not have yet, and the achievement controller when it is missing. Call it
// after the scene's own objects are made and before its set-up runs.
void AddStandIns(engine::Scene& scene);

} // namespace hs
