#pragma once
// The game's seven fixed tables, each loaded in all four languages at set-up.
//
// Every table has the same shape: Setup() makes one ScriptLocale per language and
// loads KOREAN, ENGLISH, JAPANESE, TCHINESE in that order, stopping at the first file
// that fails (that language keeps the records read so far, later ones stay empty, and
// the reason goes to the log). The getter named after the record answers in
// ScriptTool::m_iLanguage and reads no file.

#include "data/script_records.hpp"
#include "data/script_tool.hpp"
#include "data/text_parser.hpp"

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace hs {

namespace platform {
class TextAssets;
}

// A table file that could not be read: missing, not Base64, wrong key or bad padding,
// a bad number. what() reads "<resource>: <reason>".
struct ScriptLoadError : std::runtime_error {
    ScriptLoadError(std::string resource, std::string reason);
    const std::string& resource() const noexcept { return m_resource; }
    const std::string& reason() const noexcept { return m_reason; }

private:
    std::string m_resource;
    std::string m_reason;
};

// "script/<table>" for KOREAN, "script/eng/<table>", "script/jpn/<table>",
// "script/twn/<table>"; empty for a value outside the four languages.
std::string scriptResourceName(std::string_view table, int eLocale);

// The decrypted text of one script resource, ready for the tokenizer. Throws
// ScriptLoadError naming the resource and the reason.
std::u16string loadScriptText(const platform::TextAssets& assets, std::string_view resourceName);

// Runs loadScript for KOREAN, ENGLISH, JAPANESE, TCHINESE in that order; at the first
// exception it logs "<table>: <reason>" with the languages left unloaded and stops.
void setupScriptLanguages(const char* table, const std::function<void(int)>& loadScript);

// Weapon names; weapon level L shows record (L - 1) / 20.
class WeaponScript {
public:
    static constexpr int MAX_WEAPONS = 85;
    struct ScriptLocale {
        std::array<WeaponInfo, MAX_WEAPONS> m_WeaponInfo{};
    };

    TextParser m_TextParser;
    std::unique_ptr<std::array<ScriptLocale, MAX_LANGUAGES>> m_WeaponInfoLocale;

    void Setup(const platform::TextAssets& assets);
    void LoadScript(int eLocale);
    std::span<const WeaponInfo> m_WeaponInfo() const;

private:
    const platform::TextAssets* m_pAssets = nullptr;
};

// Names and cut-scene descriptions of the nine transports.
class TransportScript {
public:
    static constexpr int MAX_TRANSPORTS = 9;
    struct ScriptLocale {
        std::array<TransportInfo, MAX_TRANSPORTS> m_TransportInfo{};
    };

    TextParser m_TextParser;
    std::unique_ptr<std::array<ScriptLocale, MAX_LANGUAGES>> m_TransportInfoLocale;

    void Setup(const platform::TextAssets& assets);
    void LoadScript(int eLocale);
    std::span<const TransportInfo> m_TransportInfo() const;

private:
    const platform::TextAssets* m_pAssets = nullptr;
};

// The 24 treasures with their base prices and incomes.
class PropertyScript {
public:
    static constexpr int MAX_PROPERTIES = 24;
    struct ScriptLocale {
        std::array<PropertyInfo, MAX_PROPERTIES> m_PropertyInfo{};
    };

    TextParser m_TextParser;
    std::unique_ptr<std::array<ScriptLocale, MAX_LANGUAGES>> m_PropertyInfoLocale;

    void Setup(const platform::TextAssets& assets);
    void LoadScript(int eLocale);
    std::span<const PropertyInfo> m_PropertyInfo() const;

private:
    const platform::TextAssets* m_pAssets = nullptr;
};

// Pets with their stone costs and adventure days.
class PetScript {
public:
    static constexpr int MAX_PETS = 5;
    struct ScriptLocale {
        std::array<PetInfo, MAX_PETS> m_PetInfo{};
    };

    TextParser m_TextParser;
    std::unique_ptr<std::array<ScriptLocale, MAX_LANGUAGES>> m_PetInfoLocale;

    void Setup(const platform::TextAssets& assets);
    void LoadScript(int eLocale);
    std::span<const PetInfo> m_PetInfo() const;

private:
    const platform::TextAssets* m_pAssets = nullptr;
};

// Skills with their stone and scroll prices, indexed by SKILLS.
class SkillScript {
public:
    static constexpr int MAX_SCRIPT_SKILLS = 5;
    struct ScriptLocale {
        std::array<SkillInfo, MAX_SCRIPT_SKILLS> m_SkillInfo{};
    };

    TextParser m_TextParser;
    std::unique_ptr<std::array<ScriptLocale, MAX_LANGUAGES>> m_SkillInfoLocale;

    void Setup(const platform::TextAssets& assets);
    void LoadScript(int eLocale);
    std::span<const SkillInfo> m_SkillInfo() const;

private:
    const platform::TextAssets* m_pAssets = nullptr;
};

// The 14 tower ranks; record r - 1 is rank r.
class RankScript {
public:
    static constexpr int MAX_RANKS = 14;
    struct ScriptLocale {
        std::array<RankInfo, MAX_RANKS> m_RankInfo{};
    };

    TextParser m_TextParser;
    std::unique_ptr<std::array<ScriptLocale, MAX_LANGUAGES>> m_RankInfoLocale;

    void Setup(const platform::TextAssets& assets);
    void LoadScript(int eLocale);
    std::span<const RankInfo> m_RankInfo() const;

private:
    const platform::TextAssets* m_pAssets = nullptr;
};

// Lines of the hero's speech balloon.
class SpeechScript {
public:
    static constexpr int MAX_SPEECHES = 51;
    struct ScriptLocale {
        std::array<SpeechInfo, MAX_SPEECHES> m_SpeechInfo{};
    };

    TextParser m_TextParser;
    std::unique_ptr<std::array<ScriptLocale, MAX_LANGUAGES>> m_SpeechInfoLocale;

    void Setup(const platform::TextAssets& assets);
    void LoadScript(int eLocale);
    std::span<const SpeechInfo> m_SpeechInfo() const;

private:
    const platform::TextAssets* m_pAssets = nullptr;
};

// One field as the game reads it: int and unsigned 64-bit fields from the number
// buffer, texts from the text buffer, whatever kind the token had.
inline void readScriptValue(TextParser& parser, int& value) {
    parser.GET_INT_VALUE(value);
}
inline void readScriptValue(TextParser& parser, std::uint64_t& value) {
    parser.GET_INT_VALUE(value);
}
inline void readScriptValue(TextParser& parser, std::string& value) {
    parser.GET_STRING_VALUE(value);
}

// Fills every record of the span, field by field, from an open parser.
template <class Record> void readScriptRecords(TextParser& parser, std::span<Record> records) {
    for (Record& record : records)
        forEachField(record, [&](const char*, auto& value) { readScriptValue(parser, value); });
}

} // namespace hs
