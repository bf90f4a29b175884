/*
 * Splits settings text into keys and values, keeps both as strings and answers lookups from them.
 * parse either returns a complete object or throws at the first bad line, so a caller never holds
 * half a file. Lookups go through get, and require turns its empty answer into an error naming the
 * source that parse stored. The script key check at the end uses no Settings object.
 */
#include "platform/settings.hpp"

namespace hs::platform {

namespace {

// The result is a view into the caller's text and must not outlive it. Lines are split at '\n'
// alone, so counting '\r' as space is what drops the rest of a CRLF line end.
std::string_view trim(std::string_view s) {
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
    };
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

bool isAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

Settings Settings::parse(std::string_view text, std::string_view sourceName) {
    Settings settings;
    settings.m_sourceName = std::string(sourceName);
    std::map<std::string, int, std::less<>> lineOfKey;

    // Editors on some systems put a byte-order mark in front of the first line.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);

    int lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        const std::size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        // When '\n' is the last character, substr(end + 1) is an empty view and the loop ends, so
        // no extra line is counted.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);

        const std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#')
            continue;
        const std::string where = std::string(sourceName) + ":" + std::to_string(lineNo) + ": ";
        // The first '=' splits the line: "a = b=c" gives key "a" and value "b=c", and "a =" stores
        // an empty value.
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            throw SettingsError(where + "expected \"key = value\", found no '='");
        const std::string key(trim(line.substr(0, eq)));
        if (key.empty())
            throw SettingsError(where + "empty key before '='");
        if (auto it = lineOfKey.find(key); it != lineOfKey.end())
            throw SettingsError(where + "key '" + key + "' given twice (first on line " +
                                std::to_string(it->second) + ")");
        lineOfKey.emplace(key, lineNo);
        settings.m_values.emplace(key, std::string(trim(line.substr(eq + 1))));
    }
    return settings;
}

std::optional<std::string> Settings::get(std::string_view key) const {
    auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

std::string Settings::require(std::string_view key) const {
    if (auto v = get(key))
        return *v;
    throw SettingsError(m_sourceName + ": missing key '" + std::string(key) + "'");
}

void Settings::set(std::string key, std::string value) {
    // Unlike parse, this replaces an earlier value and neither trims nor checks its arguments.
    m_values[std::move(key)] = std::move(value);
}

// The key itself never appears in a message: it is a secret of the build.
std::string validateScriptKey(std::string_view key) {
    if (key.size() != 32)
        throw SettingsError("script key must be 32 ASCII letters or digits, got " +
                            std::to_string(key.size()) + " characters");
    for (std::size_t i = 0; i < key.size(); ++i)
        if (!isAsciiAlnum(key[i]))
            throw SettingsError("script key must be 32 ASCII letters or digits; character " +
                                std::to_string(i + 1) + " is not");
    return std::string(key);
}

} // namespace hs::platform
