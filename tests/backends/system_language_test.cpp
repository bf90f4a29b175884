/*
 * Checks how a locale string becomes a game language, and how the locale is picked from
 * environment variables. The first test calls the mapping directly; the second goes through
 * EnvSystemInfo with a lookup function over a map, so the result does not depend on the machine's
 * own environment.
 */
#include "backends/desktop/system_language.hpp"

#include <gtest/gtest.h>
#include <map>

namespace hs::desktop {
namespace {

using platform::SystemLanguage;

// Language, script and region all count, whatever their case, with either "_" or "-" between them;
// encodings and "@" modifiers are ignored. The language code must match whole: "eng" gives Other
// although it begins with "en". Bare "zh" names neither script nor region and stays plain Chinese.
TEST(SystemLanguageFromLocale, MapsLanguageScriptAndRegion) {
    const struct {
        const char* locale;
        SystemLanguage language;
    } cases[] = {
        {"ko_KR.UTF-8", SystemLanguage::Korean},
        {"ko", SystemLanguage::Korean},
        {"ja_JP.eucJP", SystemLanguage::Japanese},
        {"en_US.UTF-8", SystemLanguage::English},
        {"en_GB@euro", SystemLanguage::English},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_HK", SystemLanguage::ChineseTraditional},
        {"zh_MO", SystemLanguage::ChineseTraditional},
        {"zh-Hant", SystemLanguage::ChineseTraditional},
        {"zh_Hant_CN", SystemLanguage::ChineseTraditional}, // the script decides
        {"zh_CN.GB18030", SystemLanguage::ChineseSimplified},
        {"zh_SG", SystemLanguage::ChineseSimplified},
        {"zh-Hans", SystemLanguage::ChineseSimplified},
        {"zh", SystemLanguage::Chinese},
        {"ZH_tw", SystemLanguage::ChineseTraditional},
        {"de_DE.UTF-8", SystemLanguage::Other},
        {"eng", SystemLanguage::Other},
        {"", SystemLanguage::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(systemLanguageFromLocale(c.locale), c.language) << c.locale;
}

// LC_ALL goes before LANG, but "C" and "POSIX" name no language and are passed over: POSIX in
// LC_ALL lets zh_TW in LC_MESSAGES decide.
TEST(EnvSystemInfo, TakesTheFirstMeaningfulVariable) {
    const struct {
        std::map<std::string, std::string> env;
        SystemLanguage language;
    } cases[] = {
        {{{"LC_ALL", "ja_JP.UTF-8"}, {"LANG", "ko_KR.UTF-8"}}, SystemLanguage::Japanese},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "C"}, {"LANG", "ko_KR.UTF-8"}}, SystemLanguage::Korean},
        {{{"LC_ALL", "POSIX"}, {"LC_MESSAGES", "zh_TW"}}, SystemLanguage::ChineseTraditional},
        {{{"LANG", "C.UTF-8"}}, SystemLanguage::Other},
        {{}, SystemLanguage::Other},
    };
    for (const auto& c : cases) {
        const EnvSystemInfo info([&](const char* name) -> std::optional<std::string> {
            auto it = c.env.find(name);
            if (it == c.env.end())
                return std::nullopt;
            return it->second;
        });
        EXPECT_EQ(info.systemLanguage(), c.language);
    }
}

} // namespace
} // namespace hs::desktop
