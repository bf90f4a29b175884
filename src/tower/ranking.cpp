/*
 * Fills and shows the rank table. RankingController opens and closes the window, and
 * RankingScrollView builds one data item per row, placing the player among the rivals by the tower
 * rank held in BalanceController. The recycling list hands those items to RankingCellData, which
 * copies them into its widgets. ListRanking turns the window's button clicks into closing the
 * table or going on to the social leaderboard. Opening and closing also set the shared
 * m_bPopupEnabled flag.
 */
#include "tower/ranking.hpp"

#include "data/script_tables.hpp"
#include "economy/achievement_controller.hpp"
#include "economy/balance_controller.hpp"
#include "engine/console_registry.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "faces/faces.hpp"
#include "tower/tower_texts.hpp"

#include <algorithm>
#include <memory>

namespace hs {

namespace {
constexpr platform::Colour kPlayerBack{0.0f, 1.0f, 1.0f, 1.0f};
constexpr platform::Colour kPlayerText{1.0f, 0.95f, 0.0f, 1.0f};
constexpr platform::Colour kRivalBack{1.0f, 1.0f, 1.0f, 1.0f};
constexpr platform::Colour kRivalText{0.95f, 0.95f, 0.95f, 1.0f};

std::string heightAndGold(int iHeightCm, std::uint64_t lGold) {
    return towerFormatText(
        "{0} ({1})", {BalanceController::MakeMeterUnit(iHeightCm), BalanceController::MakeNumberUnit(lGold)});
}
} // namespace

// ---- RankingScrollView ----

void RankingScrollView::OnCreate() {
    grid = object().getComponentInChildren<engine::RecyclingList>(true);
    if (!grid)
        throw engine::SceneError("scene '" + scene().name() + "': the rank table \"" + object().name() +
                                 "\" has no recycling list among its children");
}

void RankingScrollView::OnStart() {
    m_BalanceController = &scene().require<BalanceController>(names::kBalance);
    // This pointer may be null, in which case RefreshList works with an empty span of rivals.
    m_RankScript = m_BalanceController->m_RankScript;
    m_GooglePlayController = &scene().require<GooglePlayControllerFace>(names::kGooglePlay);
    // More rows than rivals and the player would read past the table.
    count = std::clamp(count, 0, RankScript::MAX_RANKS + 1);
    RefreshList(false);
    ScrollToPlayerCell();
}

void RankingScrollView::OnUpdate(float) {
    if (m_BalanceController->m_bMoneyChanged)
        RefreshList(true);
}

// Rewrites the existing row items in place and creates only those that are missing, so repeated
// calls do not lengthen the list. With count 0 nothing is touched.
void RankingScrollView::RefreshList(bool bCheckCostOnly) {
    if (count == 0)
        return;
    // Read once before the loop, because the first append makes IsInitialized true and the later
    // rows of a first fill would then be looked up instead of created.
    const bool initialized = IsInitialized();
    const BalanceController& bc = *m_BalanceController;
    const int rank = bc.m_iTowerRank;
    const std::span<const RankInfo> rivals =
        m_RankScript ? m_RankScript->m_RankInfo() : std::span<const RankInfo>{};
    for (int i = 0; i < count; ++i) {
        std::shared_ptr<ItemCellData> item;
        if (initialized)
            item = std::dynamic_pointer_cast<ItemCellData>(grid->share(i));
        const bool fresh = !item;
        if (fresh)
            item = std::make_shared<ItemCellData>();
        item->m_Index = i;
        item->m_Level = towerFormat(TEXT_RANK_NUMBER, {i + 1});
        if (i + 1 == rank) {
            item->m_Title = towerText(TEXT_RANK_PLAYER);
            // The signed-in profile name replaces the general text for the player.
            if (m_GooglePlayController->IsAuthenticated())
                item->m_Title = m_GooglePlayController->GetProfileName();
            item->m_IconName = "rank0";
            item->m_Description = heightAndGold(bc.GetCurrentTowerHeightCm(), bc.m_lTotalTowerMoney);
            item->m_bCellEnabled = true;
        } else {
            // Turns a row index into a rival index by stepping over the player's row. With rank 5,
            // row 3 is rival 3, row 4 is the player and row 5 is rival 4. The icon follows the
            // rival and the number follows the row, so row 5 shows "rank5" beside the number 6.
            const int k = i < rank - 1 ? i : i - 1;
            item->m_IconName = "rank" + std::to_string(k + 1);
            // The lower bound matters when the rank is 0: no row is then the player's, and row 0
            // gives k = -1.
            if (k >= 0 && static_cast<std::size_t>(k) < rivals.size()) {
                const RankInfo& rival = rivals[static_cast<std::size_t>(k)];
                item->m_Title = rival.m_strName;
                item->m_Description = heightAndGold(rival.m_iHeightCm, rival.m_lGold);
            } else {
                // The tables are not loaded yet: the row keeps its place without a rival.
                item->m_Title.clear();
                item->m_Description.clear();
            }
            item->m_bCellEnabled = false;
        }
        if (fresh)
            grid->append(item);
    }
    // A refresh with bCheckCostOnly set on a filled list changes the items but does not ask the
    // list to update all its cells; a first fill does so whatever the argument.
    if (!bCheckCostOnly || !initialized)
        grid->updateAllCellData();
}

void RankingScrollView::ScrollToPlayerCell() {
    if (count == 0)
        return;
    // The player's row index is rank - 1, so this position lies two rows before it: rank 10 gives
    // position 7 for row 9. Ranks 1 and 2 would go negative and are held at 0.
    grid->setPosition(std::max(0, m_BalanceController->m_iTowerRank - 3));
}

void RankingScrollView::EV_Add() {
    AppendEmptyRow(*grid);
}

void RankingScrollView::EV_Remove() {
    RemoveFirstRow(*grid);
}

void RankingScrollView::EV_RemoveAll() {
    grid->clear();
}

// ---- RankingCellData ----

void RankingCellData::UpdateData(engine::ListItem& data) {
    // Items of another type leave the row as it was. Each widget below is optional and skipped
    // when it is not wired.
    auto* item = dynamic_cast<ItemCellData*>(&data);
    if (!item)
        return;
    if (m_Icon)
        m_Icon->spriteName = item->m_IconName;
    if (m_Rank)
        m_Rank->text = item->m_Level;
    if (m_Label)
        m_Label->text = item->m_Title;
    if (m_Description)
        m_Description->text = item->m_Description;
    m_Index = item->m_Index;
    // m_bCellEnabled marks the player's row here. Both colour sets are assigned on every update,
    // so a row object that showed the player before goes back to the rival colours.
    const platform::Colour back = item->m_bCellEnabled ? kPlayerBack : kRivalBack;
    const platform::Colour text = item->m_bCellEnabled ? kPlayerText : kRivalText;
    if (m_Back)
        m_Back->colour = back;
    for (engine::Label* l : {m_Rank, m_Label, m_Description})
        if (l)
            l->colour = text;
}

// ---- RankingController ----

void RankingController::OnCreate() {
    if (m_RankingPanel)
        m_RankingScrollView = m_RankingPanel->getComponentInChildren<RankingScrollView>(true);
    // Checked at creation because the methods and console getters below use both pointers without
    // testing them.
    if (!m_RankingPanel || !m_RankingScrollView)
        throw engine::SceneError("scene '" + scene().name() + "': " + names::kRanking +
                                 " has no window with a rank list wired");
    auto c = scene().console().scope(names::kRanking);
    c.operation("ShowRanking", [this] { ShowRanking(); });
    c.operation("CloseRanking", [this] { CloseRanking(); });
    c.getter("IsEnabled", [this] { return IsEnabled(); });
    c.getter("Count", [this] { return m_RankingScrollView->grid->count(); });
    c.getter("FirstVisibleRow", [this] { return m_RankingScrollView->grid->firstVisibleRow(); });
    // One row's texts and whether it is the player's, by row index from 0.
    const auto row = [this](int i) -> const ItemCellData& {
        // dynamic_cast gives null for a null pointer as well as for an item of another type, so
        // both cases end in the same console error.
        auto* item = dynamic_cast<const ItemCellData*>(m_RankingScrollView->grid->get(i));
        if (!item)
            throw engine::ConsoleError("the rank table has no row " + std::to_string(i));
        return *item;
    };
    // The lambdas return by value, so the console gets a copy of the text and no reference into
    // the row. Each one holds its own copy of row, which carries the controller pointer.
    c.operation("RowTitle", [row](int i) { return row(i).m_Title; });
    c.operation("RowIcon", [row](int i) { return row(i).m_IconName; });
    c.operation("RowLevel", [row](int i) { return row(i).m_Level; });
    c.operation("RowDescription", [row](int i) { return row(i).m_Description; });
    c.operation("RowIsPlayer", [row](int i) { return row(i).m_bCellEnabled; });
}

void RankingController::OnStart() {
    m_BalanceController = &scene().require<BalanceController>(names::kBalance);
}

void RankingController::ShowRanking() {
    // An unfilled list is left alone here; RankingScrollView::OnStart does its own fill and
    // scroll.
    if (m_RankingScrollView->IsInitialized()) {
        m_RankingScrollView->RefreshList(false);
        m_RankingScrollView->ScrollToPlayerCell();
    }
    m_RankingPanel->setActive(true);
    // CloseRanking clears this flag again, so the window should be hidden through that method and
    // not by deactivating the panel directly.
    m_BalanceController->m_bPopupEnabled = true;
}

void RankingController::CloseRanking() {
    m_RankingPanel->setActive(false);
    m_BalanceController->m_bPopupEnabled = false;
}

bool RankingController::IsEnabled() const {
    return m_RankingPanel->activeSelf();
}

// ---- ListRanking ----

void ListRanking::OnCreate() {
    engine::Button* button = &engine::buttonOn(*this, "rank table button");
    // The action is read at click time, so the value set by the layout after construction is the
    // one that counts.
    button->onClick.push_back([this] {
        if (m_eAction == Action::Close)
            OnClick();
        else
            OnClickSocialRank();
    });
}

void ListRanking::OnStart() {
    engine::Scene& s = scene();
    m_RankingController = &s.require<RankingController>(names::kRanking);
    m_SoundController = &s.require<SoundControllerFace>(names::kSound);
    m_GooglePlayController = &s.require<GooglePlayControllerFace>(names::kGooglePlay);
    m_AchievementController = &s.require<AchievementController>(names::kAchievements);
    m_PopupController = &s.require<PopupControllerFace>(names::kPopup);
}

void ListRanking::OnClick() {
    m_SoundController->PlaySound(CLICK);
    m_RankingController->CloseRanking();
}

// The leaderboard needs a signed-in player. When there is one, the table closes before the
// leaderboard is requested; otherwise the table stays open and the login popup is shown.
void ListRanking::OnClickSocialRank() {
    m_SoundController->PlaySound(CLICK);
    if (m_GooglePlayController->IsAuthenticated()) {
        m_RankingController->CloseRanking();
        m_AchievementController->ShowRanking(AchievementController::HOARDSPIRE_HEIGHT);
    } else {
        m_PopupController->ShowPopup(LOGIN_REQUIRED, 0, {});
    }
}

} // namespace hs
