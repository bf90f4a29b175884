/*
 * Turns the encrypted table files into fixed arrays of records, one array per language. For each
 * table class, Setup() stores the asset source, allocates the arrays and drives LoadScript()
 * through setupScriptLanguages(). A load builds the resource name, decrypts the text to UTF-16,
 * opens it in the class's own parser and fills the records in place. The getters choose the array
 * from ScriptTool::m_iLanguage at the moment of the call, so a language change needs no reload.
 * The asset source is held by pointer and must outlive later LoadScript() calls.
 */
#include "data/script_tables.hpp"

#include "platform/base64.hpp"
#include "platform/crypto.hpp"
#include "platform/log.hpp"
#include "platform/text_assets.hpp"
#include "platform/utf.hpp"

#include <functional>

namespace hs {

namespace {

constexpr int kSetupOrder[] = {KOREAN, ENGLISH, JAPANESE, TCHINESE};

// Guards the dereference of both the locale array and m_pAssets: Setup() assigns the two together,
// so testing the array covers the pointer as well.
void requireSetUp(const char* table, bool setUp) {
    if (!setUp)
        throw std::logic_error(std::string(table) + ".LoadScript before Setup");
}

// The text is fetched and decrypted before the parser is opened, so a resource that fails there
// leaves the parser and the old records as they were. A bad number comes later, when the records
// before it have already been overwritten.
template <class Record, std::size_t N>
void loadRecords(TextParser& parser, const platform::TextAssets& assets, std::string_view table, int eLocale,
                 std::array<Record, N>& records) {
    std::string resource = scriptResourceName(table, eLocale);
    parser.OpenTextString(loadScriptText(assets, resource));
    try {
        // Record is spelled out because the parameter is a std::span: template deduction would not
        // look through the conversion from std::array.
        readScriptRecords<Record>(parser, records);
    } catch (const ScriptFormatError& e) {
        // The parser knows only the line, so its error is wrapped again with the resource name.
        // Closing first drops the text and leaves the parser ready for the next language.
        parser.CloseTextFile();
        throw ScriptLoadError(resource, e.what());
    }
    parser.CloseTextFile();
}

// Locales is the unique_ptr to the per-language array, and the member pointer names the record
// array inside one ScriptLocale, which lets one body serve every getter. The span refers to the
// table's own storage: one taken before a language change goes on showing the old language.
template <class Locales, class Records>
auto currentRecords(const Locales& locales, Records Locales::element_type::value_type::*records)
    -> std::span<const typename Records::value_type> {
    // Covers a table before Setup() and the start value -1 of m_iLanguage; both give an empty span
    // instead of a bad index.
    if (!locales || !isValidLanguage(ScriptTool::m_iLanguage))
        return {};
    return (*locales)[static_cast<std::size_t>(ScriptTool::m_iLanguage)].*records;
}

} // namespace

// Loads the languages in their fixed order and stops at the first failure, so a broken
// file never leaves a later language half-read behind a message about an earlier one.
void setupScriptLanguages(const char* table, const std::function<void(int)>& loadScript) {
    for (std::size_t i = 0; i < std::size(kSetupOrder); ++i) {
        try {
            loadScript(kSetupOrder[i]);
        } catch (const std::exception& e) {
            // Names the languages after the failing one. A failure at ENGLISH (i = 1) gives
            // "JAPANESE, TCHINESE"; one at TCHINESE (i = 3) leaves the list empty, and the message
            // then drops its last clause.
            std::string skipped;
            for (std::size_t j = i + 1; j < std::size(kSetupOrder); ++j)
                skipped += (skipped.empty() ? "" : ", ") + languageName(kSetupOrder[j]);
            platform::log::error(std::string(table) + ": " + e.what() + "; " + languageName(kSetupOrder[i]) +
                                 " keeps the records read before" +
                                 (skipped.empty() ? std::string() : "; not loaded: " + skipped));
            // The failure ends here and is not rethrown, so Setup() returns normally and the log
            // is where the reason shows.
            return;
        }
    }
}

// The base class is initialized before the members, so what() is built from both strings while
// they are still whole; only then are they moved.
ScriptLoadError::ScriptLoadError(std::string resource, std::string reason)
    : std::runtime_error(resource + ": " + reason), m_resource(std::move(resource)),
      m_reason(std::move(reason)) {}

std::string scriptResourceName(std::string_view table, int eLocale) {
    // Indexed by the LANGUAGES value, so the order must follow that enum. JAPANESE is 2 and picks
    // "script/jpn/".
    static constexpr const char* kFolders[] = {"script/", "script/eng/", "script/jpn/", "script/twn/"};
    // Must come before the lookup: -1 or MAX_LANGUAGES would index outside the four folders.
    if (!isValidLanguage(eLocale))
        return {};
    return kFolders[eLocale] + std::string(table);
}

std::u16string loadScriptText(const platform::TextAssets& assets, std::string_view resourceName) {
    std::string resource(resourceName);
    std::optional<std::string> text = assets.load(resourceName);
    if (!text) {
        // The described place is added only when it tells more than the resource name itself, to
        // keep the message from saying the same thing twice.
        std::string where = assets.describe(resourceName);
        throw ScriptLoadError(resource, where == resource ? "missing" : "missing (" + where + ")");
    }
    std::string plain;
    // Errors of the key, the Base64 layer and the cipher all become ScriptLoadError, so a caller
    // learns which resource failed and handles one type.
    try {
        plain = ScriptTool::decryptData(*text);
    } catch (const platform::Base64Error& e) {
        throw ScriptLoadError(resource, e.what());
    } catch (const platform::CryptoError& e) {
        throw ScriptLoadError(resource, e.what());
    } catch (const ScriptKeyError& e) {
        throw ScriptLoadError(resource, e.what());
    }
    return platform::utf8ToUtf16(plain);
}

// The pointer and the array must be in place before the languages are run, since LoadScript() uses
// both. A second call replaces the array, which ends the life of spans handed out earlier.
void WeaponScript::Setup(const platform::TextAssets& assets) {
    m_pAssets = &assets;
    m_WeaponInfoLocale = std::make_unique<std::array<ScriptLocale, MAX_LANGUAGES>>();
    setupScriptLanguages("WeaponScript", [this](int l) { LoadScript(l); });
}

void WeaponScript::LoadScript(int eLocale) {
    // Comes before the set-up check, so a value outside the four languages is ignored even on a
    // table that was never set up.
    if (!isValidLanguage(eLocale))
        return;
    requireSetUp("WeaponScript", m_WeaponInfoLocale != nullptr);
    loadRecords(m_TextParser, *m_pAssets, RecordLayout<WeaponInfo>::kTable, eLocale,
                (*m_WeaponInfoLocale)[eLocale].m_WeaponInfo);
}

std::span<const WeaponInfo> WeaponScript::m_WeaponInfo() const {
    return currentRecords(m_WeaponInfoLocale, &ScriptLocale::m_WeaponInfo);
}

void TransportScript::Setup(const platform::TextAssets& assets) {
    m_pAssets = &assets;
    m_TransportInfoLocale = std::make_unique<std::array<ScriptLocale, MAX_LANGUAGES>>();
    // The lambda is used only during this call, so capturing this creates no lasting tie to the
    // table.
    setupScriptLanguages("TransportScript", [this](int l) { LoadScript(l); });
}

void TransportScript::LoadScript(int eLocale) {
    if (!isValidLanguage(eLocale))
        return;
    requireSetUp("TransportScript", m_TransportInfoLocale != nullptr);
    loadRecords(m_TextParser, *m_pAssets, RecordLayout<TransportInfo>::kTable, eLocale,
                (*m_TransportInfoLocale)[eLocale].m_TransportInfo);
}

std::span<const TransportInfo> TransportScript::m_TransportInfo() const {
    return currentRecords(m_TransportInfoLocale, &ScriptLocale::m_TransportInfo);
}

void PropertyScript::Setup(const platform::TextAssets& assets) {
    m_pAssets = &assets;
    // One allocation holds 4 x 24 = 96 value-initialized records, so a language that is never
    // loaded still reads as default records.
    m_PropertyInfoLocale = std::make_unique<std::array<ScriptLocale, MAX_LANGUAGES>>();
    setupScriptLanguages("PropertyScript", [this](int l) { LoadScript(l); });
}

void PropertyScript::LoadScript(int eLocale) {
    if (!isValidLanguage(eLocale))
        return;
    requireSetUp("PropertyScript", m_PropertyInfoLocale != nullptr);
    loadRecords(m_TextParser, *m_pAssets, RecordLayout<PropertyInfo>::kTable, eLocale,
                (*m_PropertyInfoLocale)[eLocale].m_PropertyInfo);
}

std::span<const PropertyInfo> PropertyScript::m_PropertyInfo() const {
    return currentRecords(m_PropertyInfoLocale, &ScriptLocale::m_PropertyInfo);
}

void PetScript::Setup(const platform::TextAssets& assets) {
    m_pAssets = &assets;
    m_PetInfoLocale = std::make_unique<std::array<ScriptLocale, MAX_LANGUAGES>>();
    setupScriptLanguages("PetScript", [this](int l) { LoadScript(l); });
}

void PetScript::LoadScript(int eLocale) {
    if (!isValidLanguage(eLocale))
        return;
    requireSetUp("PetScript", m_PetInfoLocale != nullptr);
    loadRecords(m_TextParser, *m_pAssets, RecordLayout<PetInfo>::kTable, eLocale,
                (*m_PetInfoLocale)[eLocale].m_PetInfo);
}

// After Setup() the span has its full length of MAX_PETS even when loading failed; its size does
// not tell whether the file was read.
std::span<const PetInfo> PetScript::m_PetInfo() const {
    return currentRecords(m_PetInfoLocale, &ScriptLocale::m_PetInfo);
}

void SkillScript::Setup(const platform::TextAssets& assets) {
    m_pAssets = &assets;
    m_SkillInfoLocale = std::make_unique<std::array<ScriptLocale, MAX_LANGUAGES>>();
    setupScriptLanguages("SkillScript", [this](int l) { LoadScript(l); });
}

void SkillScript::LoadScript(int eLocale) {
    if (!isValidLanguage(eLocale))
        return;
    requireSetUp("SkillScript", m_SkillInfoLocale != nullptr);
    // The earlier check keeps eLocale within 0 to 3, which makes it a valid index here.
    loadRecords(m_TextParser, *m_pAssets, RecordLayout<SkillInfo>::kTable, eLocale,
                (*m_SkillInfoLocale)[eLocale].m_SkillInfo);
}

std::span<const SkillInfo> SkillScript::m_SkillInfo() const {
    return currentRecords(m_SkillInfoLocale, &ScriptLocale::m_SkillInfo);
}

void RankScript::Setup(const platform::TextAssets& assets) {
    m_pAssets = &assets;
    m_RankInfoLocale = std::make_unique<std::array<ScriptLocale, MAX_LANGUAGES>>();
    setupScriptLanguages("RankScript", [this](int l) { LoadScript(l); });
}

// Called directly, a failure reaches the caller as an exception; only the path through Setup()
// turns it into a log line.
void RankScript::LoadScript(int eLocale) {
    if (!isValidLanguage(eLocale))
        return;
    requireSetUp("RankScript", m_RankInfoLocale != nullptr);
    loadRecords(m_TextParser, *m_pAssets, RecordLayout<RankInfo>::kTable, eLocale,
                (*m_RankInfoLocale)[eLocale].m_RankInfo);
}

std::span<const RankInfo> RankScript::m_RankInfo() const {
    return currentRecords(m_RankInfoLocale, &ScriptLocale::m_RankInfo);
}

void SpeechScript::Setup(const platform::TextAssets& assets) {
    m_pAssets = &assets;
    m_SpeechInfoLocale = std::make_unique<std::array<ScriptLocale, MAX_LANGUAGES>>();
    setupScriptLanguages("SpeechScript", [this](int l) { LoadScript(l); });
}

void SpeechScript::LoadScript(int eLocale) {
    if (!isValidLanguage(eLocale))
        return;
    requireSetUp("SpeechScript", m_SpeechInfoLocale != nullptr);
    // Reloading writes over the same 51 records without clearing them first. If it fails part way,
    // the new records stand before the old ones.
    loadRecords(m_TextParser, *m_pAssets, RecordLayout<SpeechInfo>::kTable, eLocale,
                (*m_SpeechInfoLocale)[eLocale].m_SpeechInfo);
}

std::span<const SpeechInfo> SpeechScript::m_SpeechInfo() const {
    return currentRecords(m_SpeechInfoLocale, &ScriptLocale::m_SpeechInfo);
}

} // namespace hs
