/*
 * Checks that ScriptTool turns script text into cipher text and back, and that it settles on a
 * language from the device or from an explicit choice. ScriptTool is used through static calls and
 * fields, so the key, the language, the automatic flag, the listener and the device query set by
 * one call are what the next one works with. Language cases put the device or listener in place
 * first, call AutoselectLanguage or ChanegLanguage, then compare the fields, the names heard and
 * the log.
 */
#include "data/script_tool.hpp"
#include "platform/base64.hpp"
#include "platform/crypto.hpp"
#include "platform/system_language.hpp"
#include "script_fixture.hpp"

#include <gtest/gtest.h>

namespace hs {
namespace {

using platform::SystemLanguage;
using test::LogRecorder;

class ScriptToolTest : public test::ScriptTest {};

// A cipher text made by another program pins the format; a round trip alone would also pass if
// both directions shared one mistake. The plain text is 8 bytes, so it fills one padded block of
// 16, which is 24 Base64 characters.
TEST_F(ScriptToolTest, DecryptsWhatAStandardAesToolEncrypted) {
    // openssl enc -aes-256-ecb -base64 of "1 \"검\"\n" under the test key.
    EXPECT_EQ(ScriptTool::decryptData("7Q2CBpjw6UCNB6TWNtqkuA=="), "1 \"\xEA\xB2\x80\"\n");
}

TEST_F(ScriptToolTest, EncryptDecryptRoundTrips) {
    // The empty text and the one of exactly 16 bytes sit on a block boundary, where padding adds a
    // whole block. The last text ends in the bytes of a byte order mark, which must come back too.
    const std::string texts[] = {
        "",
        "exactly sixteen!",
        "0 \"무기\" 1 \"武器\" 2 \"武器 ⚔\" 3 \"😀\"\n// comment\n",
        std::string(1000, 'x') + "\xEF\xBB\xBF",
    };
    for (const std::string& text : texts) {
        std::string cipher = ScriptTool::encryptData(text);
        EXPECT_EQ(cipher.size() % 4, 0u);
        EXPECT_EQ(ScriptTool::decryptData(cipher), text);
    }
}

TEST_F(ScriptToolTest, DecryptFailuresSayWhatIsWrong) {
    EXPECT_THROW(ScriptTool::decryptData("not base64!"), platform::Base64Error);
    std::string cipher = ScriptTool::encryptData("hello");
    // The cipher text is still valid Base64, so this failure comes from the decryption step and
    // not from decoding.
    ScriptTool::SetScriptKey(test::kOtherKey);
    EXPECT_THROW(ScriptTool::decryptData(cipher), platform::CryptoError);
    ScriptTool::ClearScriptKey();
    EXPECT_FALSE(ScriptTool::HasScriptKey());
    try {
        ScriptTool::decryptData(cipher);
        ADD_FAILURE();
    } catch (const ScriptKeyError& e) {
        EXPECT_NE(std::string(e.what()).find("script.key"), std::string::npos) << e.what();
    }
}

TEST_F(ScriptToolTest, RefusesKeysOfTheWrongShapeAndKeepsTheOldOne) {
    EXPECT_THROW(ScriptTool::SetScriptKey("short"), ScriptKeyError);
    // This key has 32 characters, the byte length of an AES-256 key, so it is not its length that
    // gets it refused.
    EXPECT_THROW(ScriptTool::SetScriptKey("TestKeyForScripts0123456789abcd!"), ScriptKeyError);
    // Only the earlier key can decrypt this text, so a refused key must not have replaced or
    // cleared it.
    EXPECT_EQ(ScriptTool::decryptData("7Q2CBpjw6UCNB6TWNtqkuA=="), "1 \"\xEA\xB2\x80\"\n");
}

TEST_F(ScriptToolTest, AutoselectFollowsTheDeviceLanguage) {
    struct Case {
        SystemLanguage device;
        int language;
        const char* ui;
    };
    // Plain Chinese counts as traditional, while ChineseSimplified shares the English fallback
    // with Other.
    const Case cases[] = {
        {SystemLanguage::Chinese, TCHINESE, "TChinese"},
        {SystemLanguage::ChineseTraditional, TCHINESE, "TChinese"},
        {SystemLanguage::ChineseSimplified, ENGLISH, "English"},
        {SystemLanguage::Japanese, JAPANESE, "Japanese"},
        {SystemLanguage::Korean, KOREAN, "Korean"},
        {SystemLanguage::English, ENGLISH, "English"},
        {SystemLanguage::Other, ENGLISH, "English"},
    };
    // Run with both flag values, because the automatic choice must leave the flag as it finds it.
    for (bool autoLanguage : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(platform::systemLanguageName(c.device));
            // The device and the vector the listener fills live for one pass only, so each pass
            // starts from a reset and registers its own.
            ScriptTool::ResetForTesting();
            ScriptTool::m_bAutoLanguage = autoLanguage;
            platform::FixedSystemInfo device(c.device);
            ScriptTool::SetSystemInfo(&device);
            std::vector<std::string> heard;
            ScriptTool::SetUiLanguageListener([&](const std::string& name) { heard.push_back(name); });
            LogRecorder log;

            ScriptTool::AutoselectLanguage();

            EXPECT_EQ(ScriptTool::m_iLanguage, c.language);
            EXPECT_EQ(ScriptTool::m_bAutoLanguage, autoLanguage);
            EXPECT_EQ(ScriptTool::UiLanguage(), c.ui);
            EXPECT_EQ(heard, std::vector<std::string>{c.ui});
            EXPECT_EQ(log.at(platform::LogLevel::Info),
                      std::vector<std::string>{std::string("Language Auto Selected: ") + c.ui});
        }
    }
}

// --language names a language; taken as the device's, it must make the automatic choice pick
// exactly that language.
TEST_F(ScriptToolTest, ALanguageOptionActsAsTheDeviceLanguage) {
    const std::pair<const char*, int> cases[] = {
        {"kor", KOREAN}, {"eng", ENGLISH}, {"jpn", JAPANESE},      {"twn", TCHINESE},
        {"0", KOREAN},   {"3", TCHINESE},  {"Japanese", JAPANESE}, {"tchinese", TCHINESE}};
    for (const auto& [name, language] : cases) {
        SCOPED_TRACE(name);
        ASSERT_EQ(ScriptTool::LanguageFromName(name), language);
        ScriptTool::ResetForTesting();
        // The two mappings must agree: TCHINESE has to become a device language that leads back to
        // TCHINESE, which ChineseSimplified would not.
        platform::FixedSystemInfo device(ScriptTool::DeviceLanguageOf(language));
        ScriptTool::SetSystemInfo(&device);
        ScriptTool::AutoselectLanguage();
        EXPECT_EQ(ScriptTool::m_iLanguage, language);
        EXPECT_TRUE(ScriptTool::m_bAutoLanguage);
    }
    // The short codes are case-sensitive, so "ENG" fails where "eng" works, and 4 is one past the
    // last language number.
    for (const char* bad : {"", "4", "-1", "fr", "ENG", "zh"})
        EXPECT_FALSE(ScriptTool::LanguageFromName(bad).has_value()) << bad;
}

TEST_F(ScriptToolTest, AutoselectWithoutADeviceQueryPicksEnglish) {
    ScriptTool::AutoselectLanguage();
    EXPECT_EQ(ScriptTool::m_iLanguage, ENGLISH);
}

TEST_F(ScriptToolTest, ChoosingTheCurrentLanguageChangesNothing) {
    platform::FixedSystemInfo device(SystemLanguage::Japanese);
    ScriptTool::SetSystemInfo(&device);
    ScriptTool::AutoselectLanguage();
    int calls = 0;
    // Registered after the first selection, so any call counted here comes from ChanegLanguage
    // alone.
    ScriptTool::SetUiLanguageListener([&](const std::string&) { ++calls; });
    LogRecorder log;

    ScriptTool::ChanegLanguage(JAPANESE);

    EXPECT_EQ(ScriptTool::m_iLanguage, JAPANESE);
    EXPECT_TRUE(ScriptTool::m_bAutoLanguage);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ScriptToolTest, ChoosingAnotherLanguageMakesItThePlayersChoice) {
    // With no device query this selects English, which makes TCHINESE below a real change.
    ScriptTool::AutoselectLanguage();
    std::vector<std::string> heard;
    ScriptTool::SetUiLanguageListener([&](const std::string& name) { heard.push_back(name); });
    LogRecorder log;

    ScriptTool::ChanegLanguage(TCHINESE);

    EXPECT_EQ(ScriptTool::m_iLanguage, TCHINESE);
    EXPECT_FALSE(ScriptTool::m_bAutoLanguage);
    EXPECT_EQ(ScriptTool::UiLanguage(), "TChinese");
    EXPECT_EQ(heard, std::vector<std::string>{"TChinese"});
    EXPECT_EQ(log.at(platform::LogLevel::Info), std::vector<std::string>{"Language Selected: TChinese"});
}

TEST_F(ScriptToolTest, AStoredChoiceAtStartClearsTheAutomaticFlag) {
    // At start the language is still -1, so even KOREAN (0) is a change.
    ScriptTool::ChanegLanguage(KOREAN);
    EXPECT_EQ(ScriptTool::m_iLanguage, KOREAN);
    EXPECT_FALSE(ScriptTool::m_bAutoLanguage);
    EXPECT_EQ(ScriptTool::UiLanguage(), "Korean");
}

TEST_F(ScriptToolTest, RefusesAValueThatIsNoLanguage) {
    ScriptTool::ChanegLanguage(ENGLISH);
    // The choice above cleared the flag; it is set again so the loop can show that a refused value
    // leaves it alone.
    ScriptTool::m_bAutoLanguage = true;
    LogRecorder log;
    for (int bad : {4, 7, -1}) {
        ScriptTool::ChanegLanguage(bad);
        EXPECT_EQ(ScriptTool::m_iLanguage, ENGLISH);
        EXPECT_TRUE(ScriptTool::m_bAutoLanguage);
        EXPECT_EQ(ScriptTool::UiLanguage(), "English");
    }
    EXPECT_EQ(log.at(platform::LogLevel::Warning).size(), 3u);
}

} // namespace
} // namespace hs
