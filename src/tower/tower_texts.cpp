/*
 * Looks up and formats the tower's texts through the shared screen-text functions, passing the
 * controller's name with each request.
 */
#include "tower/tower_texts.hpp"

#include "data/screen_text.hpp"

namespace hs {

const std::string& towerText(int id) {
    return ScreenText(id, "HoardspireController");
}

std::string towerFormatText(const std::string& composite, std::initializer_list<platform::FormatArg> args) {
    return ScreenFormat(composite, args, "HoardspireController");
}

std::string towerFormat(int id, std::initializer_list<platform::FormatArg> args) {
    return towerFormatText(towerText(id), args);
}

} // namespace hs
