#pragma once
// The game's settings: "key = value" lines read at start from assets/settings.ini.

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace hs::platform {

struct SettingsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Settings {
public:
    Settings() = default;

    // Blank lines and lines starting with '#' are skipped; other lines must be
    // "key = value". A line without '=' or an empty key, and a key given twice, raise
    // SettingsError("<sourceName>:<line>: ..."). Keys and values are trimmed.
    static Settings parse(std::string_view text, std::string_view sourceName = "settings");

    std::optional<std::string> get(std::string_view key) const;
    // Throws SettingsError naming the key when it is missing.
    std::string require(std::string_view key) const;
    void set(std::string key, std::string value);
    bool has(std::string_view key) const { return get(key).has_value(); }
    const std::map<std::string, std::string, std::less<>>& all() const { return m_values; }
    // The name given to parse(), used in messages ("settings.ini: missing key ...").
    const std::string& sourceName() const { return m_sourceName; }

private:
    std::map<std::string, std::string, std::less<>> m_values;
    std::string m_sourceName = "settings";
};

// The script key: 32 ASCII letters or digits. Throws SettingsError saying what is wrong.
std::string validateScriptKey(std::string_view key);

} // namespace hs::platform
