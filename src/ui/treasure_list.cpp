// The treasure tab: TabPropertyScrollView, its rows and their buy and sell buttons.

#include "data/script_tables.hpp"
#include "economy/balance_controller.hpp"
#include "engine/console_registry.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "faces/faces.hpp"
#include "platform/format.hpp"
#include "ui/shop_lists.hpp"

#include <algorithm>
#include <memory>

namespace hs {

namespace {
// Treasures 0..11 are drawn as treasures, 12..23 as castles.
constexpr int kFirstCastle = 12;
} // namespace

// ---- TabPropertyScrollView ----

void TabPropertyScrollView::OnCreate() {
    grid = object().getComponentInChildren<engine::RecyclingList>(true);
    if (!grid)
        throw engine::SceneError("scene '" + scene().name() + "': the treasure list \"" + object().name() +
                                 "\" has no recycling list among its children");
    RegisterConsole(scene().console());
}

void TabPropertyScrollView::OnStart() {
    engine::Scene& s = scene();
    m_BalanceController = &s.require<BalanceController>(names::kBalance);
    // Taken from the balance controller, which therefore has to be looked up first.
    m_PropertyScript = m_BalanceController->m_PropertyScript;
    m_CutSceneController = &s.require<CutSceneControllerFace>(names::kCutScene);
    m_UIMainTabController = &s.require<TabMainUIFace>(names::kMainTab);
    // A row for a treasure the table or the record lacks would sell or show nothing real.
    const std::size_t rows = m_PropertyScript ? m_PropertyScript->m_PropertyInfo().size() : 0;
    // With 20 table entries a count of 24 drops to at most 20. Without a table it becomes 0, and
    // RefreshList then returns before it would follow the null m_PropertyScript.
    count = std::clamp(count, 0, std::min(static_cast<int>(rows), SAVE_PROPERTIES));
    RefreshList(false);
}

void TabPropertyScrollView::OnUpdate(float) {
    if (m_BalanceController->m_bMoneyChanged)
        RefreshList(true);
}

bool TabPropertyScrollView::IsInitialized() const {
    return grid && grid->count() > 0;
}

void TabPropertyScrollView::RefreshList(bool bCheckCostOnly) {
    // The console operations are registered in OnCreate, so a call can arrive before OnStart has
    // set the controller.
    if (count == 0 || !m_BalanceController)
        return;
    // Taken before the loop appends anything, as it stands for the state of the grid at the start
    // of the pass.
    const bool initialized = IsInitialized();
    const BalanceController& bc = *m_BalanceController;
    const auto treasures = m_PropertyScript->m_PropertyInfo();
    for (int r = 0; r < count; ++r) {
        ItemCellData* item = nullptr;
        std::shared_ptr<ItemCellData> fresh;
        if (initialized)
            item = dynamic_cast<ItemCellData*>(grid->get(r));
        if (!item) {
            fresh = std::make_shared<ItemCellData>();
            fresh->m_bButtonEnabled = true;
            item = fresh.get();
        }
        item->m_Index = r;
        // A value of 0 stands for a treasure that is not owned. This one number decides between
        // price and value in the cost text, and which of the two buttons the row shows.
        const std::uint64_t value = bc.GetTreasureValue(r);
        const bool owned = value != 0;
        const std::uint64_t price = bc.GetTreasureBuyPrice(r);
        if (!bCheckCostOnly) {
            // Castle pictures are numbered from zero again: row 11 takes treasure picture 11, row
            // 12 castle picture 00 and row 23 castle picture 11.
            item->m_IconName = r < kFirstCastle
                                   ? platform::Format("GUI_icon_treasure_{0:00}", r)
                                   : platform::Format("GUI_icon_castle_{0:00}", r - kFirstCastle);
            item->m_Title = treasures[static_cast<std::size_t>(r)].m_strName;
            if (!owned)
                item->m_Cost = BalanceController::MakeNumberUnit(price);
            // Used as an ownership mark, not a level: TabPropertyCellData::UpdateData picks the
            // visible button from it.
            item->m_iLevel = owned ? 1 : 0;
        }
        // Done in cost-only passes as well, so an owned row shows the value just read; the buying
        // price is written by a full refresh alone.
        if (owned)
            item->m_Cost = BalanceController::MakeNumberUnit(value);
        // Selling is always possible.
        const bool enabled = owned || bc.data.m_lMoney >= price;
        // Has to be compared before the next line overwrites the old flag.
        const bool changed = enabled != item->m_bButtonEnabled;
        item->m_bButtonEnabled = enabled;
        // Rows added to an empty grid are drawn by updateAllCellData after the loop. In a
        // cost-only pass an owned row is redrawn each time because its cost text was just
        // rewritten, an unowned one only when its button flips.
        if (fresh)
            grid->append(std::move(fresh));
        else if (bCheckCostOnly && (changed || owned))
            grid->updateCellData(r);
    }
    if (!bCheckCostOnly || !initialized)
        grid->updateAllCellData();
}

void TabPropertyScrollView::OnClickRow(int iRow) {
    // The row number can come from the console, and EV_Remove can leave the grid shorter than
    // count, so both limits are checked.
    if (iRow < 0 || iRow >= count || iRow >= grid->count())
        return;
    BalanceController& bc = *m_BalanceController;
    // One click handler serves both buttons: an owned treasure is sold, another is bought. The cut
    // scene follows only a purchase that succeeded.
    if (bc.GetTreasureValue(iRow) != 0) {
        bc.SellTreasure(iRow);
    } else if (bc.BuyTreasure(iRow)) {
        m_CutSceneController->ShowCutSceneProperty(iRow, true);
    }
    // Icon and list are brought up to date after the trade, also when the purchase was refused.
    // The full refresh rewrites the ownership mark that swaps the buttons.
    m_UIMainTabController->UpdatePropertyIcon(iRow);
    RefreshList(false);
}

void TabPropertyScrollView::EV_Add() {
    AppendEmptyRow(*grid);
}

void TabPropertyScrollView::EV_Remove() {
    RemoveFirstRow(*grid);
}

void TabPropertyScrollView::EV_RemoveAll() {
    grid->clear();
}

// ---- TabPropertyCellData ----

void TabPropertyCellData::UpdateData(engine::ListItem& data) {
    auto* item = dynamic_cast<ItemCellData*>(&data);
    if (!item)
        return;
    // The button names depend on the row number, so they change only when this view is bound to
    // another row. The test must precede the assignment of m_Index below.
    if (m_Index != item->m_Index) {
        if (m_ButtonBuy)
            m_ButtonBuy->object().setName(names::treasureBuyButtonName(item->m_Index));
        if (m_ButtonSell)
            m_ButtonSell->object().setName(names::treasureSellButtonName(item->m_Index));
    }
    // ListProperty::OnClick reads this to learn which treasure its button acts on.
    m_Index = item->m_Index;
    m_iLevel = item->m_iLevel;
    if (m_Icon)
        m_Icon->spriteName = item->m_IconName;
    if (m_Label)
        m_Label->text = item->m_Title;
    if (m_Cost)
        m_Cost->text = item->m_Cost;
    const bool owned = item->m_iLevel != 0;
    // Level 0 shows the buy button, anything else the sell button. Only buying takes the enabled
    // flag, because RefreshList sets it to true for an owned row.
    if (m_ButtonBuy) {
        m_ButtonBuy->object().setActive(!owned);
        m_ButtonBuy->interactable = item->m_bButtonEnabled;
    }
    if (m_ButtonSell)
        m_ButtonSell->object().setActive(owned);
}

// ---- ListProperty ----

void ListProperty::OnCreate() {
    m_btnBuy = &engine::buttonOn(*this, "treasure button");
    m_btnBuy->onClick.push_back([this] { OnClick(); });
}

void ListProperty::OnStart() {
    engine::Scene& s = scene();
    m_SrollView = &s.require<TabPropertyScrollView>(names::kTreasureList);
    m_BalanceController = &s.require<BalanceController>(names::kBalance);
    m_UIMainTabController = &s.require<TabMainUIFace>(names::kMainTab);
    m_CutSceneController = &s.require<CutSceneControllerFace>(names::kCutScene);
    m_SoundController = &s.require<SoundControllerFace>(names::kSound);
}

void ListProperty::OnClick() {
    // Until a row view is attached and OnStart has found the list, a click does nothing, not even
    // play the sound.
    if (!m_Cell || !m_SrollView)
        return;
    m_btnBuy->replayScaleTween();
    m_SoundController->PlaySound(CLICK);
    // Read at the moment of the click, since the view may have been bound to another row since the
    // last one.
    m_iIndex = m_Cell->m_Index;
    m_SrollView->OnClickRow(m_iIndex);
}

// ---- console ----

namespace {
// Turns a null grid, an empty slot and a row of another type into one console error, so the
// getters can use the reference without a test.
const ItemCellData& consoleRow(const engine::RecyclingList* grid, const char* list, int i) {
    auto* item = grid ? dynamic_cast<const ItemCellData*>(grid->get(i)) : nullptr;
    if (!item)
        throw engine::ConsoleError(std::string("the ") + list + " has no row " + std::to_string(i));
    return *item;
}
} // namespace

void TabPropertyScrollView::RegisterConsole(engine::ConsoleRegistry& console) {
    auto c = console.scope(names::kTreasureList);
    c.operation("RefreshList", [this](bool bCheckCostOnly) { RefreshList(bCheckCostOnly); });
    c.operation("OnClickRow", [this](int iRow) { OnClickRow(iRow); });
    // Scrolls so that a row is at the top (as far as the list goes), as a drag would.
    c.operation("ScrollToRow", [this](int iRow) { grid->setPosition(iRow); });
    c.getter("Count", [this] { return grid->count(); });
    // Runs from OnCreate, before OnStart limits count and fills the grid. This works because each
    // getter looks its row up when called; an index that ends up without a row reports a console
    // error.
    for (int i = 0; i < count; ++i) {
        // Captures i by value, as the getters outlive the loop.
        auto row = [this, i]() -> const ItemCellData& { return consoleRow(grid, "treasure list", i); };
        auto r = console.scope(std::string(names::kTreasureList) + ".Row" + std::to_string(i));
        r.getter("m_Title", [row] { return row().m_Title; });
        r.getter("m_Cost", [row] { return row().m_Cost; });
        r.getter("m_IconName", [row] { return row().m_IconName; });
        r.getter("m_iLevel", [row] { return row().m_iLevel; });
        r.getter("m_bButtonEnabled", [row] { return row().m_bButtonEnabled; });
    }
}

} // namespace hs
