#pragma once
// The localized UI texts of all four languages, looked up by integer id.

#include "data/script_tool.hpp"
#include "data/text_parser.hpp"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace hs {

namespace platform {
class TextAssets;
}

// A text file is any number of "id text" pairs; "\n" (backslash, small n) in a text
// stands for a line break. An id given twice fails that language's load.
class GlobalText {
public:
    struct ScriptLocale {
        std::unordered_map<int, std::string> m_Texts;
    };

    GlobalText() = default;

    // The process-wide instance the game reads through Text() and Get().
    static GlobalText& Instance();
    // The current language's map of the instance; an empty map while the instance is not
    // set up or ScriptTool::m_iLanguage is not a language.
    static const std::unordered_map<int, std::string>& Text();
    // One text of the current language. Throws std::out_of_range naming the id and the
    // language when the map has no such id.
    static const std::string& Get(int id);

    TextParser m_TextParser;
    std::unique_ptr<std::array<ScriptLocale, MAX_LANGUAGES>> m_TextLocale;

    // Makes the four maps and loads KOREAN, ENGLISH, JAPANESE, TCHINESE in that order,
    // stopping at the first failure (logged with the resource and the reason).
    void Setup(const platform::TextAssets& assets);
    // Loads one language; throws ScriptLoadError. A value outside the four does nothing.
    void LoadScript(int eLocale);
    // This object's map of a language; empty when not set up or not a language.
    const std::unordered_map<int, std::string>& Texts(int eLocale) const;

    // Forgets every loaded language (tests share the process-wide instance).
    void Reset();

    // Replaces every backslash-n pair with a line feed.
    static std::string expandLineBreaks(std::string_view text);

private:
    const platform::TextAssets* m_pAssets = nullptr;
};

} // namespace hs
