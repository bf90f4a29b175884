#include "ui/menu_setup.hpp"

#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "faces/scene_names.hpp"
#include "ui/list_menu.hpp"

namespace hs {

engine::LayoutInstance AddMenu(engine::Scene& scene, const engine::LayoutRegistry& types) {
    engine::LayoutInstance menu = engine::loadLayout(scene, kMenuLayout, types);
    // The open button belongs to the frame's money strip; its handler is the menu's.
    if (engine::SceneObject* open = scene.findObject(names::kMenuButton))
        if (open->getComponent<engine::Button>() && !open->getComponent<ListMenu>())
            open->addComponent<ListMenu>();
    return menu;
}

} // namespace hs
