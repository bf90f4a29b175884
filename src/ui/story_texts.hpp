#pragma once
// Texts of the story and gallery windows. The windows' fixed labels name their text ids in
// the layouts and are filled in the current language whenever a window or page is shown.

#include <string_view>

namespace hs {

namespace engine {
class SceneObject;
}

// Text ids the status page formats.
enum STORY_TEXT : int {
    TEXT_STATUS_DAY = 31,
    TEXT_NAME_LEVEL = 32,
    TEXT_STATUS_ATTACK = 33,
    TEXT_STATUS_TOUCH_BONUS = 34,
    TEXT_STATUS_STORAGE = 35,
    TEXT_STATUS_SELL = 36,
    TEXT_STATUS_TOWER = 37,
};

// Every label under root (inactive ones too) that names a text id gets that text; a missing
// id reads as empty, logged once for `screen`.
void FillLayoutTexts(engine::SceneObject& root, std::string_view screen);

} // namespace hs
