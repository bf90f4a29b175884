/*
 * Runs the console program inside the test process, with a script as its input and both output
 * streams captured. A hook swaps the real services for headless ones, so the game scene starts
 * from the test settings and shipped layouts. The tests read the exit code, which is 0 for
 * success, 1 for a failed expect and 2 for bad options, files or script lines, and then the
 * captured text.
 */
#include "scene/console_app.hpp"
#include "support/game_settings.hpp"
#include "support/shipped_layouts.hpp"

#include <gtest/gtest.h>
#include <sstream>

namespace hs {
namespace {

class ConsoleAppTest : public ::testing::Test {
protected:
    int run(std::vector<std::string> args, const std::string& script) {
        args.insert(args.begin(), "hoardspire-console");
        std::istringstream in(script);
        // Several runs may share one test, so old output is cleared and each check sees only the
        // latest run.
        out.str("");
        err.str("");
        ConsoleAppHooks hooks;
        // Called by the program with its parsed options, which is how a test can see what the
        // command line became. The returned services come from the fixture's headless member,
        // which outlives the run.
        hooks.services = [this](const ConsoleAppOptions& o) {
            seenSeed = o.seed;
            headless.random.seed(o.seed);
            headless.settings = test::gameSettings();
            test::addShippedLayouts(headless.assets);
            return headless.services();
        };
        return runConsoleApp(args, in, out, err, hooks);
    }
    engine::HeadlessServices headless;
    std::ostringstream out, err;
    std::uint64_t seenSeed = 0;
};

TEST_F(ConsoleAppTest, RunsTheGameSceneFromAScript) {
    EXPECT_EQ(
        run({"--seed", "42"}, "get engine.scene\nframes 10\nexpect engine.frame == 10\nclick btnTab0\n"), 0)
        << err.str();
    // Only get writes to the output here; frames, a passing expect and click stay silent.
    EXPECT_EQ(out.str(), "1\n");
    EXPECT_EQ(seenSeed, 42u);
}

TEST_F(ConsoleAppTest, BadOptionsAndFilesExitWithTwo) {
    EXPECT_EQ(run({"--seed", "x"}, ""), 2);
    EXPECT_NE(err.str().find("--seed: 'x' is not a whole number"), std::string::npos);
    EXPECT_EQ(run({"--language", "klingon"}, ""), 2);
    EXPECT_NE(err.str().find("--language: 'klingon' is not a language"), std::string::npos);
    EXPECT_EQ(run({"--frobnicate"}, ""), 2);
    EXPECT_NE(err.str().find("unknown option '--frobnicate'"), std::string::npos);
    EXPECT_EQ(run({"/nonexistent/dir/script.txt"}, ""), 2);
    EXPECT_NE(
        err.str().find("cannot open the script file '/nonexistent/dir/script.txt': there is no such file"),
        std::string::npos);
    // A folder reads as an empty script on Linux; it must not pass as a run whose checks held.
    EXPECT_EQ(run({::testing::TempDir()}, ""), 2);
    EXPECT_NE(err.str().find("it is a folder"), std::string::npos) << err.str();
    EXPECT_EQ(run({"--help"}, ""), 0);
    EXPECT_NE(out.str().find("usage: hoardspire-console"), std::string::npos);
}

TEST_F(ConsoleAppTest, OptionsParse) {
    // The leading "x" takes the place of the program name, which the parser skips. A second script
    // file, or an option at the end without its value, is refused.
    const ConsoleAppOptions o = parseConsoleArgs(
        {"x", "--data-dir", "/tmp/d", "--assets-dir", "/tmp/a", "--language", "twn", "--offline", "run.txt"});
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetsDir, "/tmp/a");
    EXPECT_EQ(o.language, 3);
    EXPECT_TRUE(o.offline);
    EXPECT_EQ(o.scriptFile, "run.txt");
    EXPECT_THROW(parseConsoleArgs({"x", "a.txt", "b.txt"}), std::invalid_argument);
    EXPECT_THROW(parseConsoleArgs({"x", "--data-dir"}), std::invalid_argument);
}

// The device is offline unless told otherwise; online, time away is credited to the
// cool-downs, and the clock chosen with --clock moves with the frames and with wait.
TEST_F(ConsoleAppTest, WaitPutsTheGameAwayOnTheChosenClock) {
    const std::string away =
        "frames 1\nset data.m_fTowerCooltime 500\nwait 300.5\nget data.m_fTowerCooltime\n"
        "get Connection.m_eStatus\n";
    EXPECT_EQ(run({}, away), 0) << err.str();
    // Offline, the wait leaves the cool-down at 500. Online, the 300.5 seconds away take 300 off
    // it, leaving 200.
    EXPECT_EQ(out.str(), "500\n0\n");
    EXPECT_EQ(run({"--online", "--clock", "2026-12-25T12:00:00Z"},
                  away + "expect BalanceController.m_lStartTick == 639337968000000000\n"),
              1);
    EXPECT_EQ(out.str(), "200\n2\n");
    EXPECT_NE(err.str().find("m_lStartTick is 6393379710"), std::string::npos) << err.str();
    EXPECT_EQ(run({}, "wait soon\n"), 2);
    EXPECT_NE(err.str().find("SECONDS must be a number from 0 to"), std::string::npos) << err.str();
}

TEST_F(ConsoleAppTest, ScriptErrorsKeepTheirExitCodes) {
    EXPECT_EQ(run({}, "frames 1\nexpect engine.scene == 0\n"), 1);
    EXPECT_NE(err.str().find("line 2: expect failed: engine.scene is 1, expected == 0"), std::string::npos);
    EXPECT_EQ(run({}, "\n\nget nothing.here\n"), 2);
    EXPECT_NE(err.str().find("line 3: unknown field 'nothing.here'"), std::string::npos);
}

} // namespace
} // namespace hs
