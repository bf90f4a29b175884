#include "tower/tower_texts.hpp"

#include "data/global_text.hpp"
#include "platform/log.hpp"

namespace hs {

const std::string& towerText(int id) {
    const auto& texts = GlobalText::Text();
    auto it = texts.find(id);
    if (it != texts.end())
        return it->second;
    // A language without the id (or no text table, as in a bare headless run) leaves the
    // label empty rather than stopping the frame; said once, not every refresh.
    static const std::string empty;
    static bool warned = false;
    if (!warned) {
        warned = true;
        platform::log::warning("HoardspireController: the text table has no id " + std::to_string(id) +
                               " in the current language");
    }
    return empty;
}

std::string towerFormatText(const std::string& composite, std::initializer_list<platform::FormatArg> args) {
    try {
        return platform::formatComposite(composite, args);
    } catch (const platform::FormatError& e) {
        platform::log::warning("HoardspireController: \"" + composite +
                               "\" is not a usable format: " + e.what());
        return composite;
    }
}

std::string towerFormat(int id, std::initializer_list<platform::FormatArg> args) {
    return towerFormatText(towerText(id), args);
}

} // namespace hs
