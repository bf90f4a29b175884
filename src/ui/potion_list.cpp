// The potion tab: TabPotionScrollView (the lair entry, the timed skills and the pets), its
// rows and their buy buttons.

#include "data/script_tables.hpp"
#include "economy/balance_controller.hpp"
#include "engine/console_registry.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "faces/faces.hpp"
#include "ui/shop_lists.hpp"
#include "ui/shop_texts.hpp"

#include <algorithm>
#include <memory>

namespace hs {

namespace {

// Pets 0, 1 and 2 are offered free once the adventure has gone past these days.
constexpr std::array<int, 3> kFreePetDay{10000, 30000, 50000};
// Stones added to a pet's price for each level it already has.
constexpr int kPetRaisePerLevel = 100;
// The pet whose level adds to both drop skills' multipliers.
constexpr int kDropPet = 2;

// The skill a skill row sells: rows 0..2 are skills 0..2, rows 6 and 7 skills 3 and 4.
int skillOfRow(int iRow) {
    // Rows after the pets shift down by PET_ROWS, so row 6 gives 6 - 3 = 3. Ask isPetRow first:
    // pet row 4 would come out as skill 1.
    return iRow < TabPotionScrollView::FIRST_PET_ROW ? iRow : iRow - TabPotionScrollView::PET_ROWS;
}

bool isPetRow(int iRow) {
    return iRow >= TabPotionScrollView::FIRST_PET_ROW &&
           iRow < TabPotionScrollView::FIRST_PET_ROW + TabPotionScrollView::PET_ROWS;
}

// Assigns only a different text, so that a refresh that changes nothing copies nothing.
bool assign(std::string& to, const std::string& from) {
    // The result feeds the row's changed flag, which decides whether a cost-only refresh redraws
    // the cell.
    if (to == from)
        return false;
    to = from;
    return true;
}

// In these cells m_iLevel is no level but the currency of the price: UpdateData draws the stone
// icon for 1 and the scroll icon otherwise. A stone cost wins over a scroll cost when a skill has
// both, and a free entry keeps the stone icon beside its text.
void skillPrice(ItemCellData& item, const SkillInfo& skill, bool bFreeEntry) {
    if (bFreeEntry) {
        item.m_Cost = shopText(TEXT_LAIR_FREE_PRICE);
        item.m_iLevel = 1;
    } else if (skill.m_iCostStone >= 1) {
        item.m_Cost = std::to_string(skill.m_iCostStone);
        item.m_iLevel = 1;
    } else {
        item.m_Cost = std::to_string(skill.m_iCostScroll);
        item.m_iLevel = 2;
    }
}

} // namespace

// ---- TabPotionScrollView ----

void TabPotionScrollView::OnCreate() {
    grid = object().getComponentInChildren<engine::RecyclingList>(true);
    // Stops here because the click handler and the console operations use grid without a null
    // check.
    if (!grid)
        throw engine::SceneError("scene '" + scene().name() + "': the potion list \"" + object().name() +
                                 "\" has no recycling list among its children");
    RegisterConsole(scene().console());
}

void TabPotionScrollView::OnStart() {
    engine::Scene& s = scene();
    // The balance controller comes first, since both script tables are taken from it.
    m_BalanceController = &s.require<BalanceController>(names::kBalance);
    m_SkillScript = m_BalanceController->m_SkillScript;
    m_PetScript = m_BalanceController->m_PetScript;
    m_BattleController = &s.require<BattleFace>(names::kBattle);
    m_PopupController = &s.require<PopupControllerFace>(names::kPopup);
    // The rows run while their table records exist: a row for a missing record would sell
    // nothing real.
    const std::size_t skills = m_SkillScript ? m_SkillScript->m_SkillInfo().size() : 0;
    // A table that is absent counts as empty, which ends the loop below at its first row.
    const std::size_t pets = m_PetScript ? m_PetScript->m_PetInfo().size() : 0;
    int rows = 0;
    // Stops at the first missing record, so the rows stay contiguous. With only two pets the loop
    // ends at row 5, and skill rows 6 and 7 are dropped too even if their skills exist.
    while (rows < std::min(count, FIRST_PET_ROW + PET_ROWS + 2)) {
        const bool there = isPetRow(rows) ? static_cast<std::size_t>(rows - FIRST_PET_ROW) < pets
                                          : static_cast<std::size_t>(skillOfRow(rows)) < skills;
        if (!there)
            break;
        ++rows;
    }
    // From here on count bounds both the refresh loop and the clicks, so table lookups by row stay
    // in range.
    count = rows;
    RefreshList(false);
}

void TabPotionScrollView::OnUpdate(float) {
    // The flag is only read here. A money change can alter what is affordable but not titles or
    // descriptions, so the cheaper pass is enough.
    if (m_BalanceController->m_bMoneyChanged)
        RefreshList(true);
}

bool TabPotionScrollView::IsInitialized() const {
    return grid && grid->count() > 0;
}

// While the list is empty, this builds a cell for each row and appends it; later calls edit the
// existing cells in place. A full pass rewrites all texts, while a cost-only pass touches the
// button state, the free pet offer and the lair's timer and price. The first call must be a full
// one, as OnStart makes it, or the new cells would have no titles.
void TabPotionScrollView::RefreshList(bool bCheckCostOnly) {
    if (count == 0 || !m_BalanceController)
        return;
    const bool initialized = IsInitialized();
    // -1 matches neither the ready text's 0 nor a minute count from 1, so the lair status is
    // written again.
    if (!bCheckCostOnly)
        m_iShownLairMinutes = -1;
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
        const bool changed = isPetRow(r) ? refreshPetRow(*item, r - FIRST_PET_ROW, bCheckCostOnly)
                                         : refreshSkillRow(*item, skillOfRow(r), bCheckCostOnly);
        // A new cell is appended only after it has been filled. In a cost-only pass an existing
        // cell is redrawn on its own, the lair row even when unchanged; a full pass leaves the
        // redraw to the single call after the loop.
        if (fresh)
            grid->append(std::move(fresh));
        else if (bCheckCostOnly && (changed || r == LAIR_ROW))
            grid->updateCellData(r);
    }
    if (!bCheckCostOnly || !initialized)
        grid->updateAllCellData();
}

// Returns whether a cost-only pass changed something visible. The full-pass texts are not tracked,
// because a full refresh redraws all cells anyway.
bool TabPotionScrollView::refreshPetRow(ItemCellData& item, int iPet, bool bCheckCostOnly) {
    const GameSaveData& data = m_BalanceController->data;
    const PetInfo& pet = m_PetScript->m_PetInfo()[static_cast<std::size_t>(iPet)];
    const int level = data.m_iPetLevel[static_cast<std::size_t>(iPet)];
    const bool atMax = level >= BalanceController::MAX_PET_LEVEL;
    // The price of the next level: a pet with a base cost of 500 at level 2 costs 500 + 100 * 2 =
    // 700 stones.
    const std::int64_t price = static_cast<std::int64_t>(pet.m_iCostStone) + kPetRaisePerLevel * level;
    bool changed = false;
    if (!bCheckCostOnly) {
        item.m_Title = shopFormatText("{0} Lv.{1}", {pet.m_strName, level});
        item.m_Description = pet.m_strDesc;
        // Icon numbers start at 1 while pets count from 0.
        item.m_IconName = platform::Format("GUI_icon_pet{0:00}", iPet + 1);
        if (level == 0) {
            item.m_Value = shopFormat(TEXT_PET_NOT_OWNED, {pet.m_iGetDays});
            item.m_Level = shopText(TEXT_PET_NOT_OWNED_LEVEL);
        } else {
            // Pets 0 and 1 show 100 per level, so level 3 reads 300; the last pet shows the bare
            // level.
            if (iPet == 0)
                item.m_Value = shopFormat(TEXT_PET0_STATUS, {level * 100});
            else if (iPet == 1)
                item.m_Value = shopFormat(TEXT_PET1_STATUS, {level * 100});
            else
                item.m_Value = shopFormat(TEXT_PET2_STATUS, {level});
            item.m_Level = atMax ? std::string() : std::string("+100%");
        }
        // At the top level the price gives way to a text, and the upgrade label above is left
        // blank.
        item.m_Cost = atMax ? shopText(TEXT_SHOP_MAX) : std::to_string(price);
        item.m_iLevel = 1;
    }
    bool enabled = data.m_iStones >= price && !atMax;
    // Outside the full-pass block, so a pet can turn free between two full refreshes. The
    // comparison is strict: pet 0 is still paid for on day 10000 and free from day 10001. Once the
    // pet has a level the offer ends.
    if (level == 0 && data.m_iDay > kFreePetDay[static_cast<std::size_t>(iPet)]) {
        changed |= assign(item.m_Level, shopText(TEXT_PET_FREE));
        if (item.m_Cost != "0") {
            item.m_Cost = "0";
            changed = true;
        }
        // Overrides the stone check above, as a free pet needs no stones.
        enabled = true;
    }
    changed |= enabled != item.m_bButtonEnabled;
    item.m_bButtonEnabled = enabled;
    return changed;
}

bool TabPotionScrollView::refreshSkillRow(ItemCellData& item, int iSkill, bool bCheckCostOnly) {
    const BalanceController& bc = *m_BalanceController;
    const GameSaveData& data = bc.data;
    const SkillInfo& skill = m_SkillScript->m_SkillInfo()[static_cast<std::size_t>(iSkill)];
    const bool lair = iSkill == SKILL_ENTER_BLACKDRAGONSLAIR;
    // Compared with exactly zero: any remainder, however small, still counts as cooling down.
    const bool lairFree = data.m_fBDTimeLeft == 0.0f;
    if (!bCheckCostOnly) {
        item.m_Title = skill.m_strName;
        item.m_Description = skill.m_strDesc;
        // The description shows the combined multiplier, the skill's base rate plus the pet's
        // level, in place of the table's text.
        const int petLevel = data.m_iPetLevel[kDropPet];
        if (petLevel > 0 && iSkill == SKILL_DROP_2X)
            item.m_Description =
                shopFormat(TEXT_DROP_SKILL_PET2, {BalanceController::SKILL_DROP_RATE_2X + petLevel});
        else if (petLevel > 0 && iSkill == SKILL_DROP_4X)
            item.m_Description =
                shopFormat(TEXT_DROP_SKILL_PET2, {BalanceController::SKILL_DROP_RATE_4X + petLevel});
        item.m_IconName = platform::Format("GUI_icon_magic{0:0}", iSkill + 1);
        item.m_Value.clear();
        item.m_Level = shopText(lair ? TEXT_LAIR_LEVEL : TEXT_SKILL_LEVEL);
        skillPrice(item, skill, lair && lairFree);
    }
    bool changed = false;
    if (lair) {
        // An entry paid through the entry window starts the cool-down between two full
        // refreshes; the price follows at once rather than offering a free entry.
        if (bCheckCostOnly && lairFree != m_bShownLairFree) {
            skillPrice(item, skill, lairFree);
            changed = true;
        }
        // Recorded in full passes too, so the next cost-only pass compares with the price really
        // shown.
        m_bShownLairFree = lairFree;
        if (lairFree) {
            if (m_iShownLairMinutes != 0 || item.m_Value.empty()) {
                item.m_Value = shopText(TEXT_LAIR_READY);
                m_iShownLairMinutes = 0;
                changed = true;
            }
        } else {
            // 3725 seconds give 1 hour and 2 minutes, stored as 63. Seconds are cut off, so the
            // last minute reads 0 hours 0 minutes.
            const int seconds = static_cast<int>(data.m_fBDTimeLeft);
            const int hours = seconds / 3600;
            const int minutes = (seconds % 3600) / 60;
            // Shown minutes count from 1 so that 0 stays the ready text's.
            const int shown = hours * 60 + minutes + 1;
            // Within the same minute the text stays as it is, which spares formatting on each
            // refresh.
            if (shown != m_iShownLairMinutes || item.m_Value.empty()) {
                item.m_Value = shopFormat(TEXT_LAIR_COOLTIME, {hours, minutes});
                m_iShownLairMinutes = shown;
                changed = true;
            }
        }
    }
    const bool usable = bc.CheckSkillUse(static_cast<SKILLS>(iSkill));
    // Having exactly the cost is enough. A skill with neither a stone nor a scroll cost stays
    // disabled, unless the lair rule below enables it.
    bool enabled = skill.m_iCostStone >= 1
                       ? data.m_iStones >= skill.m_iCostStone && usable
                       : skill.m_iCostScroll >= 1 && data.m_iScrolls >= skill.m_iCostScroll && usable;
    // Being inside the lair is tested first, so even a free entry cannot be bought from there.
    if (lair && m_BattleController->IsBlackDragonsLair())
        enabled = false;
    else if (lair && lairFree)
        enabled = true;
    changed |= enabled != item.m_bButtonEnabled;
    item.m_bButtonEnabled = enabled;
    return changed;
}

void TabPotionScrollView::OnClickRow(int iRow) {
    // Both bounds matter: count limits the tables, while the list itself may hold fewer rows after
    // a removal.
    if (iRow < 0 || iRow >= count || iRow >= grid->count())
        return;
    // The console reaches every row; a player only an enabled button, as of now.
    RefreshList(true);
    // Fetched after the refresh, so the button state is checked against the current money.
    auto* item = dynamic_cast<const ItemCellData*>(grid->get(iRow));
    if (!item || !item->m_bButtonEnabled)
        return;
    BalanceController& bc = *m_BalanceController;
    // The lair row only opens the entry window; nothing is charged here.
    if (iRow == LAIR_ROW)
        m_PopupController->ShowPopup(BLACK_DRAGON_ENTER, 0, {});
    else if (isPetRow(iRow))
        bc.UpgradePet(iRow - FIRST_PET_ROW);
    else
        bc.SetSkill(static_cast<SKILLS>(skillOfRow(iRow)));
    // A purchase can change level, price and texts, so a full pass follows.
    RefreshList(false);
}

void TabPotionScrollView::EV_Add() {
    AppendEmptyRow(*grid);
}

void TabPotionScrollView::EV_Remove() {
    RemoveFirstRow(*grid);
}

void TabPotionScrollView::EV_RemoveAll() {
    grid->clear();
}

// ---- TabPotionCellData ----

void TabPotionCellData::UpdateData(engine::ListItem& data) {
    auto* item = dynamic_cast<ItemCellData*>(&data);
    if (!item)
        return;
    // Cells are recycled for other rows while scrolling, so the button object is renamed to match
    // the row it now stands for.
    if (m_Index != item->m_Index && m_Button)
        m_Button->object().setName(names::potionBuyButtonName(item->m_Index));
    m_Index = item->m_Index;
    if (m_Icon)
        m_Icon->spriteName = item->m_IconName;
    if (m_Label)
        m_Label->text = item->m_Title;
    if (m_Description)
        m_Description->text = item->m_Description;
    if (m_Cost)
        m_Cost->text = item->m_Cost;
    if (m_Status)
        m_Status->text = item->m_Value;
    if (m_Upgrade)
        m_Upgrade->text = item->m_Level;
    // Mirrors the currency code set by skillPrice; pet rows use 1 as well.
    if (m_CostIcon)
        m_CostIcon->spriteName = item->m_iLevel == 1 ? "GUI_icon_stone" : "GUI_icon_scroll";
    if (m_Button)
        m_Button->interactable = item->m_bButtonEnabled;
}

// ---- ListPotion ----

void ListPotion::OnCreate() {
    m_btnBuy = &engine::buttonOn(*this, "potion button");
    m_btnBuy->onClick.push_back([this] { OnClick(); });
}

void ListPotion::OnStart() {
    engine::Scene& s = scene();
    m_SrollView = &s.require<TabPotionScrollView>(names::kPotionList);
    m_BalanceController = &s.require<BalanceController>(names::kBalance);
    m_SoundController = &s.require<SoundControllerFace>(names::kSound);
    m_PopupController = &s.require<PopupControllerFace>(names::kPopup);
}

void ListPotion::OnClick() {
    if (!m_Cell || !m_SrollView)
        return;
    m_btnBuy->replayScaleTween();
    m_SoundController->PlaySound(CLICK);
    // Read at the time of the click, since this cell may have shown another row before.
    m_iIndex = m_Cell->m_Index;
    m_SrollView->OnClickRow(m_iIndex);
}

// ---- console ----

void TabPotionScrollView::RegisterConsole(engine::ConsoleRegistry& console) {
    auto c = console.scope(names::kPotionList);
    c.operation("RefreshList", [this](bool bCheckCostOnly) { RefreshList(bCheckCostOnly); });
    c.operation("OnClickRow", [this](int iRow) { OnClickRow(iRow); });
    // Scrolls so that a row is at the top (as far as the list goes), as a drag would.
    c.operation("ScrollToRow", [this](int iRow) { grid->setPosition(iRow); });
    c.getter("Count", [this] { return grid->count(); });
    // OnCreate registers these scopes before OnStart cuts count down. A row that was cut keeps its
    // scope, and reading it raises the error below.
    for (int i = 0; i < count; ++i) {
        // Looks the cell up again on each read, so the getters hold no pointer to a cell that was
        // removed.
        auto row = [this, i]() -> const ItemCellData& {
            auto* item = dynamic_cast<const ItemCellData*>(grid->get(i));
            if (!item)
                throw engine::ConsoleError("the potion list has no row " + std::to_string(i));
            return *item;
        };
        auto r = console.scope(std::string(names::kPotionList) + ".Row" + std::to_string(i));
        r.getter("m_Title", [row] { return row().m_Title; });
        r.getter("m_Description", [row] { return row().m_Description; });
        r.getter("m_Level", [row] { return row().m_Level; });
        r.getter("m_Value", [row] { return row().m_Value; });
        r.getter("m_Cost", [row] { return row().m_Cost; });
        r.getter("m_IconName", [row] { return row().m_IconName; });
        r.getter("m_iLevel", [row] { return row().m_iLevel; });
        r.getter("m_bButtonEnabled", [row] { return row().m_bButtonEnabled; });
    }
}

} // namespace hs
