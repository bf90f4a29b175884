#pragma once
// HoardspireControllerFace ("HoardspireController"): the tower view.

namespace hs {

class HoardspireControllerFace {
public:
    virtual ~HoardspireControllerFace() = default;
    // After a game reset or load: ends the dive and its pieces, forgets a pending reward.
    virtual void ResetGame() = 0;
    // Brings the buttons and labels up to date; bCheckCostOnly keeps the texts that only
    // change with the level.
    virtual void Refresh(bool bCheckCostOnly) = 0;
};

} // namespace hs
