#pragma once
// GoogleIGAWorksFace ("GoogleIGAWorks"): the analytics wrapper.

#include <string_view>

namespace hs {

class GoogleIGAWorksFace {
public:
    virtual ~GoogleIGAWorksFace() = default;
    virtual void AddFirstTimeActivityLog(std::string_view userActivity) = 0;
    virtual void AddActivityLog(std::string_view inAppActivity) = 0;
    // The player is leaving the game; a wrapper without sessions does nothing.
    virtual void EndSession() {}
    // The game goes to the background (true) or comes back (false): the session ends and a
    // new one starts.
    virtual void OnApplicationPause(bool bPaused) { (void)bPaused; }
};

} // namespace hs
