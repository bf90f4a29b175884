// The rank table: the rivals with the player's row at the rank, its colours, its scroll
// position, and the window's buttons.

#include "tower_fixture.hpp"

namespace hs::test {
namespace {

using Ranking = TowerTest;

// Reads the list item behind a row, whether or not a view shows it. The cast is to a reference, so
// an item of another type throws std::bad_cast and fails the test there.
const ItemCellData& row(RankingScrollView& list, int i) {
    return dynamic_cast<const ItemCellData&>(*list.grid->get(i));
}

TEST_F(Ranking, ThePlayersRowSitsAtTheRankBetweenTheRivals) {
    RankingScrollView& list = *ranking->m_RankingScrollView;
    struct Case {
        int rank;
        // Rival record (0-based) of rows 0, rank - 2 (above the player) and rank (below).
        int firstRival;
    };
    // First, middle and last place: no rival above the player, rivals on both sides, no rival
    // below.
    for (const Case c : {Case{1, -1}, Case{5, 0}, Case{15, 0}}) {
        // The rank is set directly instead of through CalcTowerRanking, so the tower stays empty
        // and the table has to follow the rank alone.
        balance->m_iTowerRank = c.rank;
        ranking->ShowRanking();
        ASSERT_EQ(list.grid->count(), 15) << c.rank;
        const ItemCellData& player = row(list, c.rank - 1);
        EXPECT_EQ(player.m_Title, "You") << c.rank;
        EXPECT_EQ(player.m_IconName, "rank0") << c.rank;
        EXPECT_EQ(player.m_Level, "#" + std::to_string(c.rank)) << c.rank;
        EXPECT_TRUE(player.m_bCellEnabled) << c.rank;
        for (int i = 0; i < 15; ++i) {
            if (i == c.rank - 1)
                continue;
            // Rows after the player's sit one further down than their rival record. At rank 5 the
            // player fills row 4, so row 3 is record 3, "Rival 4", and row 5 is record 4, "Rival
            // 5".
            const int k = i < c.rank - 1 ? i : i - 1;
            const ItemCellData& rival = row(list, i);
            EXPECT_EQ(rival.m_Title, "Rival " + std::to_string(k + 1)) << c.rank << " row " << i;
            EXPECT_EQ(rival.m_IconName, "rank" + std::to_string(k + 1)) << c.rank << " row " << i;
            EXPECT_FALSE(rival.m_bCellEnabled);
        }
        // At rank 15 the last row is the player with an empty tower. Otherwise it is Rival 14, who
        // stands (15 - 14) * 100 = 100 cm tall and needs 10 gold.
        EXPECT_EQ(row(list, 14).m_Description, c.rank == 15 ? "0cm (0)"
                                                            : BalanceController::MakeMeterUnit(100) + " (" +
                                                                  BalanceController::MakeNumberUnit(10) + ")")
            << c.rank;
        // Scrolled so that the player's row shows, the third from the top where it can be.
        bool visible = false;
        for (engine::ListRow* v : list.grid->boundViews())
            visible = visible || v->boundRow() == c.rank - 1;
        EXPECT_TRUE(visible) << c.rank;
        // Rank 5 is row 4, so two rows above it make row 2 the first. Rank 1 has nothing above it,
        // and at rank 15 the end of the list limits the scroll.
        EXPECT_EQ(list.grid->firstVisibleRow(), c.rank == 1 ? 0
                                                : c.rank == 5
                                                    ? 2
                                                    : list.grid->count() - list.grid->visibleRowCapacity());
        ranking->CloseRanking();
    }
}

TEST_F(Ranking, RowsTakeThePlayersColoursAndTheSignedInName) {
    balance->m_iTowerRank = 2;
    // Signed out, the row is titled "You"; signed in, it takes the profile name, so this is set
    // before the window builds its rows.
    service->signedIn = true;
    ranking->ShowRanking();
    for (engine::ListRow* v : ranking->m_RankingScrollView->grid->boundViews()) {
        auto& cell = dynamic_cast<RankingCellData&>(*v);
        const bool player = cell.m_Index == 1;
        EXPECT_EQ(cell.m_Back->colour, player ? platform::Colour(0, 1, 1, 1) : platform::Colour(1, 1, 1, 1));
        EXPECT_EQ(cell.m_Label->colour,
                  player ? platform::Colour(1, 0.95f, 0, 1) : platform::Colour(0.95f, 0.95f, 0.95f, 1));
        if (player) {
            EXPECT_EQ(cell.m_Label->text, "Ada");
            EXPECT_EQ(cell.m_Icon->spriteName, "rank0");
        }
    }
}

TEST_F(Ranking, TheWindowBlocksDivesAndTheSecondlyRefreshDoesNotRedraw) {
    click("btnRanking");
    EXPECT_TRUE(ranking->IsEnabled());
    EXPECT_TRUE(balance->m_bPopupEnabled);
    tap();
    EXPECT_FALSE(tower->m_bDiveReady);
    auto& cell = dynamic_cast<RankingCellData&>(*ranking->m_RankingScrollView->grid->boundViews().back());
    // A copy of the text, so that the comparison below is not of the label with itself.
    const std::string shownText = cell.m_Description->text;
    balance->m_lTotalTowerMoney = 123456;
    // Below the player's row, a rival's record number is the row index less one, because the
    // player takes up a row without a record.
    ranks->m_RankInfoLocale->at(ENGLISH).m_RankInfo[static_cast<std::size_t>(cell.m_Index - 1)].m_iHeightCm =
        77;
    balance->m_bMoneyChanged = true;
    ranking->m_RankingScrollView->OnUpdate(0.0f);
    balance->m_bMoneyChanged = false;
    EXPECT_EQ(cell.m_Description->text, shownText) << "items change, rows wait for their next binding";
    click("btnRankingClose");
    EXPECT_FALSE(ranking->IsEnabled());
    EXPECT_FALSE(balance->m_bPopupEnabled);
}

TEST_F(Ranking, TheLeaderboardNeedsASignIn) {
    click("btnRanking");
    click("btnSocialRank");
    ASSERT_EQ(popups->shown.size(), 1u);
    EXPECT_EQ(popups->shown[0].type, LOGIN_REQUIRED);
    EXPECT_TRUE(ranking->IsEnabled());
    service->signedIn = true;
    click("btnSocialRank");
    EXPECT_FALSE(ranking->IsEnabled());
    EXPECT_EQ(service->of("show"),
              std::vector<std::string>{std::string(
                  AchievementController::LeaderBoardNameId(AchievementController::HOARDSPIRE_HEIGHT))});
}

TEST_F(Ranking, ARankTableWithoutItsRecordsKeepsItsRows) {
    // With the records gone the rivals' titles are blank, but "You" comes from the global texts
    // and so stays.
    ranks->m_RankInfoLocale.reset();
    ranking->ShowRanking();
    EXPECT_EQ(ranking->m_RankingScrollView->grid->count(), 15);
    EXPECT_EQ(row(*ranking->m_RankingScrollView, 0).m_Title, "");
    EXPECT_EQ(row(*ranking->m_RankingScrollView, 14).m_Title, "You");
}

} // namespace
} // namespace hs::test
