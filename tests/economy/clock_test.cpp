// The play clock and the credit of time spent away: pause and resume, connection results
// arriving late or never, and a restart, all on a manual clock.

#include "support/economy_rig.hpp"

#include <gtest/gtest.h>

namespace hs {
namespace {

using test::EconomyRig;
using BC = BalanceController;

constexpr std::int64_t kTicks = platform::kTicksPerSecond;

// A running game with a clock reading taken while connected.
class PlayClock : public ::testing::Test {
protected:
    // The connection has to be up before Start, which takes a clock reading only while connected.
    // Otherwise m_lStartTick would stay 0 and the tests would begin without a running clock.
    PlayClock() {
        rig.connection.connected = true;
        rig.balance().Start();
    }
    // Pause, let the device clock run, resume.
    void away(double seconds, bool connectedOnResume = true) {
        // The pause stores the reading the absence is measured from, so the device clock moves
        // only after it. The connection state is set before the resume, which decides from it
        // whether to credit the time at once or wait for a connection result.
        b.OnApplicationPause(true);
        rig.clock.advanceSeconds(seconds);
        rig.connection.connected = connectedOnResume;
        b.OnApplicationPause(false);
    }

    EconomyRig rig;
    BC& b = rig.balance();
};

struct AwayCase {
    const char* name;
    double awaySeconds;
    float cooltime, ads, lair;
    float expectedCooltime, expectedAds, expectedLair;
    std::size_t potionRefreshes;
};

// The away time comes off the tower, ad and lair timers, which stop at 0: 500 - 300 leaves 200,
// 120 - 300 leaves 0. The tower timer is capped after the subtraction, so 610 - 5 = 605 becomes
// 600, not 595. An absence of 0.9 s takes nothing off. The potion list is refreshed once when a
// running lair timer runs out, even after a day and a half, and not when the timer was already 0.
TEST_F(PlayClock, AwayTimeShortensOnlyTheCooldowns) {
    const AwayCase cases[] = {
        {"five minutes", 300, 500, 120, 1000, 200, 0, 700, 0},
        {"an hour", 3600, 500, 300, 0, 0, 0, 0, 0},
        {"a day and a half", 129600, 600, 300, 86400, 0, 0, 0, 1},
        {"a dive just made", 5, 610, 0, 0, 600, 0, 0, 0},
        {"less than a second", 0.9, 100, 100, 100, 100, 100, 100, 0},
        {"nothing running", 300, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const AwayCase& c : cases) {
        b.data.m_fTowerCooltime = c.cooltime;
        b.m_fAdsTimer = {c.ads, c.ads, 0.0f};
        b.data.m_fBDTimeLeft = c.lair;
        b.data.m_fSkillTimer = {4.0f, 0.0f, 7.0f, 0.0f};
        rig.tabs.potions.refreshes.clear();

        away(c.awaySeconds);

        EXPECT_FLOAT_EQ(b.data.m_fTowerCooltime, c.expectedCooltime) << c.name;
        EXPECT_FLOAT_EQ(b.m_fAdsTimer[0], c.expectedAds) << c.name;
        EXPECT_FLOAT_EQ(b.m_fAdsTimer[1], c.expectedAds) << c.name;
        EXPECT_FLOAT_EQ(b.m_fAdsTimer[2], 0.0f) << c.name;
        EXPECT_FLOAT_EQ(b.data.m_fBDTimeLeft, c.expectedLair) << c.name;
        EXPECT_EQ(rig.tabs.potions.refreshes.size(), c.potionRefreshes) << c.name;
        EXPECT_EQ(b.data.m_fSkillTimer, (std::array<float, 4>{4.0f, 0.0f, 7.0f, 0.0f})) << c.name;
    }
}

TEST_F(PlayClock, PauseStoresTheReadingAndWakesTheScreen) {
    b.m_fPlayTime = 12.5f; // as the frame loop would have counted
    const int flushes = rig.store.FlushCount();
    b.OnApplicationPause(true);

    // The device clock has not moved since Start, so the stored reading must come from the start
    // tick plus the play time: 12.5 s at 10^7 ticks per second is 125,000,000. The play time then
    // returns to 0 so the same seconds are not counted twice.
    const std::int64_t expected = test::kSomeDayTicks + 125'000'000;
    EXPECT_EQ(b.data.m_lLastSaveTick, expected);
    EXPECT_EQ(b.m_lStartTick, expected);
    EXPECT_FLOAT_EQ(b.m_fPlayTime, 0.0f);
    EXPECT_EQ(rig.store.GetString("Ticks", ""), std::to_string(expected));
    EXPECT_GT(rig.store.FlushCount(), flushes);
    EXPECT_EQ(rig.configuration.screenSaverOffCalls, 1);
}

// The played seconds become ticks in single precision: 1234.567 s reads as
// 12 345 670 656 ticks, not the 12 345 670 166 a double product would give.
TEST_F(PlayClock, PlayTimeBecomesTicksInSinglePrecision) {
    b.m_fPlayTime = 1234.567f;
    b.OnApplicationPause(true);
    EXPECT_EQ(b.data.m_lLastSaveTick, test::kSomeDayTicks + 12'345'670'656);
}

// The frame loop's retry takes a reading after ten seconds offline but credits nothing.
TEST(PlayClockStart, RetryInTheFrameLoopTakesAReadingWithoutCredit) {
    EconomyRig rig;
    BC& b = rig.balance();
    b.Start(); // offline: no reading
    // If the retry credited this stored absence of 300 s, the cooldown would drop far below the
    // 498 expected at the end.
    b.data.m_lLastSaveTick = rig.clock.nowTicks() - 300 * kTicks;
    b.data.m_fTowerCooltime = 500.0f;

    b.Update(10.5f); // one economy step; offline, so the retry keeps waiting
    EXPECT_EQ(b.m_lStartTick, 0);
    EXPECT_FLOAT_EQ(b.m_fInternetRetryTimer, 10.5f);

    rig.connection.connected = true;
    // The retry timer is already past ten seconds, so even this short frame takes the reading. It
    // also runs the second economy step, and each step takes 1 off the cooldown.
    b.Update(0.01f);
    EXPECT_EQ(b.m_lStartTick, rig.clock.nowTicks());
    EXPECT_FLOAT_EQ(b.m_fInternetRetryTimer, 0.0f);
    EXPECT_FLOAT_EQ(b.data.m_fTowerCooltime, 498.0f); // two steps, no away time
}

TEST_F(PlayClock, ResumeOfflineCreditsWhenTheConnectionResultArrives) {
    b.data.m_fTowerCooltime = 500.0f;
    away(200, /*connectedOnResume=*/false);
    EXPECT_EQ(b.m_lStartTick, 0);
    EXPECT_FLOAT_EQ(b.data.m_fTowerCooltime, 500.0f);

    rig.clock.advanceSeconds(100);
    rig.connection.connected = true;
    // The credit runs from the pause to this result, not just to the resume: 200 + 100 = 300 s, so
    // 500 becomes 200.
    b.OnInternetConnected(true);
    EXPECT_EQ(b.m_lStartTick, rig.clock.nowTicks());
    EXPECT_FLOAT_EQ(b.data.m_fTowerCooltime, 200.0f);

    // Further results find a reading and change nothing.
    b.data.m_fTowerCooltime = 500.0f;
    rig.clock.advanceSeconds(100);
    b.OnInternetConnected(true);
    b.OnInternetConnected(false);
    EXPECT_FLOAT_EQ(b.data.m_fTowerCooltime, 500.0f);
    EXPECT_NE(b.data.m_lLastSaveTick, 0);
}

TEST_F(PlayClock, ClockThatWentBackwardsCreditsNothing) {
    b.data.m_fTowerCooltime = 500.0f;
    away(-3600);
    EXPECT_FLOAT_EQ(b.data.m_fTowerCooltime, 500.0f);
    EXPECT_EQ(b.m_lStartTick, rig.clock.nowTicks());
}

TEST_F(PlayClock, SetStartTickCreditsOnlyWhenRequested) {
    b.data.m_fTowerCooltime = 500.0f;
    b.OnApplicationPause(true);
    const std::int64_t paused = b.data.m_lLastSaveTick;

    // Without a request the call sets the start tick but leaves the last save tick alone, so the
    // second call can still measure the full 100 s. That credit uses up the request.
    b.SetStartTick(paused + 100 * kTicks);
    EXPECT_FLOAT_EQ(b.data.m_fTowerCooltime, 500.0f);

    b.m_CalcTimeRequest = true;
    b.SetStartTick(paused + 100 * kTicks);
    EXPECT_FLOAT_EQ(b.data.m_fTowerCooltime, 400.0f);
    EXPECT_FALSE(b.m_CalcTimeRequest);
    EXPECT_FLOAT_EQ(b.m_fPlayTime, 0.0f);
}

TEST(PlayClockStart, OfflineStartWithADisconnectedResultNeverCreditsTheEarlierAbsence) {
    auto store = std::make_shared<platform::MemoryPrefsStore>();
    {
        EconomyRig first({.store = store});
        first.connection.connected = true;
        first.balance().Start();
        first.balance().data.m_fTowerCooltime = 500.0f;
        first.balance().OnApplicationPause(true);
    }
    EconomyRig next({.store = store});
    next.clock.advanceSeconds(300);
    next.balance().Start(); // not connected yet: no reading
    EXPECT_EQ(next.balance().m_lStartTick, 0);
    ASSERT_NE(next.balance().data.m_lLastSaveTick, 0);

    // A disconnected result that finds no reading wipes the last save tick. The connected result
    // after it has nothing to measure from, so the 300 s are not credited and the cooldown stays
    // at 500.
    next.balance().OnInternetConnected(false);
    EXPECT_EQ(next.balance().data.m_lLastSaveTick, 0);
    next.connection.connected = true;
    next.balance().OnInternetConnected(true);
    EXPECT_GT(next.balance().m_lStartTick, 0);
    EXPECT_FLOAT_EQ(next.balance().data.m_fTowerCooltime, 500.0f);
}

TEST(PlayClockStart, RestartCreditsTheCooldownsButNotTheSkills) {
    auto store = std::make_shared<platform::MemoryPrefsStore>();
    {
        EconomyRig first({.store = store});
        first.connection.connected = true;
        first.balance().Start();
        first.balance().data.m_fTowerCooltime = 500.0f;
        first.balance().data.m_fSkillTimer = {6.0f, 3.0f, 0.0f, 0.0f};
        first.balance().m_fPlayTime = 30.0f;
        first.balance().SavePlayData(true); // the last automatic save before the app is killed
    }
    EconomyRig next({.store = store});
    // Both rigs' clocks begin at the same moment. The save was made 30 s into play, so a clock at
    // 330 s means 300 s away: 500 - 300 = 200.
    next.clock.advanceSeconds(30 + 300);
    next.balance().Start();
    next.connection.connected = true;
    next.balance().OnInternetConnected(true);
    EXPECT_FLOAT_EQ(next.balance().data.m_fTowerCooltime, 200.0f);
    EXPECT_EQ(next.balance().data.m_fSkillTimer, (std::array<float, 4>{6.0f, 3.0f, 0.0f, 0.0f}));
}

TEST(PlayClockStart, LairRefreshSkipsAPotionListNotYetBuilt) {
    EconomyRig rig;
    rig.connection.connected = true;
    rig.balance().Start();
    // The lair timer runs out during the 200 s and would normally refresh the potions. It still
    // has to reach 0 when the list is passed over.
    rig.tabs.potions.initialized = false;
    rig.balance().data.m_fBDTimeLeft = 100.0f;
    rig.balance().OnApplicationPause(true);
    rig.clock.advanceSeconds(200);
    rig.balance().OnApplicationPause(false);
    EXPECT_FLOAT_EQ(rig.balance().data.m_fBDTimeLeft, 0.0f);
    EXPECT_TRUE(rig.tabs.potions.refreshes.empty());
}

} // namespace
} // namespace hs
