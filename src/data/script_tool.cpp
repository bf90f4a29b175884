/*
 * Keeps the process-wide language choice and the script key, and runs the cipher that the table
 * loader depends on. Both ways of setting a language, from the device or by the player, store
 * m_iLanguage first and then pass through setUiLanguage(), which records the toolkit's name and
 * tells the listener. Decryption and encryption fetch the key through requireKey(), so
 * SetScriptKey() has to succeed before either is used. The private state sits in static locals
 * behind small accessor functions.
 */
#include "data/script_tool.hpp"

#include "platform/base64.hpp"
#include "platform/crypto.hpp"
#include "platform/log.hpp"
#include "platform/settings.hpp"
#include "platform/system_language.hpp"

#include <algorithm>

namespace hs {

namespace {

// The key lives only in memory, set from the settings file at start; it is never
// written to the log or into a message.
std::string& scriptKey() {
    // A static local is created on first use, so the key can be set from other start-up code
    // whatever the order in which globals are initialized.
    static std::string key;
    return key;
}

const platform::SystemInfo*& systemInfo() {
    static const platform::SystemInfo* info = nullptr;
    return info;
}

std::string& uiLanguage() {
    static std::string name;
    return name;
}

std::function<void(const std::string&)>& uiLanguageListener() {
    static std::function<void(const std::string&)> listener;
    return listener;
}

// An empty string stands for "no key", the same test HasScriptKey() makes.
const std::string& requireKey() {
    const std::string& key = scriptKey();
    if (key.empty())
        throw ScriptKeyError(
            "no script key set: give \"script.key\" in the settings file before loading scripts");
    return key;
}

} // namespace

std::string languageName(int eLanguage) {
    switch (eLanguage) {
    case KOREAN:
        return "KOREAN";
    case ENGLISH:
        return "ENGLISH";
    case JAPANESE:
        return "JAPANESE";
    case TCHINESE:
        return "TCHINESE";
    default:
        // Also reached for -1, so a log line written before a language is chosen reads "language
        // -1".
        return "language " + std::to_string(eLanguage);
    }
}

std::string_view uiLanguageName(int eLanguage) {
    switch (eLanguage) {
    case KOREAN:
        return "Korean";
    case ENGLISH:
        return "English";
    case JAPANESE:
        return "Japanese";
    case TCHINESE:
        return "TChinese";
    default:
        return {};
    }
}

// The key arrives by value, and this copy is overwritten with zeros on both paths. A refused key
// throws before the assignment, so a key set earlier stays in force.
void ScriptTool::SetScriptKey(std::string key32) {
    try {
        scriptKey() = platform::validateScriptKey(key32);
    } catch (const platform::SettingsError& e) {
        std::fill(key32.begin(), key32.end(), '\0');
        throw ScriptKeyError(std::string("script key refused: ") + e.what());
    }
    std::fill(key32.begin(), key32.end(), '\0');
}

bool ScriptTool::HasScriptKey() {
    return !scriptKey().empty();
}

void ScriptTool::ClearScriptKey() {
    std::string& key = scriptKey();
    // Zeros go in before clear(), which only sets the length to 0 and need not touch the old
    // characters.
    std::fill(key.begin(), key.end(), '\0');
    key.clear();
}

std::string ScriptTool::decryptData(std::string_view toDecrypt) {
    // Asked for first, so a forgotten key is reported as such and not as a fault of the text.
    const std::string& key = requireKey();
    platform::Bytes cipher = platform::base64Decode(toDecrypt);
    platform::Bytes plain = platform::aes256EcbDecrypt(platform::asBytes(key), cipher);
    return platform::asString(plain);
}

std::string ScriptTool::encryptData(std::string_view plainUtf8) {
    const std::string& key = requireKey();
    platform::Bytes cipher = platform::aes256EcbEncrypt(platform::asBytes(key), platform::asBytes(plainUtf8));
    return platform::base64Encode(cipher);
}

void ScriptTool::SetSystemInfo(const platform::SystemInfo* info) {
    // Only the pointer is kept; the caller owns the object and must keep it alive until another
    // one, or nullptr, is set.
    systemInfo() = info;
}

std::optional<int> ScriptTool::LanguageFromName(std::string_view name) {
    static constexpr struct {
        std::string_view name;
        int value;
    } kNames[] = {{"0", KOREAN},      {"1", ENGLISH},       {"2", JAPANESE},        {"3", TCHINESE},
                  {"kor", KOREAN},    {"eng", ENGLISH},     {"jpn", JAPANESE},      {"twn", TCHINESE},
                  {"korean", KOREAN}, {"english", ENGLISH}, {"japanese", JAPANESE}, {"tchinese", TCHINESE},
                  {"Korean", KOREAN}, {"English", ENGLISH}, {"Japanese", JAPANESE}, {"TChinese", TCHINESE}};
    // The comparison is exact and case-sensitive: "korean" and "Korean" are found, "KOREAN" is
    // not.
    for (const auto& n : kNames)
        if (name == n.name)
            return n.value;
    return std::nullopt;
}

platform::SystemLanguage ScriptTool::DeviceLanguageOf(int eLanguage) {
    switch (eLanguage) {
    case KOREAN:
        return platform::SystemLanguage::Korean;
    case JAPANESE:
        return platform::SystemLanguage::Japanese;
    case TCHINESE:
        return platform::SystemLanguage::ChineseTraditional;
    // Takes ENGLISH and values outside the four languages alike.
    default:
        return platform::SystemLanguage::English;
    }
}

void ScriptTool::AutoselectLanguage() {
    using platform::SystemLanguage;
    // Without a system query the device counts as Other, which falls to the default case below.
    SystemLanguage device = systemInfo() ? systemInfo()->systemLanguage() : SystemLanguage::Other;
    switch (device) {
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseTraditional:
        m_iLanguage = TCHINESE;
        break;
    case SystemLanguage::Japanese:
        m_iLanguage = JAPANESE;
        break;
    case SystemLanguage::Korean:
        m_iLanguage = KOREAN;
        break;
    default:
        m_iLanguage = ENGLISH;
        break;
    }
    // Runs even when the language has not changed, so the listener hears of every automatic
    // selection.
    setUiLanguage(uiLanguageName(m_iLanguage));
    platform::log::info("Language Auto Selected: " + uiLanguage());
}

void ScriptTool::ChanegLanguage(int eLanguage) {
    // Tested first, so choosing the language that was already picked automatically leaves
    // m_bAutoLanguage true and does not call the listener.
    if (eLanguage == m_iLanguage)
        return;
    if (!isValidLanguage(eLanguage)) {
        platform::log::warning("Language Selected: " + languageName(eLanguage) + " is not a language; kept " +
                               languageName(m_iLanguage));
        return;
    }
    // Set before the listener is called, so a listener that reads a table already gets the new
    // language.
    m_iLanguage = eLanguage;
    m_bAutoLanguage = false;
    setUiLanguage(uiLanguageName(eLanguage));
    platform::log::info("Language Selected: " + uiLanguage());
}

std::string ScriptTool::UiLanguage() {
    return uiLanguage();
}

void ScriptTool::SetUiLanguageListener(std::function<void(const std::string&)> listener) {
    uiLanguageListener() = std::move(listener);
}

void ScriptTool::ResetForTesting() {
    m_iLanguage = -1;
    m_bAutoLanguage = true;
    // Cleared directly and not through setUiLanguage(), so the listener is dropped without a last
    // call.
    uiLanguage().clear();
    uiLanguageListener() = nullptr;
    systemInfo() = nullptr;
}

void ScriptTool::setUiLanguage(std::string_view name) {
    // The name is stored first, so a listener that asks UiLanguage() sees the new one. An empty
    // std::function tests false and is skipped.
    uiLanguage() = std::string(name);
    if (uiLanguageListener())
        uiLanguageListener()(uiLanguage());
}

} // namespace hs
