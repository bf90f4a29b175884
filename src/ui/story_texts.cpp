/*
 * Fills the labels under a root from their text ids; a label with a negative id keeps the text it
 * has.
 */
#include "ui/story_texts.hpp"

#include "data/screen_text.hpp"
#include "engine/scene_object.hpp"
#include "engine/widgets.hpp"

namespace hs {

void FillLayoutTexts(engine::SceneObject& root, std::string_view screen) {
    for (engine::Label* label : root.getComponentsInChildren<engine::Label>(true))
        if (label->textId >= 0)
            label->text = ScreenText(label->textId, screen);
}

} // namespace hs
