#pragma once
// GooglePlayControllerFace ("GooglePlayController"): the game-service gateway's achievement
// and leaderboard side. Every call is dropped by the gateway while the player is signed out;
// nothing comes back to the caller.

#include <cstdint>
#include <string>

namespace hs {

// The LOAD_GAME popup's parameter for the second question, the one whose message sets the
// loaded game beside the live one.
inline constexpr int kLoadQuestionBothSides = 2;

class GooglePlayControllerFace {
public:
    virtual ~GooglePlayControllerFace() = default;
    virtual void UnlockAchievement(const std::string& achievementId) = 0;
    virtual void IncreaseAchievement(const std::string& achievementId, int iSteps) = 0;
    virtual void ReportRanking(const std::string& board, std::int64_t score) = 0;
    virtual void ShowRanking(const std::string& board) = 0;
    // Signed in to the game service, and the profile name then. A gateway that cannot tell
    // counts as signed out.
    virtual bool IsAuthenticated() const { return false; }
    virtual std::string GetProfileName() const { return {}; }
    virtual std::string GetUserID() const { return {}; }
    // Sign-in and sign-out; a gateway without a service does nothing.
    virtual void Login() {}
    virtual void Logout() {}
    virtual void ShowAchievement() {}
    // Writes / reads the cloud copy of the saved game while a waiting popup is open; the
    // gateway closes that popup with the outcome. A gateway without a service does nothing.
    virtual void SaveGame() {}
    virtual void LoadGame() {}
    // The coupon window's entry as the player typed it (never empty): the gateway checks
    // the connection, the sign-in and the code, and redeems it. A gateway without a
    // service ignores it.
    virtual void EnterCoupon(const std::string& entry) { (void)entry; }
    // A loaded game (from the cloud or a file) waits behind the load question that shows it
    // beside the live one; ConfirmLoad puts it in place, CancelLoad drops it.
    virtual bool HasLoadWaiting() const { return false; }
    virtual void ConfirmLoad() {}
    virtual void CancelLoad() {}
};

} // namespace hs
