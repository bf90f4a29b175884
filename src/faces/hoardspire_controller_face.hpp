#pragma once
// HoardspireControllerFace ("HoardspireController"): the tower view.

namespace hs {

class HoardspireControllerFace {
public:
    virtual ~HoardspireControllerFace() = default;
    virtual void ResetGame() = 0;
};

} // namespace hs
