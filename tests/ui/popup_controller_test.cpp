// The popup controller: which panel and texts each kind shows, the queue of popups asked for
// while one is open, the waiting popups the back key leaves open, the rank tiers, and the
// requests it cannot show.

#include "popup_fixture.hpp"

namespace hs::test {
namespace {

using Popups = PopupTest;

// The panels checked after each opening. A panel missing from this list could stay visible beside
// another without the test noticing, so a new one has to be added here.
constexpr const char* kPanels[] = {"PopupYN",
                                   "PopupYNBig",
                                   "PopupOk",
                                   "PopupWait",
                                   "PopupRank",
                                   "PopupGoldChest",
                                   "PopupLanguage",
                                   "PopupBlackDragonEnter",
                                   "PopupBlackDragonReward"};

// Each kind is opened, checked and closed in turn on the same controller, so a panel or flag left
// behind by one case shows up in the next. A number in brackets in an expected text is the popup's
// parameter: AD_REWARD with 30 gives the title t58(30).
TEST_F(Popups, EachKindShowsItsPanelWithItsTextsAndNothingElse) {
    struct Case {
        POPUP kind;
        int param;
        // For kinds such as LOGIN_FAILED the message is the body text itself; for
        // BLACK_DRAGON_REWARD it names the icon's sprite.
        const char* message;
        const char* panel;
        const char* titleLabel; // nullptr: a panel without texts of its own
        const char* title;
        const char* textLabel;
        const char* text;
    };
    const Case cases[] = {
        {GAME_RESET, 0, "", "PopupYN", "lblPopupYNTitle", "t51", "lblPopupYNText", "t52"},
        {SAVE_GAME, 0, "", "PopupYN", "lblPopupYNTitle", "t53", "lblPopupYNText", "t54"},
        {LOAD_GAME, 0, "", "PopupYN", "lblPopupYNTitle", "t53", "lblPopupYNText", "t55"},
        {QUIT_GAME, 0, "", "PopupYNBig", "lblPopupYNBigTitle", "t56", "lblPopupYNBigText", "t57"},
        {AD_REWARD, 30, "brimlet", "PopupOk", "lblPopupOkTitle", "t58(30)", "lblPopupOkText", "t59"},
        {LOGIN_FAILED, 0, "no answer", "PopupOk", "lblPopupOkTitle", "t65", "lblPopupOkText", "no answer"},
        {LOGIN_REQUIRED, 0, "", "PopupOk", "lblPopupOkTitle", "t66", "lblPopupOkText", "t67"},
        {ICLOUD_REQUIRED, 0, "", "PopupOk", "lblPopupOkTitle", "t69", "lblPopupOkText", "t70"},
        {GENERIC_NOTICE, 0, "saved!", "PopupOk", "lblPopupOkTitle", "t72", "lblPopupOkText", "saved!"},
        {GENERIC_ERROR, 0, "broken", "PopupOk", "lblPopupOkTitle", "t71", "lblPopupOkText", "broken"},
        {USE_COUPON, 10, "", "PopupOk", "lblPopupOkTitle", "t62(10)", "lblPopupOkText", "t63"},
        {USE_COUPON_FAILED, 0, "used", "PopupOk", "lblPopupOkTitle", "t64", "lblPopupOkText", "used"},
        {WAIT_FOR_SAVING_GAME, 0, "", "PopupWait", "lblPopupWaitTitle", "t75(0)", "lblPopupWaitText", "t76"},
        {WAIT_FOR_LOADING_GAME, 0, "", "PopupWait", "lblPopupWaitTitle", "t77(0)", "lblPopupWaitText", "t76"},
        {WAIT_FOR_USE_COUPON, 0, "", "PopupWait", "lblPopupWaitTitle", "t78(0)", "lblPopupWaitText", "t76"},
        {TOWER_REWARD, 7, "", "PopupRank", nullptr, "", "lblPopupRankText", "rank 7 says hi"},
        {GOLD_CHEST_OPEN, 0, "", "PopupGoldChest", nullptr, "", nullptr, ""},
        {SELECT_LANGUAGE, 0, "", "PopupLanguage", nullptr, "", nullptr, ""},
        {BLACK_DRAGON_ENTER, 0, "", "PopupBlackDragonEnter", nullptr, "", nullptr, ""},
        {BLACK_DRAGON_REWARD, 20, "GUI_icon_stone", "PopupBlackDragonReward", nullptr, "",
         "lblBlackDragonRewardText", "x20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)));
        popups->ShowPopup(c.kind, c.param, c.message);
        EXPECT_EQ(popups->m_eCurrentPopup, c.kind);
        EXPECT_TRUE(popups->IsEnabled());
        EXPECT_TRUE(balance->m_bPopupEnabled);
        EXPECT_TRUE(shown("PopupBackdrop"));
        // The shown state of every listed panel must equal whether it is the expected one, so a
        // missing panel fails as well as an extra one. Building a std::string makes this compare
        // the names and not the pointers.
        for (const char* panel : kPanels)
            EXPECT_EQ(shown(panel), std::string(panel) == c.panel) << panel;
        if (c.titleLabel) {
            EXPECT_EQ(get<engine::Label>(c.titleLabel).text, c.title);
        }
        if (c.textLabel) {
            EXPECT_EQ(get<engine::Label>(c.textLabel).text, c.text);
        }
        // The table includes the three waiting kinds, which a close with true would leave open;
        // the next case would then be queued and its checks would fail.
        popups->ClosePopup(false);
        EXPECT_EQ(popups->m_eCurrentPopup, NONE);
        EXPECT_FALSE(balance->m_bPopupEnabled);
        EXPECT_FALSE(shown("PopupBackdrop"));
        EXPECT_FALSE(shown(c.panel));
    }
    // None of the kinds in the table may log a complaint, since a logged line is how the
    // controller reports a request it could not show properly.
    EXPECT_TRUE(logged.lines.empty()) << logged.all();
}

TEST_F(Popups, RequestsWhileOneIsOpenWaitAndOpenInTurnEachOnceWithTheirOwnParameters) {
    popups->ShowPopup(GAME_RESET, 0, {});
    popups->ShowPopup(GENERIC_NOTICE, 0, "first");
    popups->ShowPopup(AD_REWARD, 5, "brimlet");
    EXPECT_EQ(popups->m_eCurrentPopup, GAME_RESET);
    // The popup on screen is not part of the queue: three requests make one open and two waiting.
    EXPECT_EQ(popups->m_NextPopup.size(), 2u);
    EXPECT_EQ(get<engine::Label>("lblPopupYNTitle").text, "t51");

    // The close itself opens the next request, with no frame run in between, and cancel moves the
    // queue on just as OK does.
    ASSERT_TRUE(click("btnPopupYNCancel"));
    EXPECT_EQ(popups->m_eCurrentPopup, GENERIC_NOTICE);
    EXPECT_EQ(get<engine::Label>("lblPopupOkText").text, "first");
    // The flag has to be up again once the next popup has replaced the closed one; it drops when
    // the queue has run out.
    EXPECT_TRUE(balance->m_bPopupEnabled);

    ASSERT_TRUE(click("btnPopupOk"));
    EXPECT_EQ(popups->m_eCurrentPopup, AD_REWARD);
    EXPECT_EQ(get<engine::Label>("lblPopupOkTitle").text, "t58(5)");

    ASSERT_TRUE(click("btnPopupOk"));
    EXPECT_EQ(popups->m_eCurrentPopup, NONE);
    EXPECT_TRUE(popups->m_NextPopup.empty());
    EXPECT_FALSE(balance->m_bPopupEnabled);
    // The network's events went out once, when its popup opened.
    EXPECT_EQ(std::count(calls.lines.begin(), calls.lines.end(), "first watch_brimlet @5"), 1);
    // A close with nothing open or waiting opens nothing.
    popups->ClosePopup(false);
    EXPECT_EQ(popups->m_eCurrentPopup, NONE);
}

TEST_F(Popups, TheBackKeysCloseLeavesAWaitingPopupOpenAndItsQueueWaiting) {
    popups->ShowPopup(WAIT_FOR_SAVING_GAME, 0, {});
    popups->ShowPopup(GENERIC_NOTICE, 0, "saved");
    // True stands for the back key. On a waiting popup the whole close is refused: the popup, its
    // panel, the balance flag and the queued notice all stay as they were.
    popups->ClosePopup(true);
    EXPECT_EQ(popups->m_eCurrentPopup, WAIT_FOR_SAVING_GAME);
    EXPECT_TRUE(shown("PopupWait"));
    EXPECT_TRUE(balance->m_bPopupEnabled);
    EXPECT_EQ(popups->m_NextPopup.size(), 1u);
    // The cloud's own close ends the wait and shows its outcome.
    popups->ClosePopup(false);
    EXPECT_EQ(popups->m_eCurrentPopup, GENERIC_NOTICE);
    // Any other popup gives way to the back key.
    popups->ClosePopup(true);
    EXPECT_EQ(popups->m_eCurrentPopup, NONE);
}

TEST(PopupSetUp, APopupAskedForBeforeTheControllersSetUpOpensAtIt) {
    // The rig is built by hand with true, so that the request is made before the controller's
    // set-up; the notice then has to wait in the queue until set-up opens it.
    PopupRig rig(true);
    EXPECT_EQ(rig.popups->m_eCurrentPopup, GENERIC_NOTICE);
    EXPECT_EQ(rig.get<engine::Label>("lblPopupOkText").text, "early");
    EXPECT_TRUE(rig.balance->m_bPopupEnabled);
    // The early request must leave the queue when it opens, or the next close would show it a
    // second time.
    EXPECT_TRUE(rig.popups->m_NextPopup.empty());
}

// Each picture is named after the lowest placed rank of its tier: ranks 3 and 4 share rank4, 5 to
// 8 share rank8, 9 to 11 share rank11 and 12 to 14 share rank14. The table tries both ends of each
// tier, where an off-by-one would show.
TEST_F(Popups, ARankUpShowsTheTierOfTheRankWithTheRivalsMessage) {
    const std::pair<int, const char*> cases[] = {
        {1, "rank1"}, {2, "rank2"},  {3, "rank4"},   {4, "rank4"},   {5, "rank8"},
        {8, "rank8"}, {9, "rank11"}, {11, "rank11"}, {12, "rank14"}, {14, "rank14"},
    };
    for (const auto& [rank, picture] : cases) {
        SCOPED_TRACE(rank);
        popups->ShowPopup(TOWER_REWARD, rank, {});
        EXPECT_EQ(get<engine::Sprite>("sprPopupRankImage").spriteName, picture);
        EXPECT_EQ(get<engine::Label>("lblPopupRankText").text, "rank " + std::to_string(rank) + " says hi");
        popups->ClosePopup(false);
    }
    // One GOOD sound for each of the ten ranks above; adding a case to the table means raising
    // this count.
    EXPECT_EQ(sound->count(GOOD), 10);
}

TEST_F(Popups, RequestsItCannotShowAreDroppedWithALineNamingWhatWasWrong) {
    struct Case {
        // An int, because several of these values belong to no popup; the cast to POPUP happens at
        // the call. 11 and 14 lie between valid kinds, so checking just the lowest and highest
        // number would let them through.
        int kind;
        int param;
        const char* logged;
    };
    const Case cases[] = {
        {0, 0, "no popup of kind 0"},   {11, 0, "no popup of kind 11"}, {14, 0, "no popup of kind 14"},
        {23, 0, "no popup of kind 23"}, {-1, 0, "no popup of kind -1"}, {TOWER_REWARD, 0, "not 0"},
        {TOWER_REWARD, 15, "not 15"},   {TOWER_REWARD, -3, "not -3"},
    };
    // The requests are made first with nothing open, then with GAME_RESET up. The second pass
    // shows that a bad request is refused when it is made and not when its turn in the queue
    // comes.
    for (bool another : {false, true}) {
        if (another)
            popups->ShowPopup(GAME_RESET, 0, {});
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.param) + (another ? " queued" : ""));
            logged.lines.clear();
            popups->ShowPopup(static_cast<POPUP>(c.kind), c.param, {});
            EXPECT_EQ(popups->m_eCurrentPopup, another ? GAME_RESET : NONE);
            EXPECT_TRUE(popups->m_NextPopup.empty()) << "never waits to block the queue later";
            // A refused request must leave the flag alone: down in the first pass, still up for
            // GAME_RESET in the second.
            EXPECT_EQ(balance->m_bPopupEnabled, another);
            ASSERT_EQ(logged.lines.size(), 1u);
            EXPECT_NE(logged.lines[0].find(c.logged), std::string::npos) << logged.lines[0];
        }
    }
    // A message kind without its message still opens, and can be closed.
    logged.lines.clear();
    // GAME_RESET is still open from the second pass; without this close the error popup would
    // queue behind it.
    popups->ClosePopup(false);
    popups->ShowPopup(GENERIC_ERROR, 0, {});
    EXPECT_EQ(popups->m_eCurrentPopup, GENERIC_ERROR);
    EXPECT_EQ(get<engine::Label>("lblPopupOkTitle").text, "t71");
    ASSERT_EQ(logged.lines.size(), 1u);
    EXPECT_NE(logged.lines[0].find("without its message"), std::string::npos) << logged.lines[0];
}

TEST_F(Popups, TheLairEntryOffersContinueOnlyWithASavedRoundAndItsRewardShowsItsIcon) {
    // The saved round and the floor Continue resumes at: five rounds a floor.
    const std::pair<int, const char*> cases[] = {{0, ""}, {4, "t108(1)"}, {5, "t108(2)"}, {49, "t108(10)"}};
    // The floor is the round divided by five, rounded down, plus one: round 4 gives 1, round 5
    // gives 2 and round 49 gives 10. Round 0 means nothing is saved, so the label is blank and
    // Continue can't be used, while Restart stays usable and shows floor 1.
    for (const auto& [round, floor] : cases) {
        SCOPED_TRACE(round);
        data().m_iBDRound = round;
        popups->ShowPopup(BLACK_DRAGON_ENTER, 0, {});
        EXPECT_EQ(get<engine::Button>("btnBlackDragonContinue").usable(), round != 0);
        EXPECT_TRUE(get<engine::Button>("btnBlackDragonRestart").usable());
        EXPECT_EQ(get<engine::Label>("lblBlackDragonEnterTitle").text, "t105");
        EXPECT_EQ(get<engine::Label>("lblBlackDragonContinueFloor").text, floor);
        EXPECT_EQ(get<engine::Label>("lblBlackDragonRestartFloor").text, "t108(1)");
        popups->ClosePopup(false);
    }
    popups->ShowPopup(BLACK_DRAGON_REWARD, 3, "GUI_icon_scroll");
    EXPECT_EQ(get<engine::Sprite>("sprBlackDragonRewardIcon").spriteName, "GUI_icon_scroll");
    EXPECT_EQ(get<engine::Label>("lblBlackDragonRewardText").text, "x3");
}

// The stone count and the network together decide what is sent. 30 stones send nothing, 5 from
// tovano send events named after the network, and 15 from corvaneads send the golden chest's
// events in their place, along with achievement calls.
TEST_F(Popups, AnAdRewardSendsTheEventsOfItsVideo) {
    popups->ShowPopup(AD_REWARD, 30, "corvaneads");
    popups->ClosePopup(false);
    EXPECT_TRUE(calls.lines.empty()) << "30 stones: no events";
    EXPECT_TRUE(service->calls.empty());

    popups->ShowPopup(AD_REWARD, 5, "tovano");
    popups->ClosePopup(false);
    // The same event goes out twice, first under "first" and then under "activity"; both carry @5,
    // so the reward popup is already the current one when they are sent.
    EXPECT_EQ(calls.lines, (std::vector<std::string>{"first watch_tovano @5", "activity watch_tovano @5"}));
    EXPECT_TRUE(service->calls.empty());

    calls.lines.clear();
    popups->ShowPopup(AD_REWARD, 15, "corvaneads");
    EXPECT_EQ(calls.lines, (std::vector<std::string>{"first watch_golden_chest_ads @5",
                                                     "activity watch_golden_chest_ads @5"}));
    // The golden chest video unlocks one achievement and makes three step calls, whereas the two
    // rewards before it left the service untouched.
    EXPECT_EQ(service->of("unlock"),
              std::vector<std::string>{
                  std::string(AchievementController::AchievementNameId(AchievementController::GoldenChest))});
    EXPECT_EQ(service->of("step").size(), 3u);
}

} // namespace
} // namespace hs::test
