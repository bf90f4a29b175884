#pragma once
// CutSceneControllerFace ("CutSceneController"): the story windows.

namespace hs {

class CutSceneControllerFace {
public:
    virtual ~CutSceneControllerFace() = default;
    // The nine-page opening; it clears BalanceController::m_bShowOpening when it ends.
    virtual void ShowOpening() = 0;
};

} // namespace hs
