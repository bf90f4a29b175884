/*
 * Keeps the rows of the cart upgrade list in step with the levels and money held by the balance
 * controller. A full refresh rewrites texts, costs and flags; a cost-only refresh, run when the
 * money changed, settles the flags and the lock or tier line and redraws just the rows whose flags
 * flipped. Row objects are made by the refresh that finds the grid empty, and later refreshes edit
 * the same objects in place. A purchase goes to the balance controller first and then through a
 * full refresh, whose new level decides whether a cut scene is shown.
 */
#include "data/screen_text.hpp"
#include "data/script_tables.hpp"
#include "economy/balance_controller.hpp"
#include "engine/scene.hpp"
#include "faces/cut_scene_controller_face.hpp"
#include "faces/scene_names.hpp"
#include "platform/format.hpp"
#include "ui/upgrade_lists.hpp"

#include <algorithm>
#include <memory>

namespace hs {

namespace {
constexpr const char* kScreen = "TabTransportScrollView";
// The level the previous cart needs before a row opens: carts 1 and 2 at 10, the rest at 20.
constexpr int kFirstUnlockLevel = 10;
constexpr int kLaterUnlockLevel = 20;
constexpr int kFirstLaterRow = 3;
// The touch-bonus tiers of a cart's level.
constexpr int kTouchTier2 = 40;
constexpr int kTouchTier3 = 80;
} // namespace

void TabTransportScrollView::OnCreate() {
    grid = object().getComponentInChildren<engine::RecyclingList>(true);
    if (!grid)
        throw engine::SceneError("scene '" + scene().name() + "': the transport list \"" + object().name() +
                                 "\" has no recycling list among its children");
    // Row numbers index the cart levels and m_LevelLine in RefreshList, so the count is cut to the
    // smaller of the two limits. A negative count becomes 0, which makes RefreshList return at
    // once.
    count = std::clamp(count, 0, std::min(kMaxRows, TransportScript::MAX_TRANSPORTS));
    registerConsole();
}

void TabTransportScrollView::OnStart() {
    engine::Scene& s = scene();
    m_BalanceController = &s.require<BalanceController>(names::kBalance);
    m_CutSceneController = &s.require<CutSceneControllerFace>(names::kCutScene);
    // The script table may be absent: RefreshList tests this pointer and falls back to an empty
    // cart name.
    m_TransportScript = s.Find<TransportScript>(names::kTextScripts);
    RefreshList(false);
}

void TabTransportScrollView::OnUpdate(float) {
    if (m_BalanceController->m_bMoneyChanged)
        RefreshList(true);
}

bool TabTransportScrollView::IsInitialized() const {
    // An emptied grid counts as not initialized again, so the refresh after EV_RemoveAll creates
    // new row objects.
    return grid && grid->count() > 0;
}

void TabTransportScrollView::RefreshList(bool bCheckCostOnly) {
    if (count == 0)
        return;
    // Read once before the loop, because the first append makes the grid non-empty and would
    // change the answer halfway through the build.
    const bool initialized = IsInitialized();
    const BalanceController& bc = *m_BalanceController;
    std::span<const TransportInfo> carts;
    if (m_TransportScript)
        carts = m_TransportScript->m_TransportInfo();
    // Hands out a reference, so the fallback is a static string that outlives the call.
    const auto name = [&carts](int r) -> const std::string& {
        static const std::string none;
        return r >= 0 && static_cast<std::size_t>(r) < carts.size()
                   ? carts[static_cast<std::size_t>(r)].m_strName
                   : none;
    };
    for (int r = 0; r < count; ++r) {
        const auto row = static_cast<std::size_t>(r);
        ItemCellData* item = initialized ? Row(r) : nullptr;
        std::shared_ptr<ItemCellData> fresh;
        // Either the grid was empty or this slot holds another kind of item. The new row is filled
        // like an existing one and appended at the end of the pass.
        if (!item) {
            fresh = std::make_shared<ItemCellData>();
            item = fresh.get();
        }
        item->m_Index = r;
        const int level = bc.data.m_iTransportLevel[row];
        if (!bCheckCostOnly) {
            item->m_iLevel = level;
            item->m_IconName = platform::Format("GUI_icon_sell_{0:00}", r);
            item->m_Title =
                ScreenFormat(ScreenText(TEXT_TRANSPORT_TITLE, kScreen), {name(r), level}, kScreen);
            item->m_Value = ScreenFormat(ScreenText(TEXT_TRANSPORT_VALUE, kScreen),
                                         {bc.GetTransportPerSecond(r, level)}, kScreen);
            item->m_Upgrade = ScreenFormat(ScreenText(TEXT_TRANSPORT_UPGRADE, kScreen),
                                           {bc.m_iTransportPerSecond[row]}, kScreen);
            item->m_Cost = bc.GetCurrentTransportUpgradeCostShort(r);
            // Texts were rebuilt (perhaps in another language): the level line is written anew.
            m_LevelLine[row] = LevelLine::None;
        }
        // The old flags are kept so that the end of the pass can tell whether the cell on screen
        // is out of date.
        const bool wasCell = item->m_bCellEnabled, wasButton = item->m_bButtonEnabled;
        item->m_bCellEnabled = true;
        const int needed = r >= kFirstLaterRow ? kLaterUnlockLevel : kFirstUnlockLevel;
        LevelLine line = m_LevelLine[row];
        // Row 0 has no cart before it and is open from the start; testing r > 0 first also keeps
        // the unsigned row - 1 from wrapping. With cart 2 at level 19, row 3 stays locked; at 20
        // it opens.
        if (r > 0 && bc.data.m_iTransportLevel[row - 1] < needed) {
            // The remembered line spares a cost-only refresh from formatting the same text again
            // each time the money changes.
            if (line != LevelLine::Lock) {
                const int id = r >= kFirstLaterRow ? TEXT_TRANSPORT_LOCK_20 : TEXT_TRANSPORT_LOCK_10;
                item->m_Level = ScreenFormat(ScreenText(id, kScreen), {name(r - 1)}, kScreen);
                line = LevelLine::Lock;
            }
            item->m_bCellEnabled = false;
            item->m_bButtonEnabled = false;
        } else {
            // An open row always shows its touch-bonus tier, so that the lock line goes as soon
            // as the row opens, affordable or not.
            const LevelLine tier = level < kTouchTier2   ? LevelLine::Touch1
                                   : level < kTouchTier3 ? LevelLine::Touch2
                                                         : LevelLine::Touch3;
            // Level 39 gives Touch1, 40 and 79 give Touch2, and 80 gives Touch3. A row that was
            // locked holds Lock here, which differs from each tier, so its text is replaced.
            if (line != tier) {
                const int id = tier == LevelLine::Touch1   ? TEXT_TRANSPORT_TOUCH_1
                               : tier == LevelLine::Touch2 ? TEXT_TRANSPORT_TOUCH_2
                                                           : TEXT_TRANSPORT_TOUCH_3;
                item->m_Level = ScreenText(id, kScreen);
                line = tier;
            }
            item->m_bButtonEnabled = bc.GetCurrentTransportUpgradeCost(r) <= bc.data.m_lMoney;
            if (item->m_bButtonEnabled && level >= BalanceController::MAX_TRANSPORT_LEVEL) {
                item->m_bButtonEnabled = false;
                item->m_Upgrade.clear();
                item->m_Cost = ScreenText(TEXT_UPGRADE_MAX, kScreen);
            }
        }
        m_LevelLine[row] = line;
        const bool changed = wasCell != item->m_bCellEnabled || wasButton != item->m_bButtonEnabled;
        // Single cells are redrawn in cost-only passes alone; a full refresh redraws them together
        // after the loop.
        if (initialized && bCheckCostOnly && changed)
            grid->updateCellData(r);
        if (fresh)
            grid->append(std::move(fresh));
    }
    // A cost-only pass that started with an empty grid needs this too, since it skipped the single
    // updates above.
    if (!bCheckCostOnly || !initialized)
        grid->updateAllCellData();
}

bool TabTransportScrollView::BuyTransport(int iIndex, int iLevel) {
    const bool bought = m_BalanceController->UpgradeTransport(iIndex, iLevel);
    // Must come before the row is read: the full refresh writes m_iLevel, so the test below sees
    // the level after the purchase.
    RefreshList(false);
    // The first cart of a kind is celebrated; the hand cart, which every game starts with,
    // at its second level.
    if (const ItemCellData* item = Row(iIndex))
        if (item->m_iLevel == 1 || (iIndex == 0 && item->m_iLevel == 2))
            m_CutSceneController->ShowCutSceneTransport(iIndex, true);
    return bought;
}

ItemCellData* TabTransportScrollView::Row(int iIndex) const {
    // Null without a grid and for a row that is not an ItemCellData, so callers have to test the
    // result.
    return grid ? dynamic_cast<ItemCellData*>(grid->get(iIndex)) : nullptr;
}

void TabTransportScrollView::EV_Add() {
    AppendEmptyRow(*grid);
}

void TabTransportScrollView::EV_Remove() {
    RemoveFirstRow(*grid);
}

void TabTransportScrollView::EV_RemoveAll() {
    grid->clear();
}

} // namespace hs
