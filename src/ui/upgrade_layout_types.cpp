/*
 * Registers the two upgrade lists by type name, so a layout can create them, set their row count
 * and wire the weapon tab's storage holder.
 */
#include "ui/upgrade_layout_types.hpp"

#include "engine/layout_registry.hpp"
#include "ui/upgrade_lists.hpp"

namespace hs {

void RegisterUpgradeLayoutTypes(engine::LayoutRegistry& r) {
    r.add<TabWeaponScrollView>("TabWeaponScrollView")
        .property("count", &TabWeaponScrollView::count, {0, 85})
        .wire("m_StorageCellHolder", &TabWeaponScrollView::m_StorageCellHolder);
    r.add<TabTransportScrollView>("TabTransportScrollView")
        .property("count", &TabTransportScrollView::count, {0, 9});
}

} // namespace hs
