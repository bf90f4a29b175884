#pragma once
// The desktop's language, read from the POSIX locale variables.

#include "platform/system_language.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hs::desktop {

// Maps a locale name ("ko_KR.UTF-8", "zh_TW", "zh-Hant", "en") to a language.
platform::SystemLanguage systemLanguageFromLocale(std::string_view locale);

// Reads LC_ALL, LC_MESSAGES, LANG (the first that is set, not empty and not "C"/"POSIX").
class EnvSystemInfo : public platform::SystemInfo {
public:
    using Lookup = std::function<std::optional<std::string>(const char* name)>;

    // Reads the process environment.
    EnvSystemInfo();
    // Reads variables through `lookup` instead (tests).
    explicit EnvSystemInfo(Lookup lookup);

    platform::SystemLanguage systemLanguage() const override;

private:
    Lookup m_lookup;
};

} // namespace hs::desktop
