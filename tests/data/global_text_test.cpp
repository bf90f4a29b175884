/*
 * Checks how the numbered texts of the four languages are loaded and looked up. Setup decrypts and
 * parses one file per language in a fixed order, and the static Get and Text answer for the
 * language currently chosen in ScriptTool. A failure ends the loading there: languages before it
 * stay whole, those after it stay empty. The fixture fills an in-memory store with complete files,
 * and some tests overwrite one before calling Setup.
 */
#include "data/global_text.hpp"
#include "script_fixture.hpp"

#include <gtest/gtest.h>

namespace hs {
namespace {

using test::encrypted;
using test::LogRecorder;

class GlobalTextTest : public test::ScriptTest {
protected:
    void SetUp() override {
        // The base SetUp has to come first: it sets the key that encrypted() uses for the files
        // below.
        test::ScriptTest::SetUp();
        for (int lang = KOREAN; lang < MAX_LANGUAGES; ++lang)
            assets.put(scriptResourceName("text", lang), encrypted(test::plainTexts(lang)));
    }
    platform::MemoryTextAssets assets;
};

TEST_F(GlobalTextTest, TheInstanceAnswersInTheCurrentLanguage) {
    GlobalText& texts = GlobalText::Instance();
    EXPECT_EQ(&texts, &GlobalText::Instance());
    // The base TearDown resets the shared instance, so texts from an earlier test of this fixture
    // cannot show up here.
    EXPECT_TRUE(GlobalText::Text().empty());
    texts.Setup(assets);

    ScriptTool::ChanegLanguage(JAPANESE);
    EXPECT_EQ(GlobalText::Text().size(), requiredTextIds().size());
    EXPECT_EQ(GlobalText::Get(109), "jpn 109");
    ScriptTool::ChanegLanguage(KOREAN);
    EXPECT_EQ(GlobalText::Text().at(1), "kor 1");
}

TEST_F(GlobalTextTest, AMissingIdIsALookupErrorNamingIdAndLanguage) {
    GlobalText::Instance().Setup(assets);
    ScriptTool::ChanegLanguage(ENGLISH);
    try {
        // Id 20 is one the required list leaves out, so the complete test files lack it.
        GlobalText::Get(20);
        ADD_FAILURE();
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("20"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("ENGLISH"), std::string::npos) << e.what();
    }
}

TEST_F(GlobalTextTest, EntriesAreNumberStringPairsWithLineBreaks) {
    // Ids out of order with gaps; "\n" in a text is a line break, any other backslash
    // stays; the last id has no text and takes the last text read.
    assets.put(
        "script/eng/text",
        encrypted("5 \"first\\nsecond\"\n// note\n3 \"tab\\t and \\\\ and \\N\" 1000 \"x\\n\\n\"\n42"));
    GlobalText texts;
    texts.Setup(assets);
    const auto& english = texts.Texts(ENGLISH);
    EXPECT_EQ(english.size(), 4u);
    EXPECT_EQ(english.at(5), "first\nsecond");
    EXPECT_EQ(english.at(3), "tab\\t and \\\\ and \\N");
    EXPECT_EQ(english.at(1000), "x\n\n");
    EXPECT_EQ(english.at(42), "x\n\n");
    EXPECT_EQ(texts.Texts(TCHINESE).at(1), "twn 1") << "later languages still load";
}

TEST_F(GlobalTextTest, ADuplicateIdStopsThatLanguageAndTheOnesAfterIt) {
    assets.put("script/eng/text", encrypted("1 \"a\"\n2 \"b\"\n1 \"c\"\n3 \"d\"\n"));
    LogRecorder log;
    GlobalText texts;
    texts.Setup(assets);

    EXPECT_EQ(texts.Texts(KOREAN).size(), requiredTextIds().size());
    const auto& english = texts.Texts(ENGLISH);
    EXPECT_EQ(english.size(), 2u);
    EXPECT_EQ(english.at(1), "a") << "the first occurrence stays";
    EXPECT_EQ(english.count(3), 0u);
    EXPECT_TRUE(texts.Texts(JAPANESE).empty());
    EXPECT_TRUE(texts.Texts(TCHINESE).empty());

    auto errors = log.at(platform::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("script/eng/text: duplicate text id 1 at line 3"), std::string::npos)
        << errors[0];
}

TEST_F(GlobalTextTest, UndecryptableTextFailsLikeATable) {
    assets.put("script/text", "@@@@");
    LogRecorder log;
    GlobalText texts;
    texts.Setup(assets);
    // The path without a language folder is the Korean file, the first one read, so its failure
    // leaves the other languages empty too, with one error logged rather than four.
    EXPECT_TRUE(texts.Texts(KOREAN).empty());
    EXPECT_TRUE(texts.Texts(ENGLISH).empty());
    ASSERT_EQ(log.at(platform::LogLevel::Error).size(), 1u);
    EXPECT_NE(log.at(platform::LogLevel::Error)[0].find("script/text"), std::string::npos);
}

} // namespace
} // namespace hs
