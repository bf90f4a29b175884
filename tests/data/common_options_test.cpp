/*
 * Checks how the options shared by the programs are read from a command line, what the error texts
 * say and how the help text is laid out. The tests feed whole argument lists through parseAll,
 * which calls parseCommonOption until the list is used up and returns the filled CommonOptions. A
 * bad value surfaces as std::invalid_argument, whose text is compared in full, so rewording a
 * message means changing the table here.
 */
#include "data/common_options.hpp"

#include <gtest/gtest.h>
#include <stdexcept>

namespace hs {
namespace {

// Runs the common parser over a whole command line the way the programs do; anything it
// does not take is an error here.
CommonOptions parseAll(const std::vector<std::string>& args) {
    CommonOptions o;
    // parseCommonOption moves i on past a value it has used; otherwise the value would come round
    // as an option of its own. An unknown option throws a plain logic_error, which the
    // invalid_argument handler further down does not catch.
    for (std::size_t i = 0; i < args.size(); ++i)
        if (!parseCommonOption(args, i, o))
            throw std::logic_error("not a common option: " + args[i]);
    return o;
}

TEST(CommonOptionsTest, TakesTheSharedOptionsAndLeavesTheRest) {
    const CommonOptions o = parseAll({"--data-dir", "/d", "--assets-dir", "/a", "--cloud-dir", "/c", "--seed",
                                      "18446744073709551615", "--language", "jpn", "--online", "--clock",
                                      "2026-12-25T12:00:00Z"});
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_EQ(o.assetsDir, "/a");
    EXPECT_EQ(o.cloudDir, "/c");
    // The largest unsigned 64-bit value, which a signed parse could not hold.
    EXPECT_EQ(o.seed, 18446744073709551615u);
    EXPECT_TRUE(o.seedGiven);
    EXPECT_EQ(o.language, 2);
    EXPECT_TRUE(o.online);
    EXPECT_FALSE(o.offline);
    // 2026-12-25T12:00:00Z in ticks from 0001-01-01.
    EXPECT_EQ(o.clockTicks, 639'337'968'000'000'000);
    EXPECT_FALSE(parseAll({}).seedGiven);
    EXPECT_FALSE(parseAll({}).clockTicks);
    EXPECT_TRUE(parseAll({"--offline"}).offline);

    const std::vector<std::string> other{"--fullscreen", "x"};
    std::size_t i = 0;
    CommonOptions untouched;
    // A refused option must leave the index where it was, so the caller can try it against its own
    // options.
    EXPECT_FALSE(parseCommonOption(other, i, untouched));
    EXPECT_EQ(i, 0u);
}

TEST(CommonOptionsTest, BadValuesNameTheOption) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--data-dir", ""}, "--data-dir: the folder name is empty"},
        {{"--assets-dir", ""}, "--assets-dir: the folder name is empty"},
        {{"--cloud-dir", ""}, "--cloud-dir: the folder name is empty"},
        {{"--seed", "-1"}, "--seed: '-1' is not a whole number from 0 to 2^64-1"},
        {{"--seed", "18446744073709551616"},
         "--seed: '18446744073709551616' is not a whole number from 0 to 2^64-1"},
        {{"--seed", "12x"}, "--seed: '12x' is not a whole number from 0 to 2^64-1"},
        {{"--language", "klingon"}, "--language: 'klingon' is not a language (0-3, kor, eng, jpn or twn)"},
        {{"--offline", "--online"}, "--offline and --online: give one of them"},
        {{"--clock"}, "--clock needs a value"},
        {{"--clock", "tomorrow"},
         "--clock: 'tomorrow' is not a UTC time like 2026-12-25T12:00:00Z: expected 4 digits of the year at "
         "character 1"},
    };
    for (const auto& c : cases) {
        try {
            parseAll(c.args);
            // Reached only when the bad value was accepted.
            ADD_FAILURE() << c.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(CommonOptionsTest, UsageLinesUpAtTheColumn) {
    const std::string usage = commonOptionsUsage(21);
    EXPECT_EQ(usage.substr(0, usage.find('\n')),
              "  --data-dir DIR     user data folder (default $XDG_DATA_HOME/hoardspire)");
    std::size_t start = 0;
    for (std::size_t end; (end = usage.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = usage.substr(start, end - start);
        // Index 21 is read below, so a shorter line has to stop the test first. Columns count from
        // zero: 20 must still be a space and the description starts at 21.
        ASSERT_GT(line.size(), 21u) << line;
        EXPECT_EQ(line[20], ' ') << line;
        EXPECT_NE(line[21], ' ') << line;
    }
}

} // namespace
} // namespace hs
