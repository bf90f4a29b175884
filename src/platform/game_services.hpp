#pragma once
// The outside game-services component: sign-in, the player's profile, achievements,
// leaderboards and the two saved-game slots in the cloud. Only the game-services gateway
// (GooglePlayController) calls it. Every result comes back through a callback that runs on
// the main thread, at the start of a frame (Poll), never inside the call that asked for it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hs::platform {

// How an operation on a slot ended; the caller tells only Ok from the rest and logs the
// others by name (statusName).
enum class GameServiceStatus {
    Ok,
    NotSignedIn,
    NetworkError, // the cloud folder is missing, unreachable or read-only
    Conflict,     // copies of the slot disagree and none could be chosen
    NotFound,     // a handle that is not open (closed, or from another session)
    TooLarge,     // the bytes are over the slot's limit
    WriteFailed,  // the disk is full or the write could not be made durable
    ReadFailed,
    InternalError,
};
const char* statusName(GameServiceStatus status);

// Where an open slot takes its data from.
enum class SlotSource { LocalCache, Network };

// An opened slot; valid until committed or until the session ends.
using SlotHandle = std::uint64_t;

struct SlotUpdate {
    std::chrono::milliseconds playedTime{0};
    std::string description;
};

// What the player has of one achievement, for the achievement screen.
struct AchievementState {
    std::string id;
    bool unlocked = false;
    int steps = 0;      // steps reached (stepped achievements)
    int totalSteps = 0; // steps that unlock it; 0 for one unlocked at once
};

// One posted score with the moment it came in (seconds since 1970, UTC).
struct ScoreEntry {
    std::int64_t score = 0;
    std::int64_t postedAt = 0;
};

// One leaderboard as the player's own scores show it: the best and the latest posts.
struct LeaderboardState {
    std::string id;
    std::optional<std::int64_t> best;
    std::vector<ScoreEntry> recent; // newest first
};

// The game's own screens that show the component's achievements and leaderboards; the
// component opens them from ShowAchievements / ShowLeaderboards with what it holds.
class GameServiceScreens {
public:
    virtual ~GameServiceScreens() = default;
    virtual void ShowAchievementList(std::vector<AchievementState> achievements) = 0;
    virtual void ShowLeaderboardList(std::vector<LeaderboardState> leaderboards) = 0;
};

class GameServices {
public:
    virtual ~GameServices() = default;

    // Runs the callbacks of every operation that has finished since the last call; the
    // host calls it once at the start of each frame.
    virtual void Poll() = 0;

    // ---- sign-in and profile ----
    virtual bool IsSignedIn() const = 0;
    // One call of done with true or false, from a later Poll.
    virtual void Authenticate(std::function<void(bool)> done) = 0;
    virtual void SignOut() = 0;
    // Texts of the signed-in player (empty while signed out); the picture is a sprite name
    // the game can draw.
    virtual std::string PlayerId() const = 0;
    virtual std::string DisplayName() const = 0;
    virtual std::string PictureSprite() const = 0;

    // ---- achievements and leaderboards (ids are opaque texts) ----
    // Unlocks the achievement (progress 100.0); the result is not reported.
    virtual void ReportProgress(std::string_view achievementId, double progress) = 0;
    // Adds steps to an incremental achievement; the result is not reported.
    virtual void IncrementAchievement(std::string_view achievementId, int steps) = 0;
    // done gets the success flag, which the caller only logs; may be empty.
    virtual void ReportScore(std::int64_t score, std::string_view leaderboardId,
                             std::function<void(bool)> done) = 0;
    // The component's own screens over the game.
    virtual void ShowAchievements() = 0;
    virtual void ShowLeaderboards() = 0;
    // Where ShowAchievements / ShowLeaderboards open; nullptr (the default) opens nothing.
    // The screens must stay alive until they are replaced or removed.
    virtual void SetScreens(GameServiceScreens* screens) { (void)screens; }
    // What the component holds, from a later Poll; a component without a store of its own
    // never answers.
    virtual void QueryAchievements(std::function<void(std::vector<AchievementState>)> done) { (void)done; }
    virtual void QueryLeaderboards(std::function<void(std::vector<LeaderboardState>)> done) { (void)done; }

    // ---- saved-game slots ("HoardspireGameSave", "HoardspireCouponSave") ----
    // Conflicting copies of a slot are resolved by keeping the one with the longest played
    // time.
    virtual void OpenSlot(std::string_view name, SlotSource source,
                          std::function<void(GameServiceStatus, SlotHandle)> done) = 0;
    // The stored bytes; empty for a slot never written.
    virtual void ReadSlot(SlotHandle handle,
                          std::function<void(GameServiceStatus, std::vector<std::uint8_t>)> done) = 0;
    virtual void CommitSlot(SlotHandle handle, SlotUpdate update, std::vector<std::uint8_t> bytes,
                            std::function<void(GameServiceStatus)> done) = 0;
};

} // namespace hs::platform
