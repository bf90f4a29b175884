/*
 * Checks how the record tables are loaded from encrypted files, one per language, and how the
 * getters pick a language's copy. Setup goes through the languages in the order KOREAN, ENGLISH,
 * JAPANESE, TCHINESE; at a failure it logs one error and stops. The copies of all four stay in
 * memory, so a language switch only changes which one the getter returns. The last number and
 * string read stay in buffers that fill whatever a short file leaves out, even across languages.
 * The fixture supplies a full set of files, and tests replace single ones.
 */
#include "data/script_tables.hpp"
#include "platform/crypto.hpp"
#include "script_fixture.hpp"

#include <gtest/gtest.h>

namespace hs {
namespace {

using test::encrypted;
using test::LogRecorder;
using test::plainTable;

class ScriptTablesTest : public test::ScriptTest {
protected:
    void SetUp() override {
        // Order matters: the base SetUp sets the key and putAllScripts encrypts with it. The
        // language is then set to Korean, so the getters answer from the files without a language
        // folder.
        test::ScriptTest::SetUp();
        test::putAllScripts(assets);
        ScriptTool::ChanegLanguage(KOREAN);
    }
    platform::MemoryTextAssets assets;
};

TEST_F(ScriptTablesTest, ResourceNamesPickTheLanguageFolder) {
    EXPECT_EQ(scriptResourceName("weapon", KOREAN), "script/weapon");
    EXPECT_EQ(scriptResourceName("weapon", ENGLISH), "script/eng/weapon");
    EXPECT_EQ(scriptResourceName("rank", JAPANESE), "script/jpn/rank");
    EXPECT_EQ(scriptResourceName("text", TCHINESE), "script/twn/text");
    // A language past the last one gives an empty name.
    EXPECT_EQ(scriptResourceName("text", MAX_LANGUAGES), "");
}

// Each record layout, written out by hand so a field in the wrong place shows.
TEST_F(ScriptTablesTest, FieldsLandInTheirRecordFieldsInFileOrder) {
    // Only the Korean files are replaced, and they are shorter than their tables; the checks below
    // look just at the records written out here.
    assets.put("script/transport", encrypted("0 \"Cart\" \"A wooden cart\"\n1 \"Wagon\" \"Four wheels\""));
    assets.put("script/property", encrypted("0 \"Gold ring\" 9007199254740993 25 \"Shiny\"\n"));
    assets.put("script/pet", encrypted("0 \"Cat\" \"Purrs\" 300 15"));
    assets.put("script/skill", encrypted("0 \"Fury\" \"Hits harder\" 50 2"));
    assets.put("script/rank", encrypted("1 \"Emperor\" 123456 900000000000000000 \"Top!\""));
    assets.put("script/speech", encrypted("7 \"Onward!\""));
    assets.put("script/weapon", encrypted("0 \"검\" 1 \"Spear\""));

    TransportScript transport;
    PropertyScript property;
    PetScript pet;
    SkillScript skill;
    RankScript rank;
    SpeechScript speech;
    WeaponScript weapon;
    transport.Setup(assets);
    property.Setup(assets);
    pet.Setup(assets);
    skill.Setup(assets);
    rank.Setup(assets);
    speech.Setup(assets);
    weapon.Setup(assets);

    // The transport cut scene of transport 0 shows the file's third token.
    EXPECT_EQ(transport.m_TransportInfo()[0].m_strDesc, "A wooden cart");
    EXPECT_EQ(transport.m_TransportInfo()[1].m_strName, "Wagon");
    const PropertyInfo& ring = property.m_PropertyInfo()[0];
    EXPECT_EQ(ring.m_strName, "Gold ring");
    // 2^53 + 1 lies halfway between two doubles and rounds to the even one, 2^53.
    EXPECT_EQ(ring.m_lCost, 9007199254740992u) << "the price passes through a double";
    EXPECT_EQ(ring.m_lAddedPricePerSecond, 25u);
    EXPECT_EQ(ring.m_strDesc, "Shiny");
    const PetInfo& cat = pet.m_PetInfo()[0];
    EXPECT_EQ(cat.m_strDesc, "Purrs");
    EXPECT_EQ(cat.m_iCostStone, 300);
    EXPECT_EQ(cat.m_iGetDays, 15);
    const SkillInfo& fury = skill.m_SkillInfo()[0];
    EXPECT_EQ(fury.m_strDesc, "Hits harder");
    EXPECT_EQ(fury.m_iCostStone, 50);
    EXPECT_EQ(fury.m_iCostScroll, 2);
    const RankInfo& top = rank.m_RankInfo()[0];
    EXPECT_EQ(top.m_iRank, 1);
    EXPECT_EQ(top.m_strName, "Emperor");
    EXPECT_EQ(top.m_iHeightCm, 123456);
    EXPECT_EQ(top.m_lGold, 900000000000000000u);
    EXPECT_EQ(top.m_strMessage, "Top!");
    EXPECT_EQ(speech.m_SpeechInfo()[0].m_iCondition, 7);
    EXPECT_EQ(speech.m_SpeechInfo()[0].m_strSpeech, "Onward!");
    // The UTF-8 bytes of the one Hangul syllable in the file, U+AC80.
    EXPECT_EQ(weapon.m_WeaponInfo()[0].m_strName, "\xEA\xB2\x80");
    EXPECT_EQ(weapon.m_WeaponInfo()[1].m_strName, "Spear");
}

TEST_F(ScriptTablesTest, SetupLoadsAllFourLanguagesAndTheGetterFollowsTheLanguage) {
    WeaponScript weapons;
    EXPECT_TRUE(weapons.m_WeaponInfo().empty()) << "nothing before set-up";
    LogRecorder log;
    weapons.Setup(assets);
    EXPECT_TRUE(log.at(platform::LogLevel::Error).empty());

    ASSERT_EQ(weapons.m_WeaponInfo().size(), std::size_t{WeaponScript::MAX_WEAPONS});
    // plainTable writes 1000 * record + field, so field 0 of record 84 is 84000, and the name is
    // field 1.
    EXPECT_EQ(weapons.m_WeaponInfo()[84].m_iIndex, 84000);
    EXPECT_EQ(weapons.m_WeaponInfo()[84].m_strName, "kor 84.1");

    // Switching reads no file: the copies are already in memory.
    for (int lang = KOREAN; lang < MAX_LANGUAGES; ++lang)
        assets.erase(scriptResourceName("weapon", lang));
    const char* expected[] = {"kor 3.1", "eng 3.1", "jpn 3.1", "twn 3.1"};
    // The languages are visited out of numeric order; expected is indexed by the language value.
    for (int lang : {ENGLISH, TCHINESE, JAPANESE, KOREAN}) {
        ScriptTool::ChanegLanguage(lang);
        EXPECT_EQ(weapons.m_WeaponInfo()[3].m_strName, expected[lang]);
    }

    // Written straight to the field to get a state with no language, in which the getter must give
    // an empty list.
    ScriptTool::m_iLanguage = -1;
    EXPECT_TRUE(weapons.m_WeaponInfo().empty()) << "no language, no records";
}

TEST_F(ScriptTablesTest, LoadScriptOutsideTheFourLanguagesTouchesNothing) {
    WeaponScript weapons;
    weapons.LoadScript(-1); // not even the missing set-up is noticed
    weapons.Setup(assets);
    // Were a bad language number taken for Korean, this text would show up in its first record;
    // the loop at the end looks for the old names.
    assets.put("script/weapon", encrypted("0 \"changed\""));
    for (int bad : {4, -1, 100})
        weapons.LoadScript(bad);
    for (int lang = KOREAN; lang < MAX_LANGUAGES; ++lang)
        EXPECT_EQ((*weapons.m_WeaponInfoLocale)[lang].m_WeaponInfo[0].m_strName,
                  std::string(test::kLangTag[lang]) + " 0.1");
}

TEST_F(ScriptTablesTest, LoadScriptBeforeSetupIsRefused) {
    SpeechScript speech;
    // A valid language without Setup throws, unlike the -1 in the test above, which returns before
    // that matters.
    EXPECT_THROW(speech.LoadScript(KOREAN), std::logic_error);
}

TEST_F(ScriptTablesTest, AShortFileRepeatsItsLastValues) {
    // The file stops after record 49, so record 50 gets the last number and string read, 49000 and
    // "eng 49.1".
    assets.put("script/eng/speech", encrypted(plainTable("speech", ENGLISH, 50)));
    SpeechScript speech;
    speech.Setup(assets);
    ScriptTool::ChanegLanguage(ENGLISH);
    auto lines = speech.m_SpeechInfo();
    EXPECT_EQ(lines[49].m_strSpeech, "eng 49.1");
    EXPECT_EQ(lines[50].m_iCondition, lines[49].m_iCondition);
    EXPECT_EQ(lines[50].m_strSpeech, lines[49].m_strSpeech);
    // The next language starts with the buffers of the last one but reads its own file.
    ScriptTool::ChanegLanguage(JAPANESE);
    EXPECT_EQ(speech.m_SpeechInfo()[50].m_strSpeech, "jpn 50.1");
}

TEST_F(ScriptTablesTest, AnEmptyFileRepeatsThePreviousLanguagesLastValues) {
    assets.put("script/eng/pet", encrypted("// nothing here yet\n"));
    PetScript pets;
    pets.Setup(assets);
    // The last number in the Korean file is 4004 and its last string "kor 4.2". With nothing read
    // from the English file, its pets get 4004 in their number fields and "kor 4.2" as their name.
    const PetInfo& lastKorean = (*pets.m_PetInfoLocale)[KOREAN].m_PetInfo[4];
    for (const PetInfo& pet : (*pets.m_PetInfoLocale)[ENGLISH].m_PetInfo) {
        EXPECT_EQ(pet.m_iGetDays, lastKorean.m_iGetDays);
        EXPECT_EQ(pet.m_iIndex, lastKorean.m_iGetDays) << "every number field gets the last number";
        EXPECT_EQ(pet.m_strName, lastKorean.m_strDesc);
    }
}

struct FailureCase {
    const char* name;
    // Changes the store before Setup runs; a lambda without captures converts to this plain
    // function pointer.
    void (*breakFile)(platform::MemoryTextAssets&);
    const char* reason; // part of the logged message
    int recordsKept;    // English records filled before the failure
};

const FailureCase kFailures[] = {
    {"Missing", [](platform::MemoryTextAssets& a) { a.erase("script/eng/weapon"); }, "missing", 0},
    {"NotBase64", [](platform::MemoryTextAssets& a) { a.put("script/eng/weapon", "this is*not base64"); },
     "invalid Base64", 0},
    {"WrongKey",
     [](platform::MemoryTextAssets& a) {
         // The other key is in force just while this file is encrypted. With the test key put
         // back, Setup decrypts the file with a key that does not match.
         ScriptTool::SetScriptKey(test::kOtherKey);
         a.put("script/eng/weapon", encrypted(plainTable("weapon", ENGLISH, 85)));
         ScriptTool::SetScriptKey(test::kTestKey);
     },
     "wrong key or bad padding", 0},
    {"BadNumber",
     [](platform::MemoryTextAssets& a) {
         a.put("script/eng/weapon",
               encrypted("0 \"eng 0.1\"\n1 \"eng 1.1\"\n\n2 \"eng 2.1\" 3..0 \"eng 3.1\""));
     },
     "bad number \"3..0\" at line 4", 3},
};

class TableFailureTest : public ScriptTablesTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(TableFailureTest, TheFailingLanguageKeepsWhatWasReadAndLaterOnesStayEmpty) {
    const FailureCase& c = GetParam();
    c.breakFile(assets);
    LogRecorder log;
    WeaponScript weapons;
    // Setup does not throw here; the failure shows in the log and in the records.
    weapons.Setup(assets);

    const auto& locales = *weapons.m_WeaponInfoLocale;
    EXPECT_EQ(locales[KOREAN].m_WeaponInfo[84].m_strName, "kor 84.1");
    for (int i = 0; i < WeaponScript::MAX_WEAPONS; ++i) {
        const WeaponInfo& english = locales[ENGLISH].m_WeaponInfo[i];
        if (i < c.recordsKept) {
            EXPECT_EQ(english.m_strName, "eng " + std::to_string(i) + ".1");
        } else {
            // Records that were not reached keep the defaults of a new record.
            EXPECT_EQ(english.m_iIndex, 0) << i;
            EXPECT_EQ(english.m_strName, "") << i;
        }
        EXPECT_EQ(locales[JAPANESE].m_WeaponInfo[i].m_strName, "");
        EXPECT_EQ(locales[TCHINESE].m_WeaponInfo[i].m_strName, "");
    }

    auto errors = log.at(platform::LogLevel::Error);
    // One message for the failing language, which also names the languages skipped because of it.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("WeaponScript"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("script/eng/weapon"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("JAPANESE, TCHINESE"), std::string::npos) << errors[0];

    // LoadScript itself reports the failure to its caller.
    EXPECT_THROW(weapons.LoadScript(ENGLISH), ScriptLoadError);
}

INSTANTIATE_TEST_SUITE_P(Files, TableFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptTablesTest, AFailureInTheLastLanguageNamesNoSkippedOnes) {
    // TCHINESE is loaded last, so no language is skipped and the message must lack its "not
    // loaded" part.
    assets.erase("script/twn/rank");
    LogRecorder log;
    RankScript ranks;
    ranks.Setup(assets);
    auto errors = log.at(platform::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("script/twn/rank: missing"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find("not loaded"), std::string::npos) << errors[0];
    // Index 13 is the 14th rank: the language before the failure was read at least that far.
    EXPECT_EQ((*ranks.m_RankInfoLocale)[JAPANESE].m_RankInfo[13].m_strName, "jpn 13.1");
}

} // namespace
} // namespace hs
