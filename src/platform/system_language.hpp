#pragma once
// The device's language as the platform reports it, and the query that gives it.

namespace hs::platform {

enum class SystemLanguage {
    Korean,
    Japanese,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    English,
    Other
};

// System queries of the device (its language today).
class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    virtual SystemLanguage systemLanguage() const = 0;
};

// A fixed answer, for tests and headless runs.
class FixedSystemInfo : public SystemInfo {
public:
    explicit FixedSystemInfo(SystemLanguage language = SystemLanguage::English) : m_language(language) {}
    SystemLanguage systemLanguage() const override { return m_language; }
    void setLanguage(SystemLanguage language) { m_language = language; }

private:
    SystemLanguage m_language;
};

const char* systemLanguageName(SystemLanguage language);

} // namespace hs::platform
