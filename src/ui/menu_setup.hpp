#pragma once
// Builds the menu into the game scene: its panel under the menu layer, and the handler of the
// button that opens it.

#include "engine/layout.hpp"

namespace hs {

namespace engine {
class Scene;
}

inline constexpr const char* kMenuLayout = "layouts/menu.xml";

// The menu's layout; the frame's menu button (when the scene has one) gets its ListMenu, so
// that its "ListMenu.OnClickMenu" opens the panel.
engine::LayoutInstance AddMenu(engine::Scene& scene, const engine::LayoutRegistry& types);

} // namespace hs
