// The balance simulator: bad options are refused by name, each player makes the purchases
// it stands for, a seed plays the same run twice, and a compare report holds each chart
// once per set of tables.

#include "sim_options.hpp"
#include "sim_report.hpp"
#include "sim_run.hpp"
#include "support/scratch_dir.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace hs::sim {
namespace {

std::vector<std::string> argv(std::initializer_list<std::string> rest) {
    std::vector<std::string> a{"hoardspire-sim"};
    a.insert(a.end(), rest);
    return a;
}

TEST(SimOptions, BadOptionsAreRefusedNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    const std::vector<Case> cases{
        {argv({"--out", "o", "--policy", "lazy"}), "--policy: 'lazy' is not a policy"},
        {argv({"--out", "o", "--policy", "greedy,lazy"}), "--policy: 'lazy' is not a policy"},
        {argv({"--out", "o", "--policy", "greedy,"}), "--policy: '' is not a policy"},
        {argv({"--out", "o", "--policy", "casual,greedy,casual"}), "--policy: 'casual' is listed twice"},
        {argv({"--out", "o", "--days", "-1"}), "--days"},
        {argv({"--out", "o", "--days", "two"}), "--days: 'two' is not a number"},
        {argv({"--out", "o", "--days", "1", "--hours", "2"}), "--hours"},
        {argv({"--out", "o", "--seeds", "8-1"}), "--seeds"},
        {argv({"--out", "o", "--seeds", "1,,2"}), "--seeds"},
        {argv({"--out", "o", "--seeds", "0-5000"}), "--seeds"},
        {argv({"--out", "o", "--jobs", "0"}), "--jobs"},
        {argv({"--out", "o", "--taps-per-second"}), "--taps-per-second: needs a value"},
        {argv({"--out", "o", "--policy", "casual", "--session-minutes", "600", "--sessions-per-day", "3"}),
         "--sessions-per-day"},
        {argv({"--out", "it's"}), "--out"},
        {argv({"--policy", "idle"}), "--out: an output folder is required"},
        {argv({"--out", "o", "--frobnicate"}), "--frobnicate: unknown option"},
        {argv({"--out", "o", "--fps", "fast"}), "--fps: 'fast' is not a whole number"},
        {argv({"--out", "o", "--fps", "0"}), "--fps"},
    };
    for (const Case& c : cases) {
        std::string message;
        try {
            parseSimArgs(c.args);
        } catch (const std::invalid_argument& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(c.named), std::string::npos)
            << "args ending " << c.args.back() << ": " << message;
    }
}

TEST(SimOptions, SeedListsAndSpans) {
    EXPECT_EQ(parseSeedList("1-4"), (std::vector<std::uint64_t>{1, 2, 3, 4}));
    EXPECT_EQ(parseSeedList("2,9,4-5"), (std::vector<std::uint64_t>{2, 9, 4, 5}));
    const SimOptions o = parseSimArgs(argv({"--out", "o", "--hours", "2", "--policy", "tower"}));
    EXPECT_EQ(o.seconds, 7200.0);
    EXPECT_EQ(o.policy, Policy::Tower);
    EXPECT_EQ(parseSimArgs(argv({"--out", "o", "--policy", "greedy,casual"})).policies,
              (std::vector<Policy>{Policy::Greedy, Policy::Casual}));
    EXPECT_EQ(o.fps, 0); // the game's own rate
    EXPECT_EQ(parseSimArgs(argv({"--out", "o", "--fps", "game"})).fps, 0);
    EXPECT_EQ(parseSimArgs(argv({"--out", "o", "--fps", "30"})).fps, 30);
}

RunConfig shortRun(Policy policy, double seconds) {
    RunConfig c;
    c.policy = policy;
    c.seconds = seconds;
    c.seed = 3;
    c.assetsRoot = HS_TEST_ASSETS_DIR;
    c.sessionMinutes = 5;
    c.sessionsPerDay = 96; // a five-minute session every quarter hour
    return c;
}

int total(const PurchaseCounts& p) {
    return p.weapon + p.storage + p.transport + p.treasure + p.tower + p.skill;
}

TEST(SimRun, EachPlayerMakesThePurchasesItPromises) {
    const RunResult idle = playRun(shortRun(Policy::Idle, 900));
    EXPECT_EQ(total(idle.bought), 0);
    // Nothing bought beyond what a new game starts with (the battle alone may grant an
    // achievement or pass a day).
    for (const auto& [name, at] : idle.milestones)
        if (!name.starts_with("achievement ") && !name.starts_with("day ")) {
            EXPECT_EQ(at, 0.0) << name;
        }

    const RunResult greedy = playRun(shortRun(Policy::Greedy, 900));
    EXPECT_GT(greedy.bought.weapon, 0);
    EXPECT_GT(greedy.bought.transport, 0);
    EXPECT_EQ(greedy.bought.tower, 0);
    bool achievement = false;
    for (const auto& [name, at] : greedy.milestones)
        achievement = achievement || name.starts_with("achievement ");
    EXPECT_TRUE(achievement) << "no achievement granted in a quarter hour of buying";

    // Every frame the casual player is away is a frame it cannot earn in, so it buys less.
    const RunResult casual = playRun(shortRun(Policy::Casual, 900));
    EXPECT_GT(total(casual.bought), 0);
    EXPECT_LT(total(casual.bought), total(greedy.bought));
    // Its rows are written only while it plays: none fall in the away part of a quarter hour.
    std::istringstream rows(casual.csv);
    std::string line;
    std::getline(rows, line);
    while (std::getline(rows, line)) {
        const double at = std::stod(line.substr(0, line.find(',')));
        const double inQuarter = at - 900.0 * static_cast<int>(at / 900.0);
        EXPECT_TRUE(inQuarter <= 301.0 || at == 900.0) << line;
    }

    const RunResult tower = playRun(shortRun(Policy::Tower, 1800));
    EXPECT_GT(tower.bought.tower, 0);
    bool towerFirst = false;
    for (const auto& [name, at] : tower.milestones)
        towerFirst = towerFirst || name == "tower level 1";
    EXPECT_TRUE(towerFirst);
}

// The frames follow the rate the game asks of the device: 60 a second, halved once the
// screen saver dims the screen after 30 s without a press; a purchase is a press.
TEST(SimRun, FramesFollowTheGamesOwnRateUnlessPinned) {
    RunConfig idle = shortRun(Policy::Idle, 120);
    const std::int64_t dimmed = playRun(idle).frames;
    EXPECT_NEAR(static_cast<double>(dimmed), 30.0 * 60 + 90.0 * 30, 2.0);
    idle.fps = 60;
    // A frame is a whole number of clock ticks, a hair under 1/60 s: one more may fit.
    EXPECT_NEAR(static_cast<double>(playRun(idle).frames), 120.0 * 60, 1.0);
    // Early on the greedy player buys every few seconds, so its screen stays bright longer.
    const RunResult greedy = playRun(shortRun(Policy::Greedy, 120));
    EXPECT_GT(greedy.frames, dimmed + 30 * 30);
}

TEST(SimRun, OneSeedPlaysTheSameRunTwice) {
    RunConfig c = shortRun(Policy::Greedy, 600);
    c.tapsPerSecond = 3;
    c.sampleSeconds = 10;
    const RunResult a = playRun(c);
    const RunResult b = playRun(c);
    EXPECT_EQ(a.csv, b.csv);
    EXPECT_EQ(a.milestones, b.milestones);
    EXPECT_GT(a.csv.size(), 60u * 20u); // a row every ten seconds
}

// The first treasure's price in a copy of the plain English property table.
std::string propertyWithFirstPrice(const std::string& price) {
    std::ifstream in(std::string(HS_TEST_SOURCE_DIR) + "/assets/scripts/eng/property.txt");
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    const std::string row = "0 \"Copper Goblet\" ";
    const std::size_t at = s.find(row);
    if (at == std::string::npos)
        return s;
    const std::size_t start = at + row.size();
    return s.replace(start, s.find(' ', start) - start, price);
}

TEST(SimRun, AScriptsFolderReplacesTheShippedTables) {
    test::ScratchDir scripts("hs_sim_scripts");
    std::filesystem::create_directories(scripts.path() / "eng");
    RunConfig c = shortRun(Policy::Greedy, 600);
    const RunResult shipped = playRun(c);

    // The same table as shipped: the same run.
    std::ofstream(scripts.path() / "eng" / "property.txt") << propertyWithFirstPrice("10000");
    c.scriptsOverlay = scripts.path();
    EXPECT_EQ(playRun(c).csv, shipped.csv);

    // A treasure ten times cheaper is bought sooner.
    std::ofstream(scripts.path() / "eng" / "property.txt") << propertyWithFirstPrice("1000");
    const RunResult modded = playRun(c);
    auto firstTreasure = [](const RunResult& r) {
        for (const auto& [name, at] : r.milestones)
            if (name == "treasure 1")
                return at;
        return 1e9;
    };
    EXPECT_LT(firstTreasure(modded), firstTreasure(shipped));
}

bool haveGnuplot() {
    try {
        runProgram({"gnuplot", "--version"});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(SimReport, ACompareReportHasEveryChartOncePerSet) {
    if (!haveGnuplot())
        GTEST_SKIP() << "gnuplot is not installed (tools/debian-packages.txt lists gnuplot-nox)";
    test::ScratchDir out("hs_sim_report");
    const std::vector<std::uint64_t> seeds{3, 4};
    for (const char* set : {"base", "compare"})
        for (std::uint64_t seed : seeds) {
            RunConfig c = shortRun(Policy::Greedy, 300);
            c.seed = seed;
            writeRunFiles(out.path() / set, seed, playRun(c));
        }
    writeReport(out.path(), {{out.path() / "base", "base", {}}, {out.path() / "compare", "modded", {}}},
                seeds, "test");
    std::ifstream in(out.path() / "report.html");
    std::stringstream html;
    html << in.rdbuf();
    EXPECT_EQ(count(html.str(), "<svg"), 2 * chartNames().size());
    EXPECT_EQ(count(html.str(), "<figure class=\"chart\">"), 2 * chartNames().size());
    EXPECT_EQ(html.str().find("<?xml"), std::string::npos);
    for (const std::string& chart : chartNames())
        EXPECT_NE(html.str().find("<h2>" + chart + "</h2>"), std::string::npos) << chart;
    // The milestone table over both seeds of a set.
    std::ifstream table(out.path() / "base" / "milestones.csv");
    std::string header, first;
    std::getline(table, header);
    std::getline(table, first);
    EXPECT_EQ(header, "milestone,reached,runs,min_s,median_s,max_s");
    EXPECT_NE(first.find(",2,2,"), std::string::npos) << first;
}

// Two players in one set: each chart draws both, the timeline and the table name both, and
// each player's folder gets its own milestone table.
TEST(SimReport, TwoPlayersShareEveryChartAndTheTable) {
    if (!haveGnuplot())
        GTEST_SKIP() << "gnuplot is not installed (tools/debian-packages.txt lists gnuplot-nox)";
    test::ScratchDir out("hs_sim_players");
    const std::vector<std::uint64_t> seeds{3};
    ChartSet set{out.path() / "base", "base", {}};
    for (Policy p : {Policy::Greedy, Policy::Casual}) {
        set.players.push_back({policyName(p), set.dir / policyName(p)});
        writeRunFiles(set.players.back().dir, 3, playRun(shortRun(p, 600)));
    }
    writeReport(out.path(), {set}, seeds, "two players");
    std::ifstream in(out.path() / "report.html");
    std::stringstream html;
    html << in.rdbuf();
    const std::string h = html.str();
    EXPECT_EQ(count(h, "<svg"), chartNames().size());
    // gnuplot names each titled line in the SVG; every chart has one line group a player.
    EXPECT_EQ(count(h, "<title>greedy</title>"), chartNames().size());
    EXPECT_EQ(count(h, "<title>casual</title>"), chartNames().size());
    EXPECT_NE(
        h.find(
            "<th colspan=\"4\" class=\"player\">greedy</th><th colspan=\"4\" class=\"player\">casual</th>"),
        std::string::npos);
    for (const char* p : {"greedy", "casual"})
        EXPECT_TRUE(std::filesystem::exists(set.dir / p / "milestones.csv")) << p;
}

TEST(SimReport, MilestonesOverSeedsAndABrokenTable) {
    test::ScratchDir dir("hs_sim_ms");
    auto put = [&](std::uint64_t seed, const std::string& text) {
        std::ofstream(dir.path() / ("seed-" + std::to_string(seed) + "-milestones.csv")) << text;
    };
    put(1, "milestone,time_s\ncart 1,10\nday 100,500\n");
    put(2, "milestone,time_s\ncart 1,30\n");
    put(3, "milestone,time_s\ncart 1,20\nday 100,100\n");
    const auto stats = summarizeMilestones(dir.path(), {1, 2, 3});
    ASSERT_EQ(stats.size(), 2u);
    EXPECT_EQ(stats[0].name, "cart 1");
    EXPECT_EQ(stats[0].reached, 3);
    EXPECT_EQ(stats[0].min, 10);
    EXPECT_EQ(stats[0].median, 20);
    EXPECT_EQ(stats[0].max, 30);
    EXPECT_EQ(stats[1].name, "day 100");
    EXPECT_EQ(stats[1].median, 300); // two runs: the middle of both
    EXPECT_EQ(stats[1].reached, 2);

    put(2, "milestone,time_s\ncart 1,soon\n");
    try {
        summarizeMilestones(dir.path(), {1, 2});
        ADD_FAILURE() << "a broken table was read";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("seed-2-milestones.csv:2"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace hs::sim
