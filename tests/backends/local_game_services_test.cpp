#include "backends/desktop/local_game_services.hpp"
#include "support/recording_log.hpp"
#include "support/scratch_dir.hpp"

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace hs::desktop {
namespace {

using platform::GameServiceStatus;
using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// A data folder and a cloud folder of their own, and the component's log lines.
struct ServicesRig : ::testing::Test {
    test::ScratchDir dir{"hs_gamesvc"};
    test::RecordingSink log;
    platform::LogSink* previous = nullptr;

    // The recording sink belongs to the rig, so TearDown must restore the previous one before the
    // rig goes away.
    void SetUp() override { previous = platform::log::setSink(&log); }
    void TearDown() override { platform::log::setSink(previous); }

    // Calling this again with the same names gives the same folders, which is how the tests reopen
    // stored data. The cloud name has its own default, so two data folders share one cloud unless
    // told otherwise. Only achievement_master_diver has a step total, 3.
    LocalGameServicesOptions options(const std::string& data = "data", const std::string& cloud = "cloud") {
        std::filesystem::create_directories(dir / data);
        std::filesystem::create_directories(dir / cloud);
        LocalGameServicesOptions o;
        o.dataDir = dir / data;
        o.cloudDir = dir / cloud;
        o.accountName = "Ada Lovelace";
        o.stepTotals = {{"achievement_master_diver", 3}};
        return o;
    }

    // Settle waits for the worker to finish and Poll then runs the callbacks. In the other order
    // Poll could come before the work is done, and the callbacks would be left waiting.
    static void settle(LocalGameServices& s) {
        s.Settle();
        s.Poll();
    }

    // An empty callback is allowed; the sign-in still takes effect at the Poll inside settle.
    static void signIn(LocalGameServices& s) {
        s.Authenticate({});
        settle(s);
    }

    // Opens the slot and hands back the status and handle.
    static std::pair<GameServiceStatus, platform::SlotHandle> open(LocalGameServices& s,
                                                                   std::string_view slot) {
        // Starts as a failure, so a callback that never ran cannot look like Ok. The lambda refers
        // to this local, which holds because settle runs the callback before the function returns.
        std::pair<GameServiceStatus, platform::SlotHandle> got{GameServiceStatus::InternalError, 0};
        s.OpenSlot(slot, platform::SlotSource::Network, [&](GameServiceStatus st, platform::SlotHandle h) {
            got = {st, h};
        });
        settle(s);
        return got;
    }

    // Opens a fresh handle for each write and returns the open's status if that fails, so a caller
    // sees one status for both steps.
    static GameServiceStatus write(LocalGameServices& s, std::string_view slot, std::string_view text,
                                   std::int64_t playedMs = 1000) {
        auto [status, handle] = open(s, slot);
        if (status != GameServiceStatus::Ok)
            return status;
        GameServiceStatus result = GameServiceStatus::InternalError;
        s.CommitSlot(handle, {std::chrono::milliseconds(playedMs), "Saved Game at noon"}, bytesOf(text),
                     [&](GameServiceStatus st) { result = st; });
        settle(s);
        return result;
    }

    // Like write, opens its own handle first. A failed open gives its status with an empty text.
    static std::pair<GameServiceStatus, std::string> read(LocalGameServices& s, std::string_view slot) {
        auto [status, handle] = open(s, slot);
        if (status != GameServiceStatus::Ok)
            return {status, {}};
        std::pair<GameServiceStatus, std::string> got{GameServiceStatus::InternalError, {}};
        s.ReadSlot(handle, [&](GameServiceStatus st, Bytes b) {
            got = {st, std::string(b.begin(), b.end())};
        });
        settle(s);
        return got;
    }
};

// The inner scope destroys the first service before another one opens the same data folder.
TEST_F(ServicesRig, ProfileIsMadeOnceAndKeptWithTheDataFolder) {
    std::string id;
    {
        LocalGameServices s(options());
        // Nothing of the player shows before the sign-in.
        EXPECT_EQ(s.PlayerId(), "");
        signIn(s);
        id = s.PlayerId();
        EXPECT_EQ(s.DisplayName(), "Ada Lovelace");
        EXPECT_EQ(s.PictureSprite(), LocalGameServices::kDefaultPicture);
        s.SignOut();
        EXPECT_FALSE(s.IsSignedIn());
        EXPECT_EQ(s.DisplayName(), "");
    }
    // A search from the end limited to position 0 matches only at the start, so this checks the
    // prefix.
    EXPECT_EQ(id.rfind("local-", 0), 0u);
    LocalGameServicesOptions again = options();
    // The account name is used only when the profile is first made; the stored "Ada Lovelace" wins
    // over the new one.
    again.accountName = "Someone Else";
    LocalGameServices kept(again);
    signIn(kept);
    EXPECT_EQ(kept.PlayerId(), id);
    EXPECT_EQ(kept.DisplayName(), "Ada Lovelace");
    // A different data folder gives a different player id, even with the same account and cloud
    // folder.
    LocalGameServices other(options("other-data"));
    signIn(other);
    EXPECT_NE(other.PlayerId(), id);
}

// Finished work is not yet visible: after Settle the sign-in is done on the worker, but IsSignedIn
// stays false and no callback has run until Poll. The two later calls behave the same way, so the
// count stays at 1 after Settle and reaches 3 after Poll.
TEST_F(ServicesRig, CallbacksRunOnlyAtPollOnTheCallingThread) {
    LocalGameServices s(options());
    std::vector<std::thread::id> threads;
    s.Authenticate([&](bool ok) {
        EXPECT_TRUE(ok);
        threads.push_back(std::this_thread::get_id());
    });
    s.Settle();
    EXPECT_TRUE(threads.empty());
    EXPECT_FALSE(s.IsSignedIn());
    s.Poll();
    s.OpenSlot(
        "HoardspireGameSave", platform::SlotSource::Network,
        [&](GameServiceStatus, platform::SlotHandle) { threads.push_back(std::this_thread::get_id()); });
    s.ReportScore(5, "leaderboard_adventure_days",
                  [&](bool) { threads.push_back(std::this_thread::get_id()); });
    s.Settle();
    EXPECT_EQ(threads.size(), 1u);
    s.Poll();
    ASSERT_EQ(threads.size(), 3u);
    for (const auto& t : threads)
        EXPECT_EQ(t, std::this_thread::get_id());
}

TEST_F(ServicesRig, AchievementsUnlockAndStepAndAreKept) {
    {
        LocalGameServices s(options());
        // Signed out: dropped.
        s.ReportProgress("achievement_diver", 100.0);
        signIn(s);
        s.ReportProgress("achievement_new_weapon", 100.0);
        s.ReportProgress("achievement_new_weapon", 100.0);
        // Progress short of 100 leaves no entry, which is why achievement_diver is absent from the
        // expected rows.
        s.ReportProgress("achievement_diver", 50.0);
        s.IncrementAchievement("achievement_master_diver", 1);
        s.IncrementAchievement("achievement_master_diver", 1);
        // This achievement has no step total, so its steps are counted but never unlock it; adding
        // 0 changes nothing.
        s.IncrementAchievement("achievement_magician", 4);
        s.IncrementAchievement("achievement_magician", 0);
        settle(s);
    }
    // The stored list can be queried without signing in, as the check below does before its
    // signIn.
    LocalGameServices s(options());
    std::vector<platform::AchievementState> got;
    s.QueryAchievements([&](std::vector<platform::AchievementState> list) { got = std::move(list); });
    settle(s);
    auto row = [](const platform::AchievementState& a) {
        return a.id + " " + (a.unlocked ? "unlocked" : "locked") + " " + std::to_string(a.steps) + "/" +
               std::to_string(a.totalSteps);
    };
    std::vector<std::string> rows;
    for (const auto& a : got)
        rows.push_back(row(a));
    // The rows come ordered by id. achievement_master_diver got 1 + 1 of its 3 steps and is still
    // locked; achievement_new_weapon was unlocked by progress, so it has no steps.
    EXPECT_EQ(rows, (std::vector<std::string>{"achievement_magician locked 4/0",
                                              "achievement_master_diver locked 2/3",
                                              "achievement_new_weapon unlocked 0/0"}));
    signIn(s);
    s.IncrementAchievement("achievement_master_diver", 5);
    s.QueryAchievements([&](std::vector<platform::AchievementState> list) { got = std::move(list); });
    settle(s);
    ASSERT_EQ(got.size(), 3u);
    // 2 + 5 = 7 steps: the count passes the total of 3, unlocks the achievement and is not cut
    // back to it.
    EXPECT_EQ(row(got[1]), "achievement_master_diver unlocked 7/3");
}

// A score below the best is still accepted and enters the history, so all three posts report true.
TEST_F(ServicesRig, LeaderboardsKeepTheBestScoreAndTheHistory) {
    {
        LocalGameServices s(options());
        signIn(s);
        std::vector<bool> posted;
        for (std::int64_t score : {40, 90, 15})
            s.ReportScore(score, "leaderboard_weapon_level", [&](bool ok) { posted.push_back(ok); });
        // A board's first score is its best even when negative; the check below expects -3, not 0.
        s.ReportScore(-3, "leaderboard_adventure_days", {});
        settle(s);
        EXPECT_EQ(posted, (std::vector<bool>{true, true, true}));
        s.SignOut();
        // Signed out, the callback still runs but reports false, and the 1000 is not stored: the
        // best stays 90 below.
        s.ReportScore(1000, "leaderboard_weapon_level", [&](bool ok) { posted.push_back(ok); });
        settle(s);
        EXPECT_EQ(posted.back(), false);
    }
    LocalGameServices s(options());
    std::vector<platform::LeaderboardState> got;
    s.QueryLeaderboards([&](std::vector<platform::LeaderboardState> list) { got = std::move(list); });
    settle(s);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].id, "leaderboard_adventure_days");
    EXPECT_EQ(got[0].best, -3);
    EXPECT_EQ(got[1].best, 90);
    std::vector<std::int64_t> history;
    for (const auto& e : got[1].recent)
        history.push_back(e.score);
    // Newest first: the scores were posted as 40, 90, 15.
    EXPECT_EQ(history, (std::vector<std::int64_t>{15, 90, 40}));
}

// The screens open with what the component holds, and only while signed in.
TEST_F(ServicesRig, ShowOpensTheScreensWithTheStoredState) {
    struct Screens : platform::GameServiceScreens {
        void ShowAchievementList(std::vector<platform::AchievementState> a) override {
            achievements = a.size();
        }
        void ShowLeaderboardList(std::vector<platform::LeaderboardState> b) override { boards = b.size(); }
        // Optional, so that a screen never opened differs from one opened with an empty list. The
        // leaderboard check below needs this, as it expects an opened screen with 0 boards.
        std::optional<std::size_t> achievements, boards;
    } screens;
    // Declared after the screens it points to, so it is destroyed before them.
    LocalGameServices s(options());
    s.SetScreens(&screens);
    s.ShowAchievements();
    settle(s);
    EXPECT_FALSE(screens.achievements);
    signIn(s);
    s.ReportProgress("achievement_diver", 100.0);
    s.ShowAchievements();
    s.ShowLeaderboards();
    settle(s);
    EXPECT_EQ(screens.achievements, 1u);
    EXPECT_EQ(screens.boards, 0u);
}

TEST_F(ServicesRig, SlotRoundTripAndEmptySlot) {
    LocalGameServices s(options());
    signIn(s);
    // A slot that was never written is no error: it opens and reads as Ok with no bytes.
    EXPECT_EQ(read(s, "HoardspireGameSave"), std::make_pair(GameServiceStatus::Ok, std::string()));
    EXPECT_EQ(write(s, "HoardspireGameSave", "KTRv1:<x/>:1000", 3600000), GameServiceStatus::Ok);
    EXPECT_EQ(write(s, "HoardspireCouponSave", "KTRv1:<c/>:5"), GameServiceStatus::Ok);
    EXPECT_EQ(read(s, "HoardspireGameSave"),
              std::make_pair(GameServiceStatus::Ok, std::string("KTRv1:<x/>:1000")));
    // The played time and description go to a file beside the slot's data, one key=value per line;
    // conflicts between copies are decided by this played time.
    EXPECT_EQ(test::ScratchDir::read(dir / "cloud" / "HoardspireGameSave.meta"),
              "played_ms=3600000\ndescription=Saved Game at noon\n");
    // Only the two files of each slot are left: no temporary file stays behind.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir / "cloud"))
        names.push_back(e.path().filename().string());
    // Directory order is unspecified, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"HoardspireCouponSave", "HoardspireCouponSave.meta",
                                               "HoardspireGameSave", "HoardspireGameSave.meta"}));
}

// Only the data folder differs between the two services; the slot travels through the cloud folder
// alone.
TEST_F(ServicesRig, ASlotWrittenInOneDataFolderIsReadInAnotherSharingTheCloud) {
    {
        LocalGameServices first(options("first"));
        signIn(first);
        ASSERT_EQ(write(first, "HoardspireGameSave", "KTRv1:first:10"), GameServiceStatus::Ok);
    }
    LocalGameServices second(options("second"));
    signIn(second);
    EXPECT_EQ(read(second, "HoardspireGameSave").second, "KTRv1:first:10");
}

TEST_F(ServicesRig, ATemporaryFileLeftByACrashIsIgnored) {
    LocalGameServices s(options());
    signIn(s);
    ASSERT_EQ(write(s, "HoardspireGameSave", "whole"), GameServiceStatus::Ok);
    dir.write("cloud/.HoardspireGameSave.tmp-Ab12Cd", "half");
    // Claims far more played time than the real save's 1000 ms, so it would win if temporary files
    // took part in choosing a copy.
    dir.write("cloud/.HoardspireGameSave.meta.tmp-Ef34Gh", "played_ms=999999999\n");
    EXPECT_EQ(read(s, "HoardspireGameSave").second, "whole");
    EXPECT_EQ(write(s, "HoardspireGameSave", "again"), GameServiceStatus::Ok);
    EXPECT_EQ(read(s, "HoardspireGameSave").second, "again");
}

// Each copy of the slot carries its own .meta with a played time, and reading returns the text of
// the copy with the most. With 100, 500 and 700 the third copy wins; with 500, 500 and 100 the
// slot's own file is kept.
TEST_F(ServicesRig, ConflictCopiesAreResolvedByTheLongestPlayedTime) {
    struct Case {
        const char* what;
        std::int64_t ownMs;
        std::int64_t dropboxMs;
        std::int64_t syncthingMs;
        const char* expected;
    };
    const Case cases[] = {
        {"own copy longest", 900, 500, 800, "own"},
        {"a sync tool's copy longest", 100, 500, 400, "dropbox"},
        {"another tool's copy longest", 100, 500, 700, "syncthing"},
        {"a tie keeps the slot's own file", 500, 500, 100, "own"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh cloud folder for each case, so that copies from one case cannot take part in the
        // next.
        test::ScratchDir cloud{"hs_gamesvc_cloud"};
        cloud.write("HoardspireGameSave", "own");
        cloud.write("HoardspireGameSave.meta", "played_ms=" + std::to_string(c.ownMs) + "\n");
        cloud.write("HoardspireGameSave (conflicted copy 2026-12-24)", "dropbox");
        cloud.write("HoardspireGameSave (conflicted copy 2026-12-24).meta",
                    "played_ms=" + std::to_string(c.dropboxMs) + "\n");
        cloud.write("HoardspireGameSave.sync-conflict-20261224-101010-ABCDEFG", "syncthing");
        cloud.write("HoardspireGameSave.sync-conflict-20261224-101010-ABCDEFG.meta",
                    "played_ms=" + std::to_string(c.syncthingMs) + "\n");
        // Neither a longer-named file nor the other slot's copies take part.
        cloud.write("HoardspireGameSave2", "other");
        // 99999 is more than any time in the cases, so a file matched by mistake would win and
        // show up in the result.
        cloud.write("HoardspireGameSave2.meta", "played_ms=99999\n");
        cloud.write("HoardspireCouponSave (conflicted copy)", "coupon");
        cloud.write("HoardspireCouponSave (conflicted copy).meta", "played_ms=99999\n");
        LocalGameServicesOptions o = options();
        o.cloudDir = cloud.path();
        LocalGameServices s(o);
        signIn(s);
        EXPECT_EQ(read(s, "HoardspireGameSave").second, c.expected);
        // The other copies stay where they are.
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(cloud.path()))
            ++files;
        // Three copies of the slot and two unrelated files, each with its .meta, make 10: reading
        // removes nothing and adds nothing.
        EXPECT_EQ(files, 10u);
    }
}

// A conflict copy is the slot's name followed by a sync tool's marker. The marker's own .meta is
// not a copy, "Conflict" joined straight to the name does not count, and neither does a plain
// "(1)" or a temporary file that merely contains the word.
TEST_F(ServicesRig, ConflictMarkersAreTold) {
    const std::pair<const char*, bool> cases[] = {
        {"HoardspireGameSave (conflicted copy 2026-12-24)", true},
        {"HoardspireGameSave.sync-conflict-20261224-101010-ABCDEFG", true},
        {"HoardspireGameSave (Ada's conflicted copy)", true},
        {"HoardspireGameSave", false},
        {"HoardspireGameSave.meta", false},
        {"HoardspireGameSave (conflicted copy).meta", false},
        {"HoardspireGameSaveConflict", false},
        {"HoardspireGameSave (1)", false},
        {".HoardspireGameSave.tmp-conflict", false},
    };
    for (const auto& [name, conflict] : cases)
        EXPECT_EQ(isConflictCopyOf(name, "HoardspireGameSave"), conflict) << name;
}

TEST_F(ServicesRig, BadSlotNamesAndStaleHandlesAreRefused) {
    LocalGameServices s(options());
    signIn(s);
    // Slot names must match exactly, including their case, so the lower-case name is refused along
    // with the paths. The .meta name is refused too, since it would collide with a slot's own side
    // file.
    for (const char* name : {"", "../HoardspireGameSave", "HoardspireGameSave/../x", "hoardspiregamesave",
                             "/tmp/HoardspireGameSave", "HoardspireGameSave.meta"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(open(s, name).first, GameServiceStatus::InternalError);
    }
    // One log line for each of the six refused names.
    EXPECT_EQ(log.lines.size(), 6u);
    GameServiceStatus status = GameServiceStatus::Ok;
    // 42 was never handed out by an open, so the commit reports NotFound and writes nothing.
    s.CommitSlot(42, {}, bytesOf("x"), [&](GameServiceStatus st) { status = st; });
    settle(s);
    EXPECT_EQ(status, GameServiceStatus::NotFound);
    // A handle is spent by its commit, and a sign-out ends every open one.
    auto [ok, handle] = open(s, "HoardspireGameSave");
    ASSERT_EQ(ok, GameServiceStatus::Ok);
    // The handle was valid a moment ago; signing out makes it unknown, so the read gives NotFound
    // and not a sign-in error. Opening a slot while signed out does give NotSignedIn.
    s.SignOut();
    s.ReadSlot(handle, [&](GameServiceStatus st, Bytes) { status = st; });
    settle(s);
    EXPECT_EQ(status, GameServiceStatus::NotFound);
    EXPECT_EQ(open(s, "HoardspireGameSave").first, GameServiceStatus::NotSignedIn);
    // Opening a slot creates no file; only a commit would.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "cloud"));
}

TEST_F(ServicesRig, AMissingOrReadOnlyFolderGivesTheStatusAndOneLogLine) {
    LocalGameServicesOptions o = options();
    // options() made the usual folders but not this one, so the service starts normally and the
    // missing folder shows only when a slot is opened.
    o.cloudDir = dir / "nowhere";
    {
        LocalGameServices s(o);
        signIn(s);
        EXPECT_EQ(open(s, "HoardspireGameSave").first, GameServiceStatus::NetworkError);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find((dir / "nowhere").string()), std::string::npos) << log.lines[0];
    }
    log.lines.clear();
    LocalGameServices s(options());
    signIn(s);
    // The slot is opened while the folder can still be written, so that the failure falls on the
    // commit.
    auto [status, handle] = open(s, "HoardspireGameSave");
    ASSERT_EQ(status, GameServiceStatus::Ok);
    ::chmod((dir / "cloud").c_str(), 0555);
    GameServiceStatus result = GameServiceStatus::Ok;
    s.CommitSlot(handle, {}, bytesOf("x"), [&](GameServiceStatus st) { result = st; });
    // The write happens on the worker, so it must be over before the permissions are given back
    // below; restoring them earlier could let it succeed.
    settle(s);
    ::chmod((dir / "cloud").c_str(), 0755);
    EXPECT_EQ(result, GameServiceStatus::NetworkError);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("read-only"), std::string::npos) << log.lines[0];
    // The failed commit leaves neither the slot nor a temporary file behind.
    EXPECT_TRUE(std::filesystem::is_empty(dir / "cloud"));
}

// Unlike a slot never written, which reads as empty and Ok, this one had data when it was opened.
// Losing it in between is reported as ReadFailed, so a caller does not take it for an empty save.
TEST_F(ServicesRig, ASlotDeletedBetweenOpenAndReadIsAReadFailure) {
    LocalGameServices s(options());
    signIn(s);
    ASSERT_EQ(write(s, "HoardspireGameSave", "data"), GameServiceStatus::Ok);
    auto [status, handle] = open(s, "HoardspireGameSave");
    ASSERT_EQ(status, GameServiceStatus::Ok);
    std::filesystem::remove(dir / "cloud" / "HoardspireGameSave");
    GameServiceStatus result = GameServiceStatus::Ok;
    s.ReadSlot(handle, [&](GameServiceStatus st, Bytes) { result = st; });
    settle(s);
    EXPECT_EQ(result, GameServiceStatus::ReadFailed);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("HoardspireGameSave"), std::string::npos);
}

// The call that writes a slot returns while the worker is still held: nothing of the disk
// work happens on the caller's thread.
TEST_F(ServicesRig, CommitReturnsBeforeTheWorkerWrites) {
    std::mutex m;
    std::condition_variable cv;
    bool held = false;
    // The gate starts open, so the sign-in and the slot's opening can pass; it is closed only just
    // before the commit. These locals are declared before the service, so they outlive the worker
    // that uses them.
    bool open = true;
    LocalGameServicesOptions o = options();
    // Holds the worker ahead of its work until the gate opens.
    o.beforeWork = [&] {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return open; });
    };
    LocalGameServices s(o);
    signIn(s);
    // Qualified because the local flag named open hides the rig's helper.
    auto [status, handle] = ServicesRig::open(s, "HoardspireGameSave");
    ASSERT_EQ(status, GameServiceStatus::Ok);
    {
        std::lock_guard lock(m);
        open = false;
        held = true;
    }
    bool done = false;
    s.CommitSlot(handle, {}, bytesOf("later"), [&](GameServiceStatus) { done = true; });
    // The worker is still held, so this Poll has no finished commit to report and the file cannot
    // exist yet.
    s.Poll();
    EXPECT_TRUE(held);
    EXPECT_FALSE(done);
    EXPECT_FALSE(std::filesystem::exists(dir / "cloud" / "HoardspireGameSave"));
    {
        std::lock_guard lock(m);
        // The gate must be opened before settle: with the worker still held, Settle would wait for
        // work that cannot finish.
        open = true;
    }
    cv.notify_all();
    settle(s);
    EXPECT_TRUE(done);
    EXPECT_EQ(test::ScratchDir::read(dir / "cloud" / "HoardspireGameSave"), "later");
}

TEST_F(ServicesRig, ASlotOverTheLimitIsRefused) {
    LocalGameServices s(options());
    signIn(s);
    auto [status, handle] = open(s, "HoardspireGameSave");
    GameServiceStatus result = GameServiceStatus::Ok;
    // One byte over is the smallest size refused. The commit reports TooLarge.
    s.CommitSlot(handle, {}, Bytes(LocalGameServices::kMaxSlotBytes + 1, 'x'),
                 [&](GameServiceStatus st) { result = st; });
    settle(s);
    EXPECT_EQ(result, GameServiceStatus::TooLarge);
    std::string big(LocalGameServices::kMaxSlotBytes + 1, 'y');
    // Put there directly, as a sync tool could, bypassing the commit's check. Reading checks the
    // size too and gives ReadFailed instead of a shortened text.
    dir.write("cloud/HoardspireGameSave", big);
    EXPECT_EQ(read(s, "HoardspireGameSave").first, GameServiceStatus::ReadFailed);
}

TEST_F(ServicesRig, AnUnusableDatabaseIsAnErrorNamingTheFile) {
    LocalGameServicesOptions o = options();
    // Written before the service is built, because its constructor opens this file. The text does
    // not begin with SQLite's file header, so it is not accepted as a database.
    dir.write("data/services.db", "this is not a database, it is text long enough to be looked at by sqlite");
    try {
        // The error comes from the constructor, so no half-working service is left to use.
        LocalGameServices s(o);
        FAIL() << "opened";
    } catch (const GameServicesError& e) {
        EXPECT_NE(std::string(e.what()).find("services.db"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace hs::desktop
