#pragma once
// ListPopupWindow ("ListPopupWindow"): the handler of every popup button. Each handler acts
// on whichever popup is open, so one handler object serves all nine panels; the buttons
// name its operations ("ListPopupWindow.OnClickOk").

#include "data/script_tool.hpp"
#include "engine/component.hpp"

namespace hs {

namespace engine {
class ConsoleRegistry;
}

class AdsControllerFace;
class BalanceController;
class BattleFace;
class BattleUIControllerFace;
class GoogleIGAWorksFace;
class GooglePlayControllerFace;
class HoardspireControllerFace;
class PopupControllerFace;
class SoundControllerFace;
class TabMainUIFace;

class ListPopupWindow : public engine::Component {
public:
    PopupControllerFace* m_PopupController = nullptr;
    BalanceController* m_BalanceController = nullptr;
    BattleFace* m_Battle = nullptr;
    TabMainUIFace* m_TabMainUI = nullptr;
    BattleUIControllerFace* m_BattleUIController = nullptr;
    HoardspireControllerFace* m_HoardspireController = nullptr;
    SoundControllerFace* m_SoundController = nullptr;
    AdsControllerFace* m_AdsController = nullptr;
    GooglePlayControllerFace* m_GooglePlayController = nullptr;
    GoogleIGAWorksFace* m_GoogleIGAWorks = nullptr;

    // The golden chest's video and the rank-up's reward, in stones.
    static constexpr int GOLD_CHEST_VIDEO_STONES = 15;
    static constexpr int TOWER_RANK_STONES = 50;

    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
    void OnCreate() override;
    void OnStart() override;

    void OnClickOk();
    void OnClickCancel();
    void OnClickBlackDragonContinue();
    void OnClickBlackDragonRestart();
    void OnClickLanguageEnglish();
    void OnClickLanguageKorean();
    void OnClickLanguageJapanese();
    void OnClickLanguageTChinese();

    // "ListPopupWindow.*" of the developer console: the handlers the buttons run.
    void RegisterConsole(engine::ConsoleRegistry& console);

private:
    void enterBlackDragonsLair(bool bRestart);
    void changeLanguage(LANGUAGES eLanguage);
};

} // namespace hs
