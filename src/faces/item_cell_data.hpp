#pragma once
// ItemCellData: the data of one row of the game's lists (shop tabs, rank table, gallery and
// status). Each list fills the fields it shows; the rest stay empty.

#include "engine/recycling_list.hpp"

#include <memory>
#include <string>

namespace hs {

class ItemCellData : public engine::ListItem {
public:
    int m_Index = 0;
    std::string m_IconName;
    std::string m_Title;
    std::string m_Level;
    std::string m_Value;
    std::string m_Description;
    std::string m_Upgrade;
    std::string m_Cost;
    // The level the row's buy button passes to the purchase.
    int m_iLevel = 0;
    bool m_bButtonEnabled = false;
    bool m_bCellEnabled = false;
    int Index() const override { return m_Index; }
};

// The lists' maintenance hooks (EV_Add, EV_Remove, EV_RemoveAll): an empty row at the end,
// the first row gone, every row gone. No game rule runs.
inline void AppendEmptyRow(engine::RecyclingList& grid) {
    auto item = std::make_shared<ItemCellData>();
    item->m_Index = grid.count();
    grid.append(std::move(item));
}
inline void RemoveFirstRow(engine::RecyclingList& grid) {
    if (grid.count() > 0)
        grid.removeAt(0);
}

} // namespace hs
