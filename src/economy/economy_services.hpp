#pragma once
// The outside services the play clock, the achievement rules and the tower economics
// reach. Each is the smallest face of a component that lives higher up (persistence,
// services); that component implements it and the scene wires it in, so the economy
// never includes anything above itself.

#include <cstdint>
#include <string>

namespace hs {

// The game-service gateway's achievement and leaderboard side. Every call is dropped
// by the gateway while the player is signed out; nothing comes back to the caller.
class GameServiceGateway {
public:
    virtual ~GameServiceGateway() = default;
    virtual void UnlockAchievement(const std::string& achievementId) = 0;
    virtual void IncreaseAchievement(const std::string& achievementId, int iSteps) = 0;
    virtual void ReportRanking(const std::string& board, std::int64_t score) = 0;
    virtual void ShowRanking(const std::string& board) = 0;
};

} // namespace hs
