#pragma once
// ClosableWindowFace: a window over the game that the back key closes before the menu under
// it (the file chooser, the achievements and leaderboards screens).

namespace hs {

class ClosableWindowFace {
public:
    virtual ~ClosableWindowFace() = default;
    virtual bool IsWindowOpen() const = 0;
    virtual void CloseWindow() = 0;
};

} // namespace hs
