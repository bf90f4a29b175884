/*
 * Derives the user's language from locale names. EnvSystemInfo asks its lookup for the locale
 * variables in priority order, skips those that name no language, and hands the first remaining
 * one to systemLanguageFromLocale(), which splits it into lower-case subtags and matches them.
 * Nothing is cached, so each call asks the lookup again.
 */
#include "backends/desktop/system_language.hpp"

#include <cstdlib>
#include <vector>

namespace hs::desktop {

using platform::SystemLanguage;

namespace {

// Changes ASCII letters only, so the result does not depend on the process's C locale.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// "C", "POSIX" and their variants ("C.UTF-8") say nothing about the user's language.
bool isNeutralLocale(std::string_view locale) {
    const std::string_view base = locale.substr(0, locale.find_first_of(".@"));
    return base.empty() || base == "C" || base == "POSIX";
}

} // namespace

SystemLanguage systemLanguageFromLocale(std::string_view locale) {
    // Drop the codeset and modifier, then split language, script and region.
    const std::string name = lower(locale.substr(0, locale.find_first_of(".@")));
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The <= lets an empty name still yield one empty part, so parts.front() below exists.
    // "zh_TW.UTF-8" arrives as "zh_tw" and splits into "zh" and "tw", which gives
    // ChineseTraditional.
    while (start <= name.size()) {
        const std::size_t sep = name.find_first_of("_-", start);
        parts.push_back(name.substr(start, sep == std::string::npos ? std::string::npos : sep - start));
        if (sep == std::string::npos)
            break;
        start = sep + 1;
    }
    const std::string& language = parts.front();
    if (language == "ko")
        return SystemLanguage::Korean;
    if (language == "ja")
        return SystemLanguage::Japanese;
    if (language == "en")
        return SystemLanguage::English;
    if (language != "zh")
        return SystemLanguage::Other;
    // The script subtag decides over the region ("zh_Hans_HK" is simplified).
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (parts[i] == "hant")
            return SystemLanguage::ChineseTraditional;
        if (parts[i] == "hans")
            return SystemLanguage::ChineseSimplified;
    }
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (parts[i] == "tw" || parts[i] == "hk" || parts[i] == "mo")
            return SystemLanguage::ChineseTraditional;
        if (parts[i] == "cn" || parts[i] == "sg")
            return SystemLanguage::ChineseSimplified;
    }
    // Plain "zh", or one with a region not listed above, names no script.
    return SystemLanguage::Chinese;
}

EnvSystemInfo::EnvSystemInfo()
    : EnvSystemInfo([](const char* name) -> std::optional<std::string> {
          // A null from getenv must be caught before a std::string is built from it.
          if (const char* v = std::getenv(name))
              return std::string(v);
          return std::nullopt;
      }) {}

EnvSystemInfo::EnvSystemInfo(Lookup lookup) : m_lookup(std::move(lookup)) {}

SystemLanguage EnvSystemInfo::systemLanguage() const {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::optional<std::string> value = m_lookup(name);
        // A neutral value does not end the search: LC_ALL=C with LANG=ko_KR.UTF-8 gives Korean.
        if (value && !isNeutralLocale(*value))
            return systemLanguageFromLocale(*value);
    }
    return SystemLanguage::Other;
}

} // namespace hs::desktop
