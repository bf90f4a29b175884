#include "data/screen_text.hpp"
#include "data/script_tables.hpp"
#include "economy/balance_controller.hpp"
#include "engine/scene.hpp"
#include "faces/scene_names.hpp"
#include "platform/format.hpp"
#include "ui/upgrade_lists.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <typeinfo>

namespace hs {

namespace {
constexpr const char* kScreen = "TabWeaponScrollView";

// Where the weapon level stands: the model row it is in, the level within that model
// (1..20), and the row to buy, which is the next model's once a model is finished.
struct WeaponPlace {
    int current = 0;
    int within = 1;
    int active = 0;
};

WeaponPlace weaponPlace(int iWeaponLevel) {
    constexpr int per = TabWeaponScrollView::WEAPON_LEVELS_PER_MODEL;
    // A record never holds a level below 1; one that did would read as the first weapon.
    const int w = std::max(iWeaponLevel, 1) - 1;
    WeaponPlace p;
    p.current = w / per;
    p.within = w % per + 1;
    p.active = p.within == per ? p.current + 1 : p.current;
    return p;
}

// The flags of one row the list holds, as a cost-only refresh sets them: only the row to buy
// reads the gold, and only a finished model's row is lit beside it. False when the row is
// not the list's own kind (the full loop then takes over from there).
bool refreshFlags(TabWeaponScrollView& view, const BalanceController& bc, const WeaponPlace& place, int lit,
                  int r) {
    ItemCellData* item = view.Row(r);
    if (!item)
        return false;
    item->m_Index = r;
    const bool buyRow = r == place.active;
    bool buttonEnabled = false;
    if (buyRow) {
        const int k = r == place.current ? place.within : 0;
        buttonEnabled =
            bc.data.m_lMoney >= bc.GetWeaponUpgradeCost(TabWeaponScrollView::WEAPON_LEVELS_PER_MODEL * r + k);
    }
    const bool cellEnabled = buyRow || r == lit;
    if (item->m_bCellEnabled != cellEnabled || item->m_bButtonEnabled != buttonEnabled) {
        item->m_bCellEnabled = cellEnabled;
        item->m_bButtonEnabled = buttonEnabled;
        view.grid->updateCellData(r);
    }
    return true;
}
} // namespace

void TabWeaponScrollView::OnCreate() {
    grid = object().getComponentInChildren<engine::RecyclingList>(true);
    if (!grid)
        throw engine::SceneError("scene '" + scene().name() + "': the weapon list \"" + object().name() +
                                 "\" has no recycling list among its children");
    if (!m_StorageCellHolder)
        throw engine::SceneError("scene '" + scene().name() + "': the weapon list \"" + object().name() +
                                 "\" has no holder wired for the storage row");
    engine::SceneObject& row = scene().Instantiate(names::kStorageCellTemplate,
                                                   m_StorageCellHolder->position(), {}, m_StorageCellHolder);
    m_StorageCellData = row.getComponent<TabTransportCellData>();
    // A row past the weapon table would have no weapon to show.
    count = std::clamp(count, 0, WeaponScript::MAX_WEAPONS);
    registerConsole();
}

void TabWeaponScrollView::OnStart() {
    m_BalanceController = &scene().require<BalanceController>(names::kBalance);
    m_WeaponScript = scene().Find<WeaponScript>(names::kTextScripts);
    RefreshList(false);
    ScrollToActiveCell();
}

void TabWeaponScrollView::OnUpdate(float) {
    if (m_BalanceController->m_bMoneyChanged)
        RefreshList(true);
}

bool TabWeaponScrollView::IsInitialized() const {
    return grid && grid->count() > 0;
}

// Every row 0..count-1 was just set for this place. They are the list's own from then on only
// when the grid holds exactly them: a row of another kind makes the loop append one more.
void TabWeaponScrollView::noteFlagRows(int active, int lit) {
    const int rows = grid->count();
    m_FlagRows = {rows == count, count, active, lit, grid->get(0), grid->get(rows - 1)};
}

bool TabWeaponScrollView::flagRowsHold() const {
    const FlagRows& f = m_FlagRows;
    return f.valid && f.count == count && grid->count() == count && grid->get(0) == f.first &&
           grid->get(count - 1) == f.last;
}

void TabWeaponScrollView::RefreshList(bool bCheckCostOnly) {
    if (count == 0)
        return;
    const bool initialized = IsInitialized();
    const BalanceController& bc = *m_BalanceController;
    const WeaponPlace place = weaponPlace(bc.data.m_iWeaponLevel);
    std::span<const WeaponInfo> weapons;
    if (m_WeaponScript && !bCheckCostOnly)
        weapons = m_WeaponScript->m_WeaponInfo();
    const int lit = place.within == WEAPON_LEVELS_PER_MODEL ? place.current : -1;
    int r = 0;
    if (bCheckCostOnly && initialized && flagRowsHold()) {
        // Every other row is off before and after: the rows that were or are now the row to
        // buy or the lit one are all that can change, visited in row order as the full loop
        // would. One that is not the list's own kind any more sends the loop over them all.
        std::array<int, 4> rows{m_FlagRows.active, m_FlagRows.lit, place.active, lit};
        std::sort(rows.begin(), rows.end());
        r = count;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i] >= 0 && rows[i] < count && (i == 0 || rows[i] != rows[i - 1]) &&
                !refreshFlags(*this, bc, place, lit, rows[i])) {
                r = 0;
                break;
            }
    }
    for (; r < count; ++r) {
        ItemCellData* item = initialized ? Row(r) : nullptr;
        std::shared_ptr<ItemCellData> fresh;
        if (!item) {
            fresh = std::make_shared<ItemCellData>();
            item = fresh.get();
        }
        item->m_Index = r;
        const int k = r < place.current ? WEAPON_LEVELS_PER_MODEL : r == place.current ? place.within : 0;
        const int level = WEAPON_LEVELS_PER_MODEL * r + k;
        if (!bCheckCostOnly) {
            item->m_iLevel = level;
            item->m_IconName = platform::Format("GUI_icon_weapon{0:000}", r + 1);
            item->m_Title = static_cast<std::size_t>(r) < weapons.size()
                                ? weapons[static_cast<std::size_t>(r)].m_strName
                                : std::string();
            item->m_Level = ScreenFormat(ScreenText(TEXT_WEAPON_LEVEL, kScreen), {k}, kScreen);
            item->m_Value = platform::Format("{0}", bc.GetWeaponDamage(k == 0 ? level + 1 : level));
            if (k == WEAPON_LEVELS_PER_MODEL) {
                item->m_Upgrade.clear();
                item->m_Cost = ScreenText(TEXT_UPGRADE_MAX, kScreen);
            } else {
                item->m_Upgrade = ScreenFormat(ScreenText(TEXT_WEAPON_UPGRADE, kScreen), {k, k + 1}, kScreen);
                item->m_Cost = bc.GetWeaponUpgradeCostShort(level);
            }
        }
        const bool buyRow = r == place.active;
        const bool cellEnabled = buyRow || (place.within == WEAPON_LEVELS_PER_MODEL && r == place.current);
        const bool buttonEnabled = buyRow && bc.data.m_lMoney >= bc.GetWeaponUpgradeCost(level);
        const bool changed = item->m_bCellEnabled != cellEnabled || item->m_bButtonEnabled != buttonEnabled;
        item->m_bCellEnabled = cellEnabled;
        item->m_bButtonEnabled = buttonEnabled;
        if (initialized && bCheckCostOnly && changed)
            grid->updateCellData(r);
        if (fresh)
            grid->append(std::move(fresh));
    }
    noteFlagRows(place.active, lit);
    refreshStorage(bCheckCostOnly, initialized);
    if (!bCheckCostOnly || !initialized)
        grid->updateAllCellData();
}

void TabWeaponScrollView::refreshStorage(bool bCheckCostOnly, bool bInitialized) {
    const BalanceController& bc = *m_BalanceController;
    ItemCellData& cell = m_StorageCell;
    const int level = bc.data.m_iStorageLevel;
    const bool atMax = level >= BalanceController::MAX_STORAGELEVEL;
    if (!bCheckCostOnly) {
        cell.m_Index = count;
        cell.m_IconName = "GUI_icon_storage";
        cell.m_Title = ScreenText(TEXT_STORAGE_TITLE, kScreen);
        cell.m_iLevel = level;
        cell.m_Level = ScreenFormat(ScreenText(TEXT_STORAGE_LEVEL, kScreen), {level}, kScreen);
        const std::uint64_t size = bc.GetCurrentStorageSize();
        cell.m_Value = platform::Format("{0}", size);
        // The next level's size only below the maximum, where there is one.
        if (level < BalanceController::MAX_STORAGELEVEL)
            cell.m_Upgrade = platform::Format("+{0}", bc.GetStorageSize(level + 1) - size);
        cell.m_Cost = bc.GetCurrentStorageUpgradeCostShort();
    }
    cell.m_bCellEnabled = true;
    const bool buttonEnabled = !atMax && bc.data.m_lMoney >= bc.GetCurrentStorageUpgradeCost();
    const bool changed = cell.m_bButtonEnabled != buttonEnabled;
    cell.m_bButtonEnabled = buttonEnabled;
    if (atMax) {
        cell.m_Upgrade.clear();
        cell.m_Cost = ScreenText(TEXT_UPGRADE_MAX, kScreen);
    }
    if (m_StorageCellData && (changed || !bCheckCostOnly || !bInitialized))
        m_StorageCellData->UpdateData(cell);
}

void TabWeaponScrollView::ScrollToActiveCell() {
    if (count == 0 || !m_BalanceController)
        return;
    grid->setPosition(weaponPlace(m_BalanceController->data.m_iWeaponLevel).current);
}

bool TabWeaponScrollView::BuyWeapon(int iLevel) {
    const bool bought = m_BalanceController->UpgradeWeapon(iLevel);
    RefreshList(false);
    return bought;
}

bool TabWeaponScrollView::BuyStorage(int iLevel) {
    const bool bought = m_BalanceController->UpgradeStorage(iLevel);
    RefreshList(false);
    return bought;
}

ItemCellData* TabWeaponScrollView::Row(int iIndex) const {
    if (!grid)
        return nullptr;
    // The list checks every row's button whenever the gold changes: a row of exactly this
    // type, the usual case, needs no search of the class tree.
    engine::ListItem* row = grid->get(iIndex);
    if (row && typeid(*row) == typeid(ItemCellData))
        return static_cast<ItemCellData*>(row);
    return dynamic_cast<ItemCellData*>(row);
}

void TabWeaponScrollView::EV_Add() {
    AppendEmptyRow(*grid);
    m_FlagRows.valid = false;
}

void TabWeaponScrollView::EV_Remove() {
    RemoveFirstRow(*grid);
    m_FlagRows.valid = false;
}

void TabWeaponScrollView::EV_RemoveAll() {
    grid->clear();
    m_FlagRows.valid = false;
}

} // namespace hs
