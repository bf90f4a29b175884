/*
 * Drives a NetworkConnection by hand-fed time steps and a counting fake probe, so its timing is
 * tested without waiting or touching the real network. Init names the receiver, CheckConnection
 * asks for an answer, and a later Poll delivers it through the callback. Only the last test runs
 * the real probe.
 */
#include "backends/desktop/network_connection.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace hs::desktop {
namespace {

// The answers a bridge hands over in one poll, as "receiver:result".
std::vector<std::string> poll(NetworkConnection& c, float dt) {
    std::vector<std::string> got;
    c.Poll(dt, [&](const std::string& receiver, const std::string& result) {
        got.push_back(receiver + ":" + result);
    });
    return got;
}

using Lines = std::vector<std::string>;

TEST(NetworkConnection, RechecksEveryThirtySecondsAndReportsOnlyChanges) {
    std::string machine = "wifi";
    int probes = 0;
    NetworkConnection c(NetworkConnection::Mode::Watch, [&] {
        ++probes;
        return machine;
    });
    c.Init("Connection");
    // Nothing is looked at before the game asks.
    EXPECT_EQ(poll(c, 40.0f), Lines{});
    EXPECT_EQ(probes, 0);
    c.CheckConnection();
    EXPECT_EQ(poll(c, 0.0f), Lines{"Connection:wifi"});
    EXPECT_EQ(poll(c, 29.0f), Lines{});
    // 29 + 1 reaches thirty seconds, so a second probe runs, but it finds "wifi" again and nothing
    // is delivered.
    EXPECT_EQ(poll(c, 1.0f), Lines{});
    EXPECT_EQ(probes, 2);
    machine = "disconnected";
    EXPECT_EQ(poll(c, 29.5f), Lines{});
    // The count restarts at the previous probe: 29.5 stays short of thirty, and the extra 0.5
    // triggers the look that sees the change.
    EXPECT_EQ(poll(c, 0.5f), Lines{"Connection:disconnected"});
    EXPECT_EQ(poll(c, 30.0f), Lines{});
    // Asked again, the same answer comes anyway.
    c.CheckConnection();
    EXPECT_EQ(poll(c, 0.0f), Lines{"Connection:disconnected"});
}

TEST(NetworkConnection, ForcedModesNeverLookAtTheMachine) {
    for (auto [mode, answer] : {std::pair{NetworkConnection::Mode::Offline, "disconnected"},
                                std::pair{NetworkConnection::Mode::Online, "wifi"}}) {
        int probes = 0;
        NetworkConnection c(mode, [&] {
            ++probes;
            return std::string("wifi");
        });
        c.Init("Connection");
        c.CheckConnection();
        // 100 seconds is well past the recheck interval, yet one answer arrives and the probe
        // stays uncalled.
        EXPECT_EQ(poll(c, 100.0f), Lines{std::string("Connection:") + answer});
        EXPECT_EQ(probes, 0);
    }
}

TEST(NetworkConnection, KeepsTheBrightnessForTheWindow) {
    NetworkConnection c(NetworkConnection::Mode::Offline);
    EXPECT_EQ(c.brightness(), -1.0f);
    c.SetBrightness(0.1f);
    EXPECT_EQ(c.brightness(), 0.1f);
    c.SetBrightness(-1.0f);
    // A negative value is kept as given, not clamped, so the initial -1 can be restored.
    EXPECT_EQ(c.brightness(), -1.0f);
}

TEST(NetworkConnection, TheProbeAnswersOneOfTheTwoTexts) {
    // The result depends on the machine running the test, so either text passes.
    const std::string answer = probeNetworkInterfaces();
    EXPECT_TRUE(answer == "wifi" || answer == "disconnected") << answer;
}

} // namespace
} // namespace hs::desktop
