/*
 * Checks the settings parser, the script key check, the asset name filter and the log's sink and
 * level handling. Bad settings are reported by SettingsError, and the tests look at its text
 * because it has to lead a user to the faulty line. Only the log test touches state that outlives
 * it, so it puts the sink and level back.
 */
#include "platform/log.hpp"
#include "platform/settings.hpp"
#include "platform/text_assets.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <vector>

namespace hs::platform {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The byte order mark and the CR of a CRLF ending are dropped, and spaces around key and value are
// trimmed. Only the first '=' splits a line, which is why the URL keeps its own "b=c". A key with
// nothing after '=' exists with an empty value, while an absent key gives nullopt.
TEST(Settings, ParsesKeyValueLinesSkippingCommentsAndBlanks) {
    const Settings s = Settings::parse("\xEF\xBB\xBF# comment\r\n"
                                       "\n"
                                       "script.key = abc\r\n"
                                       "  url=https://example.org/a?b=c  \n"
                                       "   # indented comment\n"
                                       "empty =\n"
                                       "last = no newline",
                                       "settings.ini");
    EXPECT_EQ(s.get("script.key"), "abc");
    EXPECT_EQ(s.get("url"), "https://example.org/a?b=c");
    EXPECT_EQ(s.get("empty"), "");
    EXPECT_EQ(s.require("last"), "no newline");
    EXPECT_EQ(s.get("missing"), std::nullopt);
    EXPECT_EQ(s.all().size(), 4u);
}

// Line numbers count comments and blank lines, so they match what an editor shows. Keys are
// compared after trimming, so " a" repeats "a".
TEST(Settings, BadLinesNameTheSourceAndLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"a = 1\nno equals here\n", "game.ini:2: expected \"key = value\""},
        {"# c\n\n = value\n", "game.ini:3: empty key"},
        {"a = 1\nb = 2\n a = 3\n", "game.ini:3: key 'a' given twice (first on line 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Settings::parse(c.text, "game.ini");
            ADD_FAILURE() << "no error";
        } catch (const SettingsError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
    try {
        // The text parses; it is require that throws. A missing key belongs to no line, so the
        // message names only the source.
        Settings::parse("a = 1", "game.ini").require("store.key.1");
        ADD_FAILURE() << "no error";
    } catch (const SettingsError& e) {
        EXPECT_THAT(e.what(), HasSubstr("game.ini: missing key 'store.key.1'"));
    }
}

// Length is counted in bytes and positions start at 1. The last row has the right 32 bytes because
// its first letter takes two, so it gets past the length check and fails on character 1.
TEST(Settings, ScriptKeyMustBe32AsciiLettersOrDigitsAndIsNeverEchoed) {
    const std::string good = "Am0HDVPTDDeMW3bqQxRsOnildfjvHU1r";
    EXPECT_EQ(validateScriptKey(good), good);
    const struct {
        std::string key;
        const char* message;
    } cases[] = {
        {good.substr(1), "got 31 characters"},
        {good + "x", "got 33 characters"},
        {"", "got 0 characters"},
        {"Am0HDVPTDDeMW3bq-xRsOnildfjvHU1r", "character 17 is not"},
        {"\xC3\xA9m0HDVPTDDeMW3bqQxRsOnildfjvHU1", "character 1 is not"}, // 32 bytes, not ASCII
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        try {
            validateScriptKey(c.key);
            ADD_FAILURE() << "no error";
        } catch (const SettingsError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
            // The empty key must be skipped, since substr(2, 10) throws on it.
            if (c.key.size() > 4) {
                EXPECT_THAT(e.what(), Not(HasSubstr(c.key.substr(2, 10))));
            }
        }
    }
}

TEST(AssetNames, OnlyPlainRelativePathsAreSafe) {
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"script/weapon", true},
        {"script/eng/weapon", true},
        {"settings.ini", true},
        {"art/hero_1-a.svg", true},
        {"", false},
        {"/etc/passwd", false},
        {"../settings.ini", false},
        {"script/../../x", false},
        {"script/./weapon", false},
        {"script//weapon", false},
        {"script/", false},
        {"a\\b", false},
        {"name with space", false},
        {"C:x", false},
        {"..", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSafeAssetName(c.name), c.safe) << c.name;
    // The explicit length keeps the NUL inside the name; a plain C string would end at it and test
    // only "a".
    EXPECT_FALSE(isSafeAssetName(std::string_view("a\0b", 3)));
}

class RecordingSink : public LogSink {
public:
    void write(LogLevel level, std::string_view message) override {
        // The message is a view of the caller's text, so it is copied to last until the test reads
        // it.
        lines.push_back(std::string(logLevelName(level)) + ": " + std::string(message));
    }
    std::vector<std::string> lines;
};

// Messages below the minimum level never reach the sink. The sink is a local object, so the
// earlier one must be back in place before the test returns, or the log would keep a pointer to a
// destroyed object.
TEST(Log, SinkIsReplaceableAndLevelsFilter) {
    RecordingSink sink;
    LogSink* before = log::setSink(&sink);
    log::info("one");
    log::debug("hidden at the default level");
    log::setMinLevel(LogLevel::Debug);
    log::debug("two");
    log::setMinLevel(LogLevel::Error);
    log::warning("dropped");
    log::error("three");
    log::setMinLevel(LogLevel::Info);
    // One call restores the old sink and, through its return value, proves that ours was still
    // installed.
    EXPECT_EQ(log::setSink(before), &sink);
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"info: one", "debug: two", "error: three"}));
}

} // namespace
} // namespace hs::platform
