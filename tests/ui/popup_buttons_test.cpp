// The popup buttons: what OK, cancel, the lair's two buttons and the language buttons do for
// each popup, in which order, and where the close falls among the calls.

#include "popup_fixture.hpp"

namespace hs::test {
namespace {

using PopupButtons = PopupTest;
using Lines = std::vector<std::string>;

// Each expected line ends in @ and the number of the popup that was open when the call was made, 0
// for none. That places the close among the calls: ResetGame runs at @1 with its question still
// up, and the event goes out at @0 once it is closed.
TEST_F(PopupButtons, OkRunsEachPopupsActionInItsOrder) {
    struct Case {
        POPUP kind;
        const char* button;
        Lines calls;
        // The popup left open by the click. Saving and loading swap their question for a waiting
        // popup, so these two cases don't end at NONE.
        POPUP after;
    };
    const Case cases[] = {
        // The reset starts before the close, and its event follows it.
        {GAME_RESET, "btnPopupYNOk", {"sound 0 @1", "battle ResetGame @1", "activity game_reset @0"}, NONE},
        // Closing first: the waiting popup is up before the cloud is asked.
        {SAVE_GAME, "btnPopupYNOk", {"sound 0 @2", "service SaveGame @15"}, WAIT_FOR_SAVING_GAME},
        {LOAD_GAME, "btnPopupYNOk", {"sound 0 @3", "service LoadGame @16"}, WAIT_FOR_LOADING_GAME},
        {LOGIN_REQUIRED, "btnPopupOk", {"sound 0 @7", "service Login @0"}, NONE},
        {AD_REWARD, "btnPopupOk", {"sound 0 @5", "activity reward_ads @0"}, NONE},
        {TOWER_REWARD, "btnPopupRankOk", {"sound 0 @18", "activity reward_tower_rank @0"}, NONE},
        {GOLD_CHEST_OPEN, "btnPopupGoldChestOk", {"sound 0 @19", "ads ShowCorvaneAds 15 @19"}, NONE},
        {GENERIC_NOTICE, "btnPopupOk", {"sound 0 @9"}, NONE},
        {BLACK_DRAGON_REWARD, "btnBlackDragonRewardOk", {"sound 0 @22"}, NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)));
        // The tower popup takes a rank from 1 to 14 and refuses others, so it gets 3 where the
        // other kinds get 20.
        popups->ShowPopup(c.kind, c.kind == TOWER_REWARD ? 3 : 20, "note");
        // Opening a popup can record calls of its own, as an ad reward's events do. They are
        // dropped here so that the comparison covers the click alone.
        calls.lines.clear();
        ASSERT_TRUE(click(c.button));
        EXPECT_EQ(calls.lines, c.calls);
        EXPECT_EQ(popups->m_eCurrentPopup, c.after);
        // After the save and load cases a waiting popup is still up, and the next ShowPopup would
        // queue behind it instead of opening. Passing false closes waiting popups too.
        popups->ClosePopup(false);
    }
}

TEST_F(PopupButtons, OkOnARankUpPaysFiftyStonesAndCancelPaysNothing) {
    data().m_iStones = 7;
    popups->ShowPopup(TOWER_REWARD, 2, {});
    ASSERT_TRUE(click("btnPopupRankOk"));
    // 7 stones plus the 50 for the rank-up make 57; the cancelled popup below must leave that
    // total as it is.
    EXPECT_EQ(data().m_iStones, 57);
    popups->ShowPopup(TOWER_REWARD, 2, {});
    window->OnClickCancel();
    EXPECT_EQ(data().m_iStones, 57);
    EXPECT_EQ(popups->m_eCurrentPopup, NONE);
}

TEST_F(PopupButtons, OkOnTheQuitQuestionSavesThenQuitsAndLeavesThePopupUp) {
    data().m_lMoney = 12345;
    popups->ShowPopup(QUIT_GAME, 0, {});
    ASSERT_TRUE(click("btnPopupYNBigOk"));
    // With an empty default, a quit that skipped the save would fail here.
    EXPECT_EQ(services.prefs.GetString("Money", ""), "12345");
    EXPECT_TRUE(services.device.quitRequested);
    // Both calls carry @4, the quit question's own number, so it is still up when the session
    // ends. The list was not cleared after opening, so this also shows that opening the question
    // records nothing.
    EXPECT_EQ(calls.lines, (Lines{"sound 0 @4", "analytics EndSession @4"}));
    EXPECT_EQ(popups->m_eCurrentPopup, QUIT_GAME);
}

TEST_F(PopupButtons, CancelOnlyCloses) {
    for (POPUP kind : {GAME_RESET, QUIT_GAME, GOLD_CHEST_OPEN, SELECT_LANGUAGE, BLACK_DRAGON_ENTER}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(kind)));
        popups->ShowPopup(kind, 0, {});
        calls.lines.clear();
        window->OnClickCancel();
        EXPECT_EQ(calls.lines, (Lines{"sound 0 @" + std::to_string(static_cast<int>(kind))}));
        EXPECT_EQ(popups->m_eCurrentPopup, NONE);
    }
    EXPECT_FALSE(services.device.quitRequested);
}

TEST_F(PopupButtons, TheLairButtonsEnterOnlyWhenTheEntryIsPaidAndCloseEitherWay) {
    struct Case {
        float timeLeft; // 0: the free entry is due
        int round;
        const char* button;
        Lines calls;
    };
    const Case cases[] = {
        {0.0f, 5, "btnBlackDragonContinue", {"battle EnterBlackDragonsLair continue @21"}},
        {0.0f, 5, "btnBlackDragonRestart", {"battle EnterBlackDragonsLair restart @21"}},
        {0.0f, 0, "btnBlackDragonRestart", {"battle EnterBlackDragonsLair restart @21"}},
        {600.0f, 5, "btnBlackDragonContinue", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        data().m_fBDTimeLeft = c.timeLeft;
        data().m_iBDRound = c.round;
        // Without stones or scrolls a paid entry is out of reach, so the time left decides: at 0
        // the lair is entered, at 600 the click just closes the popup.
        data().m_iStones = 0;
        data().m_iScrolls = 0;
        popups->ShowPopup(BLACK_DRAGON_ENTER, 0, {});
        calls.lines.clear();
        ASSERT_TRUE(click(c.button));
        EXPECT_EQ(calls.lines, c.calls) << "no click sound";
        EXPECT_EQ(popups->m_eCurrentPopup, NONE);
    }
    // Without a saved round there is nothing to continue.
    data().m_iBDRound = 0;
    popups->ShowPopup(BLACK_DRAGON_ENTER, 0, {});
    // A button that can't be used makes click return false, which is why the clicks meant to work
    // are asserted true.
    EXPECT_FALSE(click("btnBlackDragonContinue"));
}

TEST_F(PopupButtons, ALanguageButtonSwitchesTheLanguageThenRefreshesClosesAndHidesTheMenu) {
    const std::pair<const char*, LANGUAGES> cases[] = {
        {"btnLanguageKorean", KOREAN},
        {"btnLanguageJapanese", JAPANESE},
        {"btnLanguageTChinese", TCHINESE},
        {"btnLanguageEnglish", ENGLISH},
    };
    for (const auto& [button, language] : cases) {
        SCOPED_TRACE(button);
        popups->ShowPopup(SELECT_LANGUAGE, 0, {});
        calls.lines.clear();
        ASSERT_TRUE(click(button));
        EXPECT_EQ(ScriptTool::m_iLanguage, language);
        EXPECT_FALSE(ScriptTool::m_bAutoLanguage);
        // The refreshes run at @20, while the language popup is still open; the close comes next,
        // and the menu panel is hidden at @0.
        EXPECT_EQ(calls.lines, (Lines{"sound 0 @20", "tabs RefreshCurrentTab @20", "tower Refresh false @20",
                                      "hud HideSpeechBalloon @20", "tabs HideMenuPanel @0"}));
        EXPECT_FALSE(shown("PopupLanguage"));
    }
}

TEST_F(PopupButtons, OkOrCancelOnAWaitingPopupClosesIt) {
    for (bool ok : {true, false}) {
        popups->ShowPopup(WAIT_FOR_USE_COUPON, 0, {});
        // Both handlers are called on the window directly. Unlike the back key, they do end a
        // wait.
        ok ? window->OnClickOk() : window->OnClickCancel();
        EXPECT_EQ(popups->m_eCurrentPopup, NONE) << ok;
    }
}

} // namespace
} // namespace hs::test
