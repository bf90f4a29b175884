#pragma once
// Process-wide language setting and the decryption shared by every script file.

#include "platform/system_language.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace hs {

enum LANGUAGES : std::int32_t {
    KOREAN = 0,
    ENGLISH = 1,
    JAPANESE = 2,
    TCHINESE = 3,
    MAX_LANGUAGES = 4,
};

// True for KOREAN ... TCHINESE.
constexpr bool isValidLanguage(int eLanguage) {
    return eLanguage >= KOREAN && eLanguage < MAX_LANGUAGES;
}
// "KOREAN", "ENGLISH", "JAPANESE", "TCHINESE", or "language N" for anything else.
std::string languageName(int eLanguage);
// The UI toolkit's name of a language ("Korean", "English", "Japanese", "TChinese"); empty
// for a value outside the four.
std::string_view uiLanguageName(int eLanguage);

// Decrypting before a key was set, or a key of the wrong shape.
struct ScriptKeyError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Static state of the game's language and the script files' cipher; never instantiated.
class ScriptTool {
public:
    ScriptTool() = delete;

    // The current language (a LANGUAGES value once set; -1 until the saved game is read).
    static inline int m_iLanguage = -1;
    // The language was picked from the device and not chosen by the player.
    static inline bool m_bAutoLanguage = true;

    // The 32-character key of the script files, given once at start from the settings
    // file. Throws ScriptKeyError when it is not 32 ASCII letters or digits.
    static void SetScriptKey(std::string key32);
    static bool HasScriptKey();
    static void ClearScriptKey();

    // Base64 -> AES-256-ECB -> PKCS#7 -> UTF-8 text. Throws ScriptKeyError without a key,
    // platform::Base64Error for text that is not Base64 and platform::CryptoError for a
    // wrong key or bad padding.
    static std::string decryptData(std::string_view toDecrypt);
    // The inverse, for the tool that produces the script files.
    static std::string encryptData(std::string_view plainUtf8);

    // Where the device language comes from; nullptr means "unknown" (English is chosen).
    static void SetSystemInfo(const platform::SystemInfo* systemInfo);

    // A language given by name on a command line: "0".."3", "kor", "eng", "jpn", "twn" or
    // the UI toolkit's names ("Korean", ...). Nothing for anything else.
    static std::optional<int> LanguageFromName(std::string_view name);
    // The device language that AutoselectLanguage turns into eLanguage (a LANGUAGES value).
    static platform::SystemLanguage DeviceLanguageOf(int eLanguage);

    // Picks the language from the device language; leaves m_bAutoLanguage alone.
    static void AutoselectLanguage();
    // The player's choice. Nothing happens when it is the current language. A value
    // outside the four languages is refused with a warning: the tables have no copy
    // for it and every lookup would fail.
    static void ChanegLanguage(int eLanguage);

    // The UI toolkit's current language name; empty until a language was picked.
    static std::string UiLanguage();
    // Called with the new name whenever the UI toolkit's language is set, so the
    // toolkit can switch its own localization. One listener; nullptr removes it.
    static void SetUiLanguageListener(std::function<void(const std::string&)> listener);

    // Back to the state at process start (language -1, automatic, no UI language, no
    // listener, no system query). The key stays.
    static void ResetForTesting();

private:
    static void setUiLanguage(std::string_view name);
};

} // namespace hs
