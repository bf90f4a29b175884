#pragma once
// The game-services component of the desktop: a local player profile, achievements and
// leaderboards in an SQLite file of the data folder, and the two saved-game slots as plain
// files in a cloud folder that the player's own sync tool may share between machines.

#include "platform/game_services.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hs::desktop {

// The component's database cannot be opened or made; the message names the file.
struct GameServicesError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct LocalGameServicesOptions {
    std::filesystem::path dataDir;  // holds services.db (profile, achievements, scores)
    std::filesystem::path cloudDir; // holds the slot files; may be missing (NetworkError)
    // Steps that unlock each stepped achievement, by id; an id not listed never unlocks by
    // steps.
    std::map<std::string, int, std::less<>> stepTotals;
    // Poll first waits for the work asked for before it, so a headless run sees each result
    // at the first frame after the request on every machine. A window leaves it off: a slow
    // folder must never hold a frame.
    bool settleAtPoll = false;
    // Runs on the worker before each piece of work (tests hold the worker with it).
    std::function<void()> beforeWork;
    // The account's name for a new profile; empty: the system's account.
    std::string accountName;
};

// The component's database file inside the data folder.
inline constexpr const char* kServicesFileName = "services.db";

// The slot's files: the bytes under the slot's own name, its played time and description
// beside it.
inline constexpr const char* kSlotMetaSuffix = ".meta";

// The only slot names the game uses; anything else (a path, another name) is refused.
bool isSlotName(std::string_view name);

// The player's name as the system knows the account: the first comma part of its real name,
// else its login name; empty when neither is known.
std::string systemAccountName();

// Where a slot's candidate copies compete: true for a copy a sync tool left beside the slot
// (the slot's name followed by a conflict marker), never for the slot itself, its
// description or a temporary file.
bool isConflictCopyOf(std::string_view fileName, std::string_view slotName);

class LocalGameServices : public platform::GameServices {
public:
    // Opens (or makes) services.db and the profile in it. Throws GameServicesError naming the
    // file when it cannot.
    explicit LocalGameServices(LocalGameServicesOptions options);
    // Finishes the work already asked for (a slot write at exit must not be lost); its
    // callbacks are not run.
    ~LocalGameServices() override;
    LocalGameServices(const LocalGameServices&) = delete;
    LocalGameServices& operator=(const LocalGameServices&) = delete;

    void Poll() override;

    bool IsSignedIn() const override { return m_signedIn; }
    void Authenticate(std::function<void(bool)> done) override;
    void SignOut() override;
    std::string PlayerId() const override;
    std::string DisplayName() const override;
    std::string PictureSprite() const override;

    void ReportProgress(std::string_view achievementId, double progress) override;
    void IncrementAchievement(std::string_view achievementId, int steps) override;
    void ReportScore(std::int64_t score, std::string_view leaderboardId,
                     std::function<void(bool)> done) override;
    void ShowAchievements() override;
    void ShowLeaderboards() override;
    void SetScreens(platform::GameServiceScreens* screens) override { m_screens = screens; }
    void QueryAchievements(std::function<void(std::vector<platform::AchievementState>)> done) override;
    void QueryLeaderboards(std::function<void(std::vector<platform::LeaderboardState>)> done) override;

    void OpenSlot(std::string_view name, platform::SlotSource source,
                  std::function<void(platform::GameServiceStatus, platform::SlotHandle)> done) override;
    void ReadSlot(platform::SlotHandle handle,
                  std::function<void(platform::GameServiceStatus, std::vector<std::uint8_t>)> done) override;
    void CommitSlot(platform::SlotHandle handle, platform::SlotUpdate update, std::vector<std::uint8_t> bytes,
                    std::function<void(platform::GameServiceStatus)> done) override;

    // Waits until the worker has done everything asked for so far (callbacks still wait for
    // Poll).
    void Settle();

    const std::filesystem::path& cloudDir() const { return m_cloudDir; }
    // Largest slot the component keeps (bytes).
    static constexpr std::size_t kMaxSlotBytes = 4u << 20;
    // Posts kept per leaderboard in a query's answer.
    static constexpr std::size_t kRecentScores = 5;
    // The sprite of the default picture.
    static constexpr const char* kDefaultPicture = "ui_service_player";

private:
    struct Worker;
    struct OpenSlotInfo {
        std::string name;
        std::filesystem::path file; // the copy chosen at open
        bool existed = false;
    };
    using Completion = std::function<void()>;
    // Runs work on the worker; what it returns runs at a later Poll on the calling thread.
    void post(std::function<Completion()> work);
    // A result that needs no I/O, at the next Poll.
    void answer(Completion completion);

    std::filesystem::path m_cloudDir;
    std::map<std::string, int, std::less<>> m_stepTotals;
    bool m_settleAtPoll;
    bool m_signedIn = false;
    std::string m_playerId;
    std::string m_displayName;
    platform::GameServiceScreens* m_screens = nullptr;
    std::map<platform::SlotHandle, OpenSlotInfo> m_slots;
    platform::SlotHandle m_nextHandle = 1;
    std::unique_ptr<Worker> m_worker;
};

} // namespace hs::desktop
