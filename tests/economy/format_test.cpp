// Number, price and height texts in a myriad language and in English.

#include "data/global_text.hpp"
#include "data/script_tool.hpp"
#include "economy/balance_controller.hpp"

#include <gtest/gtest.h>

namespace hs {
namespace {

using BC = BalanceController;

// Unit texts of our own (not the shipped ones) so the expected strings are plain to read.
class NumberText : public ::testing::Test {
protected:
    // Texts 5, 6 and 7 are the units for 10^12, 10^8 and 10^4 in the three myriad languages. Text
    // 8 belongs to the short form, with a decimal place there and without one in English. The
    // braces mark where the digits go.
    NumberText() {
        ScriptTool::ResetForTesting();
        auto& global = GlobalText::Instance();
        global.Reset();
        global.m_TextLocale = std::make_unique<std::array<GlobalText::ScriptLocale, MAX_LANGUAGES>>();
        for (int l : {KOREAN, JAPANESE, TCHINESE}) {
            auto& t = (*global.m_TextLocale)[static_cast<std::size_t>(l)].m_Texts;
            t = {{5, "{0}T"}, {6, "{0}Y"}, {7, "{0}M"}, {8, "{0}.{1}M"}};
        }
        (*global.m_TextLocale)[ENGLISH].m_Texts = {{8, "{0}K"}};
    }
    // The texts and the chosen language are process-wide state, so they are cleared here to keep
    // them out of later tests.
    ~NumberText() override {
        GlobalText::Instance().Reset();
        ScriptTool::ResetForTesting();
    }
};

// Myriad languages split the number into groups of four digits and leave out groups that are zero:
// 100,000,005 is one 10^8 and a rest of 5, hence "1Y5". The 10^12 group is not split further, so
// it can run to 900000. English has commas every three digits and no units.
TEST_F(NumberText, MakeNumberUnit) {
    struct Case {
        int language;
        std::uint64_t n;
        const char* text;
    };
    for (Case c : {Case{KOREAN, 0, "0"},
                   {ENGLISH, 0, "0"},
                   {JAPANESE, 0, "0"},
                   {TCHINESE, 0, "0"},
                   {KOREAN, 1'234'567'890'000, "1T2345Y6789M"},
                   {KOREAN, 100'000'005, "1Y5"},
                   {TCHINESE, 10'000, "1M"},
                   {KOREAN, 9'999, "9999"},
                   {KOREAN, 1'000'000'000'001, "1T1"},
                   {KOREAN, BC::MAX_MONEY, "900000T"},
                   {ENGLISH, 1'234'567, "1,234,567"},
                   {ENGLISH, 999, "999"},
                   {ENGLISH, 1, "1"},
                   {ENGLISH, 1'000, "1,000"},
                   {ENGLISH, 100'000, "100,000"},
                   {ENGLISH, 999'999, "999,999"},
                   {ENGLISH, BC::MAX_MONEY, "900,000,000,000,000,000"},
                   {ENGLISH, UINT64_MAX, "18,446,744,073,709,551,615"}}) {
        ScriptTool::m_iLanguage = c.language;
        EXPECT_EQ(BC::MakeNumberUnit(c.n), c.text) << c.n << " in " << c.language;
    }
}

// Up to 99,999 the digits stand alone, without commas. From 100,000 on, myriad languages count in
// 10^4 with one decimal, kept even when it is 0, and English counts in whole thousands.
TEST_F(NumberText, MakeNumberShort) {
    struct Case {
        int language;
        std::uint64_t n;
        const char* text;
    };
    for (Case c : {Case{KOREAN, 99'999, "99999"},
                   {ENGLISH, 99'999, "99999"},
                   {KOREAN, 123'456, "12.3M"},
                   {ENGLISH, 123'456, "123K"},
                   {KOREAN, 100'000, "10.0M"}}) {
        ScriptTool::m_iLanguage = c.language;
        EXPECT_EQ(BC::MakeNumberShort(c.n), c.text) << c.n << " in " << c.language;
    }
}

TEST_F(NumberText, AMissingUnitTextFallsBackToTheBareNumber) {
    ScriptTool::m_iLanguage = KOREAN;
    (*GlobalText::Instance().m_TextLocale)[KOREAN].m_Texts.erase(6);
    // The group's digit stays and only its unit is lost, so the 1 and the rest of 5 run together.
    EXPECT_EQ(BC::MakeNumberUnit(100'000'005), "15");
}

// Up to 100 the length stays in centimetres, as do negative values; metres start at 101 and
// kilometres at 100,001. Decimals shrink as the number grows: 1.01m, 10.0m, 100m. Kilometres keep
// one decimal up to 1000.
TEST_F(NumberText, MakeMeterUnit) {
    struct Case {
        int cm;
        const char* text;
    };
    for (Case c : {Case{0, "0cm"},
                   {1, "1cm"},
                   {100, "100cm"},
                   {101, "1.01m"},
                   {1001, "10.0m"},
                   {10'001, "100m"},
                   {100'001, "1.00km"},
                   {1'000'001, "10.0km"},
                   {100'000'001, "1000km"},
                   {1'055'981'695, "10560km"},
                   // Halves round away from zero: 100.5 m, 10.25 m.
                   {10'050, "101m"},
                   {1025, "10.3m"},
                   // The length becomes a float before the division: 20 004 999 is held as
                   // 20 005 000 (200.05 km) and 100 049 999 as 100 050 000 (1000.5 km).
                   {20'004'999, "200.1km"},
                   {100'049'999, "1001km"},
                   {-5, "-5cm"}}) {
        EXPECT_EQ(BC::MakeMeterUnit(c.cm), c.text) << c.cm;
    }
}

} // namespace
} // namespace hs
