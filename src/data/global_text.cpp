/*
 * Loads the localized text files into one map per language and serves lookups from them. Setup
 * creates the maps and then has LoadScript fill each from a stream of id and text tokens. The
 * static Text and Get read the shared instance through ScriptTool::m_iLanguage at each call, so a
 * language change takes effect at the next lookup without a reload.
 */
#include "data/global_text.hpp"

#include "data/script_tables.hpp"

#include <stdexcept>

namespace hs {

namespace {

// Gives Texts something to return by reference when there is no map to hand out.
const std::unordered_map<int, std::string>& emptyTexts() {
    static const std::unordered_map<int, std::string> empty;
    return empty;
}

// Closes the parser however the load ends, so the next file starts from a closed reader.
struct CloseOnExit {
    TextParser& parser;
    ~CloseOnExit() { parser.CloseTextFile(); }
};

} // namespace

GlobalText& GlobalText::Instance() {
    static GlobalText instance;
    return instance;
}

const std::unordered_map<int, std::string>& GlobalText::Text() {
    return Instance().Texts(ScriptTool::m_iLanguage);
}

const std::string& GlobalText::Get(int id) {
    const auto& texts = Text();
    auto it = texts.find(id);
    if (it == texts.end())
        throw std::out_of_range("GlobalText: no text id " + std::to_string(id) + " in " +
                                languageName(ScriptTool::m_iLanguage));
    return it->second;
}

const std::unordered_map<int, std::string>& GlobalText::Texts(int eLocale) const {
    if (!m_TextLocale || !isValidLanguage(eLocale))
        return emptyTexts();
    return (*m_TextLocale)[static_cast<std::size_t>(eLocale)].m_Texts;
}

// Only the address of assets is kept, so it must stay alive for as long as LoadScript may be
// called. A second Setup replaces the maps, which ends references obtained from the old ones.
void GlobalText::Setup(const platform::TextAssets& assets) {
    m_pAssets = &assets;
    m_TextLocale = std::make_unique<std::array<ScriptLocale, MAX_LANGUAGES>>();
    setupScriptLanguages("GlobalText", [this](int l) { LoadScript(l); });
}

void GlobalText::LoadScript(int eLocale) {
    if (!isValidLanguage(eLocale))
        return;
    if (!m_TextLocale)
        throw std::logic_error("GlobalText.LoadScript before Setup");
    std::string resource = scriptResourceName("text", eLocale);
    // The map is not cleared first, so loading a language again without a new Setup fails at its
    // first repeated id.
    auto& texts = (*m_TextLocale)[static_cast<std::size_t>(eLocale)].m_Texts;

    m_TextParser.OpenTextString(loadScriptText(*m_pAssets, resource));
    CloseOnExit close{m_TextParser};
    try {
        for (;;) {
            int id = 0;
            m_TextParser.GET_INT_VALUE(id);
            // The end of the file is a normal finish only here, where an id would start.
            if (m_TextParser.GetResult() == SCRIPT_TYPE_EOF)
                break;
            // Kept before the text is read, because the next token moves the parser's line on.
            int line = m_TextParser.tokenLine();
            std::string text;
            m_TextParser.GET_STRING_VALUE(text);
            if (!texts.emplace(id, expandLineBreaks(text)).second)
                throw ScriptLoadError(resource, "duplicate text id " + std::to_string(id) + " at line " +
                                                    std::to_string(line));
        }
    } catch (const ScriptFormatError& e) {
        throw ScriptLoadError(resource, e.what());
    }
}

// References returned earlier by Get or Text into the maps end here.
void GlobalText::Reset() {
    m_TextLocale.reset();
    m_pAssets = nullptr;
}

std::string GlobalText::expandLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // There is no escape for the pair itself: two backslashes and an n give one backslash and
        // a line feed. A backslash at the very end is copied as it is.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace hs
