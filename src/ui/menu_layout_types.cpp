#include "ui/menu_layout_types.hpp"

#include "engine/layout_registry.hpp"
#include "ui/list_menu.hpp"

namespace hs {

void RegisterMenuLayoutTypes(engine::LayoutRegistry& r) {
    // What an entry does is the console operation its button names ("ListMenu.OnClickMenuSave").
    r.add<ListMenu>("ListMenu");
}

} // namespace hs
