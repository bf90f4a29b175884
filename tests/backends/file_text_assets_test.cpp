/*
 * Checks how text assets are read by name below a root folder and how that root is found. The
 * shared fixture gives each test a scratch folder and swaps the log sink for a recording one, so a
 * test can check both the result and what was logged, including that nothing was. The root
 * searches take the program folder, override and environment value as arguments, so they run
 * against small made-up folder trees instead of the real installation.
 */
#include "backends/desktop/file_text_assets.hpp"
#include "platform/log.hpp"
#include "support/recording_log.hpp"
#include "support/scratch_dir.hpp"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <vector>

namespace hs::desktop {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

using test::RecordingSink;

// A scratch folder under the system temp folder, removed afterwards; log lines recorded.
class TempDirTest : public ::testing::Test {
protected:
    // The sink is a member of the fixture, so TearDown has to put the previous one back before the
    // fixture is destroyed; otherwise the log would keep a pointer to a dead object.
    void SetUp() override { m_previousSink = platform::log::setSink(&m_log); }
    void TearDown() override { platform::log::setSink(m_previousSink); }
    void writeFile(const fs::path& relative, std::string_view text) { m_scratch.write(relative, text); }
    // Makes a folder that the search accepts, which takes a settings.ini. The path is returned in
    // canonical form, with symbolic links resolved, because the tests compare it directly with the
    // search's result.
    fs::path makeAssets(const fs::path& relative) {
        writeFile(relative / "settings.ini", "script.key = x\n");
        return fs::canonical(m_dir / relative);
    }

    // Must stay above m_dir, which is initialised from it.
    test::ScratchDir m_scratch{"hs_desktop_test"};
    fs::path m_dir = m_scratch.path();
    RecordingSink m_log;
    platform::LogSink* m_previousSink = nullptr;
};

using FileTextAssetsTest = TempDirTest;

TEST_F(FileTextAssetsTest, LoadsFilesByNameExactly) {
    // Holds UTF-8 bytes and both kinds of line end, to show that the text comes back byte for byte
    // with no newline conversion.
    const std::string weapon = "0 \"\xEB\xAC\xB4\xEA\xB8\xB0\"\r\n1 \"b\"\n";
    writeFile("script/weapon", weapon);
    writeFile("script/eng/weapon", "0 \"club\"");
    writeFile("settings.ini", "a = b\n");
    const FileTextAssets assets(m_dir);
    EXPECT_EQ(assets.load("script/weapon"), weapon);
    EXPECT_EQ(assets.load("script/eng/weapon"), "0 \"club\"");
    EXPECT_EQ(assets.load("settings.ini"), "a = b\n");
    EXPECT_EQ(assets.load("script/missing"), std::nullopt);
    EXPECT_EQ(assets.load("script"), std::nullopt); // a folder is not a text
    EXPECT_EQ(assets.describe("script/weapon"), (m_dir / "script/weapon").string());
    // A missing name is an ordinary answer, so neither it nor the folder leaves a log line.
    EXPECT_TRUE(m_log.lines.empty()) << m_log.all();
}

TEST_F(FileTextAssetsTest, RefusesNamesThatCouldLeaveTheRootAndSaysWhy) {
    // The file really exists beside the root, so a nullopt for it comes from the refusal and not
    // from a missing file.
    writeFile("outside", "secret");
    writeFile("root/settings.ini", "a = b\n");
    const FileTextAssets assets(m_dir / "root");
    // The third name goes down one folder and up two, so it ends outside although it does not
    // start with "..". The empty name is refused as well.
    for (const char* name : {"../outside", "/etc/passwd", "script/../../outside", ""}) {
        SCOPED_TRACE(name);
        m_log.lines.clear();
        EXPECT_EQ(assets.load(name), std::nullopt);
        ASSERT_EQ(m_log.lines.size(), 1u);
        EXPECT_THAT(m_log.lines[0], HasSubstr("refused"));
    }
    m_log.lines.clear();
    EXPECT_EQ(assets.load(std::string_view("a\nb", 3)), std::nullopt);
    EXPECT_THAT(m_log.all(), HasSubstr("a\\x0Ab")); // control bytes are escaped in the log
}

using FindAssetsRootTest = TempDirTest;

// Each expected root is found relative to the program's folder: build/bin leads to build/assets,
// and prefix/bin to prefix/share/hoardspire. All the candidates exist from the start, so each call
// shows which one wins once the stronger ones are left out.
TEST_F(FindAssetsRootTest, SearchesOverrideThenEnvironmentThenBuildTreeThenInstall) {
    const fs::path build = makeAssets("build/assets");
    fs::create_directories(m_dir / "build/bin");
    const fs::path install = makeAssets("prefix/share/hoardspire");
    fs::create_directories(m_dir / "prefix/bin");
    const fs::path custom = makeAssets("custom");
    const fs::path env = makeAssets("env");

    const fs::path buildBin = m_dir / "build/bin";
    const fs::path installBin = m_dir / "prefix/bin";
    EXPECT_EQ(findAssetsRootFrom(buildBin, custom.string(), env.string()), custom);
    EXPECT_EQ(findAssetsRootFrom(buildBin, std::nullopt, env.string()), env);
    EXPECT_EQ(findAssetsRootFrom(buildBin, std::nullopt, std::nullopt), build);
    // An empty environment value counts as unset and, as the last check shows, is not logged.
    EXPECT_EQ(findAssetsRootFrom(buildBin, std::nullopt, ""), build);
    EXPECT_EQ(findAssetsRootFrom(installBin, std::nullopt, std::nullopt), install);
    // The package's layout, and an install folder wins over it when both are there.
    const fs::path games = makeAssets("usr/share/games/hoardspire");
    fs::create_directories(m_dir / "usr/games");
    EXPECT_EQ(findAssetsRootFrom(m_dir / "usr/games", std::nullopt, std::nullopt), games);
    const fs::path plain = makeAssets("usr/share/hoardspire");
    EXPECT_EQ(findAssetsRootFrom(m_dir / "usr/games", std::nullopt, std::nullopt), plain);
    // No candidate lies around this folder, and an empty program folder gives nothing either; both
    // end in nullopt without a log line.
    EXPECT_EQ(findAssetsRootFrom(m_dir, std::nullopt, std::nullopt), std::nullopt);
    EXPECT_EQ(findAssetsRootFrom(fs::path{}, std::nullopt, std::nullopt), std::nullopt);
    EXPECT_TRUE(m_log.lines.empty()) << m_log.all();
}

// A valid build tree is present throughout. A bad override still gives nullopt, so a mistyped
// folder is not silently replaced by another, while a bad environment value is logged and the
// search goes on to the build tree.
TEST_F(FindAssetsRootTest, ABadOverrideIsAnErrorAndABadEnvironmentIsSkipped) {
    const fs::path build = makeAssets("build/assets");
    fs::create_directories(m_dir / "build/bin");
    fs::create_directories(m_dir / "no_settings");
    const fs::path buildBin = m_dir / "build/bin";

    EXPECT_EQ(findAssetsRootFrom(buildBin, (m_dir / "nowhere").string(), std::nullopt), std::nullopt);
    EXPECT_THAT(m_log.all(), HasSubstr("nowhere: no such folder"));
    m_log.lines.clear();
    EXPECT_EQ(findAssetsRootFrom(buildBin, (m_dir / "no_settings").string(), std::nullopt), std::nullopt);
    EXPECT_THAT(m_log.all(), HasSubstr("has no settings.ini"));
    m_log.lines.clear();
    EXPECT_EQ(findAssetsRootFrom(buildBin, std::nullopt, (m_dir / "no_settings").string()), build);
    EXPECT_THAT(m_log.all(), HasSubstr("HS_ASSETS_DIR"));
}

TEST(ExecutableDir, IsTheFolderOfThisTestProgram) {
    // The argument names no real program, yet the right folder is found, so the result does not
    // depend on it here.
    const auto dir = executableDir("ignored");
    ASSERT_TRUE(dir.has_value());
    // Tied to the test program's file name; renaming that target means changing this too.
    EXPECT_TRUE(fs::is_regular_file(*dir / "hs_desktop_tests"));
}

} // namespace
} // namespace hs::desktop
