#pragma once
// Builds the weapon and transport tabs into a scene: the row templates and the objects of
// their layout, under the holders of tabs 0 and 1.

#include "engine/layout.hpp"

namespace hs {

namespace engine {
class Scene;
}

inline constexpr const char* kUpgradeListsLayout = "layouts/upgrade_lists.xml";

// The weapon row, the transport row and the storage row.
void AddUpgradeTemplates(engine::Scene& scene);
// The templates and the two lists of the layout.
engine::LayoutInstance AddUpgradeLists(engine::Scene& scene, const engine::LayoutRegistry& types);

} // namespace hs
