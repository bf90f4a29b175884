// The two upgrade lists' fields and operations for the developer console, under
// "TabWeaponScrollView." and "TabTransportScrollView.": each row's shown texts and flags by
// row number (get TabWeaponScrollView.m_Title[3]), and the buy buttons by row number, so
// that a script buys the way a player taps.

#include "economy/balance_controller.hpp"
#include "engine/console_registry.hpp"
#include "engine/scene.hpp"
#include "faces/scene_names.hpp"
#include "faces/sound_controller_face.hpp"
#include "ui/upgrade_lists.hpp"

#include <string>

namespace hs {

namespace {

// The row of a list the console names; a row the list does not have is an error naming the
// rows there are.
template <class List> ItemCellData& consoleRow(const List& list, const char* listName, int iIndex) {
    ItemCellData* item = list.Row(iIndex);
    if (!item)
        throw engine::ConsoleError(std::string(listName) + " has no row " + std::to_string(iIndex) +
                                   (list.grid && list.grid->count() > 0
                                        ? " (rows 0.." + std::to_string(list.grid->count() - 1) + ")"
                                        : " (the list is not built yet)"));
    return *item;
}

template <class List>
void registerRows(engine::ConsoleRegistry::Scope& c, const List& list, const char* name, std::size_t rows) {
    const auto row = [&list, name](std::size_t i) -> const ItemCellData& {
        return consoleRow(list, name, static_cast<int>(i));
    };
    c.elements("m_IconName", rows, [row](std::size_t i) { return row(i).m_IconName; });
    c.elements("m_Title", rows, [row](std::size_t i) { return row(i).m_Title; });
    c.elements("m_Level", rows, [row](std::size_t i) { return row(i).m_Level; });
    c.elements("m_Value", rows, [row](std::size_t i) { return row(i).m_Value; });
    c.elements("m_Upgrade", rows, [row](std::size_t i) { return row(i).m_Upgrade; });
    c.elements("m_Cost", rows, [row](std::size_t i) { return row(i).m_Cost; });
    c.elements("m_iLevel", rows, [row](std::size_t i) { return row(i).m_iLevel; });
    c.elements("m_bButtonEnabled", rows, [row](std::size_t i) { return row(i).m_bButtonEnabled; });
    c.elements("m_bCellEnabled", rows, [row](std::size_t i) { return row(i).m_bCellEnabled; });
    c.getter("Count", [&list] { return list.grid->count(); });
    c.getter("FirstVisibleRow", [&list] { return list.grid->firstVisibleRow(); });
    c.getter("IsInitialized", [&list] { return list.IsInitialized(); });
}

// A tap on a button the row shows disabled does nothing, as on the screen.
bool pressable(const ItemCellData& item, engine::Scene& scene) {
    if (!item.m_bButtonEnabled)
        return false;
    scene.require<SoundControllerFace>(names::kSound).PlaySound(CLICK);
    return true;
}

} // namespace

void TabWeaponScrollView::registerConsole() {
    auto c = scene().console().scope(names::kWeaponList);
    registerRows(c, *this, names::kWeaponList, static_cast<std::size_t>(count));
    c.operation("RefreshList", [this](bool bCheckCostOnly) { RefreshList(bCheckCostOnly); });
    c.operation("ScrollToActiveCell", [this] { ScrollToActiveCell(); });
    // The buy button of a row: true when the economy took the purchase.
    c.operation("OnClickBuy", [this](int iIndex) {
        ItemCellData& item = consoleRow(*this, names::kWeaponList, iIndex);
        return pressable(item, scene()) && BuyWeapon(item.m_iLevel);
    });
    c.operation("OnClickStorage",
                [this] { return pressable(m_StorageCell, scene()) && BuyStorage(m_StorageCell.m_iLevel); });
    c.getter("m_StorageCell.m_Title", [this] { return m_StorageCell.m_Title; });
    c.getter("m_StorageCell.m_Level", [this] { return m_StorageCell.m_Level; });
    c.getter("m_StorageCell.m_Value", [this] { return m_StorageCell.m_Value; });
    c.getter("m_StorageCell.m_Upgrade", [this] { return m_StorageCell.m_Upgrade; });
    c.getter("m_StorageCell.m_Cost", [this] { return m_StorageCell.m_Cost; });
    c.getter("m_StorageCell.m_iLevel", [this] { return m_StorageCell.m_iLevel; });
    c.getter("m_StorageCell.m_bButtonEnabled", [this] { return m_StorageCell.m_bButtonEnabled; });
}

void TabTransportScrollView::registerConsole() {
    auto c = scene().console().scope(names::kTransportList);
    registerRows(c, *this, names::kTransportList, static_cast<std::size_t>(count));
    c.operation("RefreshList", [this](bool bCheckCostOnly) { RefreshList(bCheckCostOnly); });
    c.operation("OnClickBuy", [this](int iIndex) {
        ItemCellData& item = consoleRow(*this, names::kTransportList, iIndex);
        return pressable(item, scene()) && BuyTransport(iIndex, item.m_iLevel);
    });
}

} // namespace hs
