#pragma once
// ItemCellData: the data of one row of the game's lists (shop tabs, rank table, gallery and
// status). Each list fills the fields it shows; the rest stay empty.

#include "engine/recycling_list.hpp"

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

} // namespace hs
