#include "data/screen_text.hpp"

#include "data/global_text.hpp"
#include "platform/log.hpp"

#include <set>

namespace hs {

namespace {
// True the first time a screen reports a kind of fault: a language without an id (or no text
// table at all, as in a bare headless run) would otherwise log at every refresh.
bool firstTime(std::string_view screen, char kind) {
    static std::set<std::string, std::less<>> seen;
    std::string key(screen);
    key += kind;
    return seen.insert(std::move(key)).second;
}
} // namespace

const std::string& ScreenText(int id, std::string_view screen) {
    const auto& texts = GlobalText::Text();
    if (auto it = texts.find(id); it != texts.end())
        return it->second;
    static const std::string empty;
    if (firstTime(screen, 't'))
        platform::log::warning(std::string(screen) + ": the text table has no id " + std::to_string(id) +
                               " in the current language");
    return empty;
}

std::string ScreenFormat(const std::string& composite, std::initializer_list<platform::FormatArg> args,
                         std::string_view screen) {
    try {
        return platform::formatComposite(composite, args);
    } catch (const platform::FormatError& e) {
        if (firstTime(screen, 'f'))
            platform::log::warning(std::string(screen) + ": \"" + composite +
                                   "\" is not a usable format: " + e.what());
        return composite;
    }
}

} // namespace hs
