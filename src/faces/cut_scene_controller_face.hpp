#pragma once
// CutSceneControllerFace ("CutSceneController"): the story windows: cut scenes, tutorial
// pages and the opening.

#include "faces/game_enums.hpp"

namespace hs {

class CutSceneControllerFace {
public:
    virtual ~CutSceneControllerFace() = default;
    // The nine-page opening; it clears BalanceController::m_bShowOpening when it ends.
    virtual void ShowOpening() = 0;
    virtual void ShowCutSceneTransport(int iIndex, bool bSound) = 0;
    virtual void ShowCutSceneProperty(int iIndex, bool bSound) = 0;
    virtual void ShowCutSceneTower(int iIndex, bool bSound) = 0;
    virtual void CloseCutScene() = 0;
    // The tutorial page was shown in this saved game.
    virtual bool CheckTutorial(TUTORIAL eType) const = 0;
    virtual void ShowTutorial(TUTORIAL eType) = 0;
    virtual void ShowAllTutorial() = 0;
    // Any cut-scene, tutorial or opening window is shown.
    virtual bool CheckWindow() const = 0;
    virtual void CloseAllWindow() = 0;
};

} // namespace hs
