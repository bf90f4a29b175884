/*
 * Copies one list item into the labels, icon and button of the row view that displays it. Both
 * view classes go through the same template and differ in the label that receives the value; the
 * second also names its button after the row.
 */
#include "engine/scene_object.hpp"
#include "engine/widgets.hpp"
#include "ui/upgrade_lists.hpp"

namespace hs {

namespace {

// The buy button's two pictures. Both names fit the short-string buffer, so switching them
// on a cost-only refresh never allocates.
const std::string kBuyOn = "GUI_upgrade_buy";
const std::string kBuyOff = "GUI_upgrade_off";

template <class Cell> void showRow(Cell& cell, engine::Label* value, const ItemCellData& item) {
    cell.m_Index = item.Index();
    cell.m_iLevel = item.m_iLevel;
    // Each widget is optional, so a row template may leave some unwired.
    if (cell.m_Icon)
        cell.m_Icon->spriteName = item.m_IconName;
    if (cell.m_Label)
        cell.m_Label->text = item.m_Title;
    if (cell.m_Level)
        cell.m_Level->text = item.m_Level;
    if (value)
        value->text = item.m_Value;
    if (cell.m_Upgrade)
        cell.m_Upgrade->text = item.m_Upgrade;
    if (cell.m_Cost)
        cell.m_Cost->text = item.m_Cost;
    if (cell.m_Button) {
        cell.m_Button->interactable = item.m_bButtonEnabled;
        if (auto* picture = cell.m_Button->object().template getComponent<engine::Sprite>())
            picture->spriteName = item.m_bButtonEnabled ? kBuyOn : kBuyOff;
        // Sprite and normalSprite get the same name, so the button's two records of its picture
        // agree.
        cell.m_Button->normalSprite = item.m_bButtonEnabled ? kBuyOn : kBuyOff;
    }
    // Shown only when both flags are off, as for a locked cart; an open row that is merely too
    // expensive keeps it hidden.
    if (cell.m_Disable)
        cell.m_Disable->object().setActive(!item.m_bButtonEnabled && !item.m_bCellEnabled);
}

} // namespace

void TabWeaponCellData::UpdateData(engine::ListItem& data) {
    if (auto* item = dynamic_cast<ItemCellData*>(&data))
        showRow(*this, m_Attack, *item);
}

void TabTransportCellData::UpdateData(engine::ListItem& data) {
    auto* item = dynamic_cast<ItemCellData*>(&data);
    if (!item)
        return;
    // Compared before showRow, which copies the new index into m_Index and would make the two
    // equal.
    const bool rebound = item->Index() != m_Index;
    showRow(*this, m_Amount, *item);
    if (rebound && m_Button && !m_ButtonNamePrefix.empty())
        m_Button->object().setName(m_ButtonNamePrefix + std::to_string(m_Index));
}

} // namespace hs
