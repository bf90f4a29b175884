#pragma once
// Builds the shop tabs into a scene: the row templates of the treasure and potion lists and
// the objects of their layout.

#include "engine/layout.hpp"

namespace hs {

namespace engine {
class Scene;
}

inline constexpr const char* kShopListsLayout = "layouts/shop_lists.xml";

// The treasure and the potion row templates.
void AddShopTemplates(engine::Scene& scene);
// The templates and the three tabs of the shop's layout.
engine::LayoutInstance AddShopLists(engine::Scene& scene, const engine::LayoutRegistry& types);

} // namespace hs
