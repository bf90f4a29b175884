/*
 * Tests the checker of the plain script files and the wording of its report. The fixture builds a
 * complete clean set in memory, and check() hands checkAllScripts a reader that looks files up
 * there. A failure case swaps or removes one file, then the test looks for the expected line in
 * the report and makes sure that no other file is blamed. The set is rebuilt for each test, so
 * cases cannot affect one another.
 */
#include "data/script_check.hpp"
#include "platform/utf.hpp"
#include "script_fixture.hpp"

#include <gtest/gtest.h>
#include <map>

namespace hs {
namespace {

TEST(ScriptCheck, RequiredTextIdsFollowTheIdList) {
    auto ids = requiredTextIds();
    // The ids run from 1 to 109 with 11 left out: 20, 60, 61, 68, 73, 74 and 80 to 84, which gives
    // 98.
    EXPECT_EQ(ids.size(), 98u);
    EXPECT_EQ(ids.front(), 1);
    EXPECT_EQ(ids.back(), 109);
    for (int absent : {20, 60, 61, 68, 73, 74, 80, 84, 110})
        EXPECT_EQ(std::count(ids.begin(), ids.end(), absent), 0) << absent;
}

// The plain files of a clean set, keyed by "table/lang"; a case replaces one of them.
class ScriptCheckTest : public ::testing::Test {
protected:
    ScriptCheckTest() {
        for (std::string_view table : scriptTableNames())
            for (int lang = KOREAN; lang < MAX_LANGUAGES; ++lang)
                files[key(table, lang)] = test::plainScript(table, lang);
    }
    static std::string key(std::string_view table, int lang) {
        return std::string(table) + "/" + test::kLangTag[lang];
    }
    ScriptCheckReport check() {
        return checkAllScripts([this](std::string_view table, int lang, std::string& file) {
            // The name is set before the lookup because the error thrown below carries none, and
            // the report still has to print "weapon/twn.txt: cannot read: no such file".
            file = key(table, lang) + ".txt";
            auto it = files.find(key(table, lang));
            if (it == files.end())
                throw std::runtime_error("no such file");
            return platform::utf8ToUtf16(it->second);
        });
    }
    std::map<std::string, std::string> files;
};

TEST_F(ScriptCheckTest, ACleanSetPasses) {
    ScriptCheckReport report = check();
    EXPECT_TRUE(report.ok()) << report.format();
    // Eight tables in four languages.
    ASSERT_EQ(report.files.size(), 32u);
    EXPECT_EQ(report.files[0].file, "weapon/kor.txt");
    EXPECT_EQ(report.files[0].records, 85);
    std::string text = report.format();
    EXPECT_NE(text.find("weapon/kor.txt: 85 records\n"), std::string::npos) << text;
    EXPECT_NE(text.find("text/twn.txt: 98 texts\n"), std::string::npos) << text;
    EXPECT_NE(text.find("all 32 files clean"), std::string::npos) << text;
}

// Big prices are fine as long as the double buffer keeps them exactly.
TEST_F(ScriptCheckTest, BigPricesThatADoubleHoldsExactlyAreClean) {
    std::string& property = files["property/kor"];
    // Fields 0 to 3 of record 0 as plainTable writes them, right after the comment line. The
    // assertion makes sure the text is there, since replace would otherwise get npos as its
    // position.
    const std::string first = "0 \"kor 0.1\" 2 3 ";
    ASSERT_EQ(property.find(first), property.find('\n') + 1) << property;
    // 1e17 has 17 factors of two and the other price is 2^53, so neither loses a digit in a
    // double. The trailing .0 is accepted because the value is still whole.
    property.replace(property.find(first), first.size(),
                     "0 \"kor 0.1\" 100000000000000000 9007199254740992.0 ");
    ScriptCheckReport report = check();
    EXPECT_TRUE(report.ok()) << report.format();
}

struct CheckCase {
    const char* name;
    const char* file;     // key of the file to replace, or erase when text is null
    const char* text;     // nullptr: the file is absent
    const char* expected; // a line of the formatted report
};

// Records and lines in the messages count from 1, so index 2 in ShortTable is record 3. The price
// 9007199254740993 is 2^53 + 1, halfway between two doubles, and goes down to 2^53. MissingTextIds
// holds just ids 1 and 2, and the list it expects skips the ids that are not required, such as 20
// and 80 to 84.
const CheckCase kCheckCases[] = {
    {"ShortTable", "pet/eng", "0 \"a\" \"b\" 1 2\n1 \"a\" \"b\" 1 2\n2 \"c\"",
     "pet/eng.txt:3: ran out of tokens at record 3 field m_strDesc (5 records expected)"},
    {"StringWhereANumberBelongs", "pet/kor",
     "0 \"a\" \"b\" 1 2 1 \"a\" \"b\"\n\"ten\" 2 2 \"a\" \"b\" 1 2 3 \"a\" \"b\" 1 2 4 \"a\" \"b\" 1 2",
     "pet/kor.txt:2: record 2 field m_iCostStone expects a NUMBER, found STRING \"ten\""},
    {"NumberWhereAStringBelongs", "speech/jpn", "1 2",
     "speech/jpn.txt:1: record 1 field m_strSpeech expects a STRING, found NUMBER 2"},
    {"BraceInATable", "skill/twn", "0 { ",
     "skill/twn.txt:1: record 1 field m_strName expects a STRING, found LEFT_BRACE"},
    {"BadNumber", "rank/eng", "1 \"a\"\n1-2 ",
     "rank/eng.txt:2: bad number \"1-2\" at line 2; the game stops loading this language here and loads none "
     "after it"},
    {"FractionInAnIntField", "transport/kor", "1.5 \"a\" \"b\"",
     "transport/kor.txt:1: record 1 field m_iIndex: 1.5 is not a whole number"},
    {"NegativePrice", "property/kor", "0 \"a\" -5 1 \"d\"",
     "property/kor.txt:1: record 1 field m_lCost: -5 is negative"},
    {"PriceNotExactInADouble", "property/eng", "0 \"a\" 1 9007199254740993 \"d\"",
     "property/eng.txt:1: record 1 field m_lAddedPricePerSecond: 9007199254740993 is not exact in a double; "
     "the game reads the nearest one, 9007199254740992"},
    {"ExtraTokens", "transport/eng",
     "0 \"a\" \"b\" 1 \"a\" \"b\" 2 \"a\" \"b\" 3 \"a\" \"b\" 4 \"a\" \"b\" 5 \"a\" \"b\" 6 \"a\" \"b\" 7 "
     "\"a\" \"b\" 8 \"a\" \"b\"\n9 \"a\" \"b\"",
     "transport/eng.txt:2: tokens after the last record (9) are never read, starting with NUMBER 9"},
    {"MissingTextIds", "text/jpn", "1 \"a\"\n2 \"b\"",
     "text/jpn.txt: missing text ids 3-19, 21-59, 62-67, 69-72, 75-79, 85-109"},
    {"DuplicateTextId", "text/kor", "1 \"a\"\n\n1 \"b\"",
     "text/kor.txt:3: duplicate text id 1 (first at line 1); the game stops loading this language here and "
     "loads none after it"},
    {"TextIdWithoutText", "text/eng", "1 \"a\" 2", "text/eng.txt:1: text id 2 has no text"},
    {"CommandAsTextId", "text/twn", "1 \"a\"\nid2 \"b\"",
     "text/twn.txt:2: text id expects a NUMBER, found COMMAND id2"},
    {"AbsentFile", "weapon/twn", nullptr, "weapon/twn.txt: cannot read: no such file"},
};

class ScriptCheckCaseTest : public ScriptCheckTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(ScriptCheckCaseTest, ReportsTheProblemWithFileAndLine) {
    const CheckCase& c = GetParam();
    if (c.text)
        files[c.file] = c.text;
    else
        files.erase(c.file);
    ScriptCheckReport report = check();
    EXPECT_FALSE(report.ok());
    std::string text = report.format();
    // A substring match: the broken file may have further issues as long as this line is in the
    // report.
    EXPECT_NE(text.find(c.expected), std::string::npos) << text;
    // Nothing else in the set is blamed.
    std::size_t badFiles = 0;
    // An absent file counts through read being false, a faulty one through its issues.
    for (const auto& f : report.files)
        badFiles += (!f.read || !f.issues.empty()) ? 1 : 0;
    EXPECT_EQ(badFiles, 1u) << text;
}

// These become part of the test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, ScriptCheckCaseTest, ::testing::ValuesIn(kCheckCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace hs
