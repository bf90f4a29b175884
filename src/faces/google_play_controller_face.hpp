#pragma once
// GooglePlayControllerFace ("GooglePlayController"): the game-service gateway's achievement
// and leaderboard side. Every call is dropped by the gateway while the player is signed out;
// nothing comes back to the caller.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace hs {

// The LOAD_GAME popup's parameter for the second question, the one whose message sets the
// loaded game beside the live one.
inline constexpr int kLoadQuestionBothSides = 2;
// The same question for a game read from a record file, under the import's title.
inline constexpr int kLoadQuestionFromFile = 3;
// The import's title (the file chooser's too).
inline constexpr int kImportTitleText = 451;

// One folder as the file chooser shows it: its sub-folders, then the record files, each
// sorted by name; dot files and anything else left out. problem is empty when the folder
// could be read, else the listing is empty and folder is the one asked for.
struct RecordFolderListing {
    std::string folder;
    std::string parent; // empty at the top of the file system
    std::vector<std::string> folders;
    std::vector<std::string> files;
    std::string problem;
};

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
    // Record files away from the frame: the work runs on a thread of the gateway's and done
    // runs at the start of a later frame. ListRecordFolder lists the first of the folders
    // that can be read (the last one tried when none can); the export writes the live game
    // to the file and shows its notice; the import reads one with the checks of a cloud load
    // and asks the load question. done gets whether the step succeeded. A gateway without
    // record files answers at once with nothing done.
    virtual void ListRecordFolder(std::vector<std::string> folders,
                                  std::function<void(RecordFolderListing)> done) {
        RecordFolderListing none;
        none.folder = folders.empty() ? std::string() : folders.back();
        none.problem = "no record files here";
        done(std::move(none));
    }
    virtual void ExportGameFile(const std::string& path, std::function<void(bool)> done) {
        (void)path;
        done(false);
    }
    virtual void ImportGameFile(const std::string& path, std::function<void(bool)> done) {
        (void)path;
        done(false);
    }
};

} // namespace hs
