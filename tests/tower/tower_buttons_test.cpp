// The tower screen's buttons and labels: raise and lower, hold to repeat, the cool-time
// reset, and what each refuses.

#include "tower/list_tower.hpp"
#include "tower_fixture.hpp"

namespace hs::test {
namespace {

using Tower = TowerTest;

// The hold is timed from the press: nothing for a second, then a step on each frame. Rank and
// money are put out of the way first, since either could end the repeat early.
TEST_F(Tower, HoldingRaiseWaitsASecondThenRaisesOneLevelAFrameUntilReleased) {
    raiseTo(5);
    // The fixture gives Rival 8 only 10^7 gold, and passing a rival would stop the repeat, as the
    // next test shows.
    ranks->setRankGold(8, 1'000'000'000'000'000ULL); // no better rank in reach
    setMoney(1'000'000'000'000ULL);
    engine::Button& up = button("btnMoneyUp");
    up.press();
    // 59 frames of 1/60 s are about 0.983 s, just short of the second.
    frames(59);
    EXPECT_EQ(data().m_iTowerLevel, 5) << "no step during the first second";
    // Up to three frames are allowed because the summed frame times may round to either side of
    // one second.
    ASSERT_NE(advanceUntil([&] { return data().m_iTowerLevel == 6; }, 3), -1);
    frame();
    EXPECT_EQ(data().m_iTowerLevel, 7);
    frame();
    EXPECT_EQ(data().m_iTowerLevel, 8);
    up.release();
    frames(30);
    EXPECT_EQ(data().m_iTowerLevel, 8);
    EXPECT_FALSE(tower->m_bTowerButtonClicked);
}

TEST_F(Tower, HoldingRaiseStopsAtABetterRankWithItsPopup) {
    raiseTo(5);
    // Rival 8 now needs just what the tower holds at level 9, so the rank changes on that step and
    // reaching the amount is enough.
    ranks->setRankGold(8, towerGoldAtLevel(9));
    balance->m_iTowerRank = BalanceController::TOWER_UNRANKED;
    // Ranks the player afresh against the changed gold, so that the improvement to 8 happens
    // during the hold and not before it.
    balance->CalcTowerRanking();
    const int before = balance->m_iTowerRank;
    setMoney(1'000'000'000'000ULL);
    button("btnMoneyUp").press();
    // About 60 frames go to the wait and four to levels 6 to 9. The rest would bring many more
    // steps if the repeat went on.
    frames(200);
    EXPECT_EQ(data().m_iTowerLevel, 9) << "the repeat ends with the better rank, button still down";
    EXPECT_EQ(balance->m_iTowerRank, 8);
    EXPECT_LT(balance->m_iTowerRank, before);
    ASSERT_EQ(popups->shown.size(), 1u);
    EXPECT_EQ(popups->shown[0].type, TOWER_REWARD);
    EXPECT_EQ(popups->shown[0].param, 8);
    EXPECT_FALSE(tower->m_bTowerButtonClicked);
}

TEST_F(Tower, HoldingLowerStopsWhenADiveLocksTheButtons) {
    raiseTo(8);
    engine::Button& down = button("btnMoneyDown");
    down.press();
    ASSERT_NE(advanceUntil([&] { return data().m_iTowerLevel == 7; }, 70), -1);
    // Starts the dive on the figure itself, without a tap on the scene, while the button stays
    // pressed.
    diver().Dive();
    // At a level a frame, thirty frames would be enough to take the tower from 7 down to 0.
    frames(30);
    EXPECT_EQ(data().m_iTowerLevel, 7) << "no step while the dive locks the buttons";
    // The lock only holds the steps back; a better rank, in the test above, clears this flag.
    EXPECT_TRUE(tower->m_bTowerButtonClicked) << "the button is still held";
}

TEST_F(Tower, AClickRaisesOrLowersOnceAndClearsTheNewTouch) {
    // Exactly the cost of level 1, so the deposit leaves nothing over.
    setMoney(96000);
    UserInputState::s_bTouchBegin[0] = true;
    // Press, release and click come with no frame between them, so the hold never reaches its
    // first second and the one level is the click's.
    click("btnMoneyUp");
    EXPECT_EQ(data().m_iTowerLevel, 1);
    EXPECT_EQ(data().m_lMoney, 0u);
    EXPECT_FALSE(UserInputState::s_bTouchBegin[0]);
    EXPECT_EQ(sound->count(MONEYFALL), 1);
    // -1 slides the walls down as the tower rises, and 1 takes them back up after a withdrawal.
    EXPECT_FLOAT_EQ(tower->m_fTowerWallMoveDir, -1.0f);
    click("btnMoneyDown");
    EXPECT_EQ(data().m_iTowerLevel, 0);
    EXPECT_EQ(data().m_lMoney, 96000u) << "a withdrawal returns what the deposit took";
    EXPECT_FLOAT_EQ(tower->m_fTowerWallMoveDir, 1.0f);
}

TEST_F(Tower, WallsSlideAPieceInTwoSecondsWithAShowerWhileGoingDown) {
    std::vector<float> before;
    for (engine::SceneObject* w : tower->m_TowerWalls)
        before.push_back(w->localPosition().y);
    tower->TowerUp();
    frame();
    EXPECT_EQ(tower->m_iTowerUpDropGolds, HoardspireController::DROP_GOLDS_PER_SHOWER);
    // 130 frames are about 2.17 s, a little more than the two seconds a slide takes.
    frames(130);
    EXPECT_FLOAT_EQ(tower->m_fTowerWallMoveDir, 0.0f);
    // The rate ends at 0 after a slide down and at 1 after a slide up, so it tells which end the
    // walls rest at.
    EXPECT_FLOAT_EQ(tower->m_fTowerWallMoveRate, 0.0f);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(tower->m_TowerWalls[i]->localPosition().y,
                    before[i] - HoardspireController::TOWER_WALL_HEIGHT, 1e-4f);
    // Lowering takes them back up, with no shower.
    const int falling = tower->m_iTowerUpDropGolds;
    tower->TowerDown();
    frames(130);
    EXPECT_FLOAT_EQ(tower->m_fTowerWallMoveRate, 1.0f);
    // Pieces of the first shower may end during these frames, so the count can drop; a new shower
    // would have raised it.
    EXPECT_LE(tower->m_iTowerUpDropGolds, falling);
}

// Buttons and labels in the states where one of them changes its mind.
TEST_F(Tower, LevelZeroHasNoLowerAndNoChestOdds) {
    EXPECT_FALSE(button("btnMoneyDown").interactable);
    EXPECT_EQ(label("lblMoneyUpCost"), BalanceController::MakeNumberShort(96000));
    click("btnMoneyDown");
    EXPECT_EQ(data().m_iTowerLevel, 0) << "a withdrawal at level 0 is refused";
    // Fills the window's labels without opening it. The C labels describe the present level and
    // the N labels the next one, here 0 and 1.
    tower->UpdateTowerWindow();
    EXPECT_EQ(label("lblTowerWndCRateChest"), "0%");
    EXPECT_EQ(label("lblTowerWndCRateStone"), "0%");
    EXPECT_EQ(label("lblTowerWndNRateStone"), "10%");
    EXPECT_EQ(label("lblTowerWndNRateChest"), "85%");
    // The range is a fifth either side of a middle value: 40 to 60 around 50, and 1920 to 2880
    // around 2400 for level 1.
    EXPECT_EQ(label("lblTowerWndCRewardGold"), "40\n~60");
    EXPECT_EQ(label("lblTowerWndNRewardGold"),
              BalanceController::MakeNumberUnit(1920) + "\n~" + BalanceController::MakeNumberUnit(2880));
}

TEST_F(Tower, TheTopLevelShowsMaxInFullAndCostOnlyRefreshes) {
    data().m_iTowerLevel = BalanceController::MAX_TOWERLEVEL;
    // The level was written straight into the save data, so the height and the total that a
    // deposit would have updated are recalculated here.
    balance->CalcTowerHeightDiff();
    balance->CalcTotalTowerMoney();
    for (bool costOnly : {false, true}) {
        // With the most money possible, only the top level can be what disables the raise.
        // setMoney also refreshes in full, so the second pass checks that a cost-only refresh
        // leaves "MAX" standing.
        setMoney(BalanceController::MAX_MONEY);
        tower->Refresh(costOnly);
        EXPECT_FALSE(button("btnMoneyUp").interactable);
        EXPECT_EQ(label("lblMoneyUpCost"), "MAX");
        EXPECT_EQ(label("lblMoneyUpHeight"), "");
        EXPECT_TRUE(button("btnMoneyDown").interactable);
    }
    click("btnMoneyUp");
    EXPECT_EQ(data().m_iTowerLevel, BalanceController::MAX_TOWERLEVEL);
}

TEST_F(Tower, TheResetNeedsFiveStones) {
    data().m_fTowerCooltime = 300.0f;
    struct Case {
        int stones;
        bool enabled;
    };
    // Four and five stones are the two sides of the price.
    for (const Case c : {Case{4, false}, Case{5, true}}) {
        data().m_iStones = c.stones;
        tower->Refresh(false);
        EXPECT_TRUE(shown("btnTowerReset")) << c.stones;
        EXPECT_EQ(button("btnTowerReset").interactable, c.enabled) << c.stones;
        EXPECT_EQ(label("lblCooltime"), "wait 300s");
    }
    // A press with too few stones (the toolkit would not deliver it) changes nothing.
    data().m_iStones = 4;
    tower->OnClickTowerReset();
    EXPECT_FLOAT_EQ(data().m_fTowerCooltime, 300.0f);
    data().m_iStones = 5;
    // Brings the button in line with the five stones, since click() passes the click on only when
    // the button is usable.
    tower->Refresh(false);
    click("btnTowerReset");
    EXPECT_EQ(data().m_iStones, 0);
    EXPECT_FLOAT_EQ(data().m_fTowerCooltime, 0.0f);
    EXPECT_FALSE(shown("btnTowerReset"));
    EXPECT_EQ(label("lblCooltime"), "dive!");
}

TEST_F(Tower, TheRefreshReportsEveryWealthStepPassedSinceTheLast) {
    // Drops whatever the set-up reported, so that only this refresh's unlocks are compared.
    service->calls.clear();
    // One jump passes both the million and the billion. Both are expected from the single refresh
    // inside setMoney, the larger step first.
    setMoney(2'000'000'000ULL);
    EXPECT_EQ(
        service->of("unlock"),
        (std::vector<std::string>{
            std::string(AchievementController::AchievementNameId(AchievementController::Billionaire)),
            std::string(AchievementController::AchievementNameId(AchievementController::Millionaire))}));
    service->calls.clear();
    tower->Refresh(true);
    EXPECT_TRUE(service->of("unlock").empty()) << "no step crossed again";
    EXPECT_EQ(label("lblPropertyTotal"), BalanceController::MakeNumberUnit(2'000'000'000ULL));
}

TEST_F(Tower, TheInfoWindowOpensWithBothColumnsAndCloses) {
    raiseTo(10);
    click("btnTowerInfo");
    EXPECT_TRUE(shown(names::kHoardspirePanel));
    EXPECT_EQ(label("lblTowerWndCDepth"), "now " + BalanceController::MakeMeterUnit(351));
    EXPECT_EQ(label("lblTowerWndNDepth"),
              "next " + BalanceController::MakeMeterUnit(BalanceController::GetTowerHeightCm(11)));
    // The number format keeps at most two decimals and drops trailing zeros, so this shows 16.25%
    // where level 1 shows a plain 10%.
    EXPECT_EQ(label("lblTowerWndCRateStone"), "16.25%");
    EXPECT_EQ(label("lblTowerWndCRateScroll"), "8.13%");
    EXPECT_EQ(label("lblTowerWndCRewardStone"), "x5");
    EXPECT_EQ(label("lblTowerWndNRewardScroll"), "x1");
    click("btnTowerClose");
    EXPECT_FALSE(shown(names::kHoardspirePanel));
    // A raise closes it too.
    click("btnTowerInfo");
    // raiseTo leaves the purse empty, so the raise needs money before its button can work.
    setMoney(BalanceController::MAX_MONEY);
    click("btnMoneyUp");
    EXPECT_FALSE(shown(names::kHoardspirePanel));
}

} // namespace
} // namespace hs::test
