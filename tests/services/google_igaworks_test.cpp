// The analytics wrapper: its lines, the file it keeps in the data folder, the rotation and
// the setting that turns it off.

#include "engine/scene.hpp"
#include "faces/scene_names.hpp"
#include "platform/log.hpp"
#include "platform/utc_time.hpp"
#include "services/ads_controller.hpp"
#include "services/google_igaworks.hpp"
#include "support/scratch_dir.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hs::test {
namespace {

// Reads in binary so that a carriage return would stay visible in the line. A missing file gives
// an empty list rather than an error.
std::vector<std::string> readLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(AnalyticsLine, EscapesWhatJsonCannotHoldAndKeepsUtf8) {
    struct Case {
        // A std::string rather than a char pointer, because one case holds a zero byte that would
        // otherwise end the text.
        std::string in;
        std::string out;
    };
    // Quotes, backslashes and control characters are escaped, and valid UTF-8 passes through.
    // Bytes that are not valid UTF-8 become one replacement character each, so the sequence cut
    // after two bytes gives two.
    for (const Case& c : {
             Case{"buy_treasure_3", "buy_treasure_3"},
             Case{"say \"hi\"", "say \\\"hi\\\""},
             Case{"a\\b", "a\\\\b"},
             Case{"line\nnext\r\t", "line\\nnext\\r\\t"},
             Case{std::string("nul\0x", 5), "nul\\u0000x"},
             Case{"\x01\x1f\x7f", "\\u0001\\u001f\\u007f"},
             Case{"\xED\x95\x9C caf\xC3\xA9", "\xED\x95\x9C caf\xC3\xA9"},
             Case{"bad \xFF byte", "bad \xEF\xBF\xBD byte"},
             Case{"cut \xE2\x82", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
         })
        EXPECT_EQ(jsonEscape(c.in), c.out) << c.out;
    const std::int64_t ticks = platform::parseUtcTime("2026-12-25T12:00:00Z");
    EXPECT_EQ(analyticsLine(ticks, "activity", "menu_\"x\""),
              R"({"time":"2026-12-25T12:00:00Z","kind":"activity","name":"menu_\"x\""})");
}

TEST(AnalyticsFile, RotatesBeforeALineWouldPassTheLimitAndLosesNoLine) {
    ScratchDir dir("hs_analytics");
    const std::string line(99, 'x'); // 100 bytes with its newline
    const std::uintmax_t limit = AnalyticsFile::kRotateBytes;
    // As many whole lines as the limit holds, plus 25 that must land in the new file after a
    // single rotation.
    const int lines = static_cast<int>(limit / 100) + 25;
    {
        AnalyticsFile file(dir / "analytics.jsonl");
        for (int i = 0; i < lines; ++i)
            file.append(line);
        file.flush();
    }
    const auto older = dir / "analytics.jsonl.1";
    ASSERT_TRUE(std::filesystem::exists(older));
    EXPECT_LE(std::filesystem::file_size(older), limit);
    // Less than one line of room was left, so the rotation did not come too early.
    EXPECT_GT(std::filesystem::file_size(older), limit - 100);
    EXPECT_EQ(readLines(older).size() + readLines(dir / "analytics.jsonl").size(),
              static_cast<std::size_t>(lines));
    EXPECT_EQ(std::filesystem::file_size(dir / "analytics.jsonl"), 25u * 100u);

    // A second rotation replaces the older file; an existing file's size counts from the start.
    {
        // The file already holds 2500 bytes, over this limit of 1000, so the first append rotates
        // it. Had the size been counted from zero, the line would have been added to the old
        // content.
        AnalyticsFile file(dir / "analytics.jsonl", 1000);
        file.append(line);
        file.flush();
    }
    EXPECT_EQ(readLines(dir / "analytics.jsonl"), std::vector<std::string>{line});
    EXPECT_EQ(std::filesystem::file_size(older), 25u * 100u);
}

TEST(AnalyticsFile, AFolderThatCannotBeWrittenDropsTheLinesWithoutFailing) {
    ScratchDir dir("hs_analytics");
    // The parent folder does not exist, and the file class must not create it; append and flush
    // simply lose the line.
    AnalyticsFile file(dir / "missing" / "analytics.jsonl");
    platform::log::setMinLevel(platform::LogLevel::Error);
    file.append("{}");
    file.flush();
    platform::log::setMinLevel(platform::LogLevel::Info);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

class AnalyticsRig {
public:
    // No value leaves the setting absent, which is a different case from "false". An empty dataDir
    // gives the wrapper no place for a file.
    AnalyticsRig(std::optional<std::string> enabled, std::string dataDir) {
        services.clock.set(platform::parseUtcTime("2026-12-25T12:00:00Z"));
        if (enabled)
            services.settings.set("analytics.enabled", *enabled);
        // The folder is set on this local Services object, which must happen before the scene is
        // built from it.
        engine::Services s = services.services();
        s.dataDir = std::move(dataDir);
        scene = std::make_unique<engine::Scene>(s, 1, "analytics-test");
        AddAnalytics(*scene);
        scene->runSetUp();
        analytics = &scene->require<GoogleIGAWorks>(names::kAnalytics);
    }
    engine::HeadlessServices services;
    std::unique_ptr<engine::Scene> scene;
    GoogleIGAWorks* analytics = nullptr;
};

// The first two lines come from set up alone, before the test calls anything. An absent setting
// counts as on, while a value other than "true", such as "yes", turns the wrapper off.
TEST(GoogleIGAWorks, WritesSessionsAndBothEventKindsUnlessTurnedOff) {
    struct Case {
        std::optional<std::string> setting;
        bool writes;
    };
    const std::vector<std::string> expected = {
        R"({"time":"2026-12-25T12:00:00Z","kind":"app_start","name":""})",
        R"({"time":"2026-12-25T12:00:00Z","kind":"session_start","name":""})",
        R"({"time":"2026-12-25T12:00:00Z","kind":"first_time","name":"open_menu"})",
        R"({"time":"2026-12-25T12:00:05Z","kind":"activity","name":"menu_gallery"})",
        R"({"time":"2026-12-25T12:00:05Z","kind":"session_end","name":""})",
    };
    platform::log::setMinLevel(platform::LogLevel::Error);
    for (const Case& c :
         {Case{std::nullopt, true}, Case{"true", true}, Case{"false", false}, Case{"yes", false}}) {
        SCOPED_TRACE(c.setting.value_or("(none)"));
        ScratchDir dir("hs_analytics");
        {
            // The rig lives in an inner block, so it is gone before the file is read.
            AnalyticsRig rig(c.setting, dir.path().string());
            rig.analytics->AddFirstTimeActivityLog("open_menu");
            rig.services.clock.advanceSeconds(5);
            rig.analytics->AddActivityLog("menu_gallery");
            rig.analytics->EndSession();
            rig.analytics->Flush();
            // Two events are written but one is counted: the first-time event does not add to the
            // activity count.
            EXPECT_EQ(rig.analytics->m_iActivityEvents, c.writes ? 1 : 0);
            EXPECT_EQ(rig.analytics->m_iSessions, c.writes ? 1 : 0);
        }
        if (c.writes)
            EXPECT_EQ(readLines(dir / GoogleIGAWorks::kFileName), expected);
        else
            EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    }
    platform::log::setMinLevel(platform::LogLevel::Info);
}

TEST(GoogleIGAWorks, WithoutADataFolderKeepsTheLinesInMemoryAndEndsTheSessionOnce) {
    AnalyticsRig rig(std::nullopt, "");
    rig.analytics->AddActivityLog("game_reset");
    rig.analytics->EndSession();
    // The second call finds no open session and adds no line. Coming back from a pause then opens
    // a new one, so the five lines are app start, session start, activity, session end and session
    // start.
    rig.analytics->EndSession();
    rig.analytics->OnApplicationPause(false);
    const auto& lines = rig.analytics->MemoryLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NE(lines[2].find(R"("kind":"activity","name":"game_reset")"), std::string::npos);
    EXPECT_NE(lines[3].find("session_end"), std::string::npos);
    EXPECT_NE(lines[4].find("session_start"), std::string::npos);
    EXPECT_EQ(rig.analytics->m_iSessions, 2);
}

} // namespace
} // namespace hs::test
