// The story windows: the opening a new game starts with, the tutorial chains of a first
// start and of the menu, the cut scenes, and what the back key closes first.

#include "story_fixture.hpp"

#include <string>
#include <vector>

namespace hs::test {
namespace {

using T = TUTORIAL;

// Keeps only events that start with "first " and drops those six characters, in recorded order:
// "first begin_opening" becomes "begin_opening". Searching backwards from position 0 can match
// only at the start, so rfind acts as a prefix test.
std::vector<std::string> firstTimeEvents(const RecordingAnalytics& a) {
    std::vector<std::string> out;
    for (const std::string& e : a.events)
        if (e.rfind("first ", 0) == 0)
            out.push_back(e.substr(6));
    return out;
}

// Pages are numbered 0 to 8. Eight clicks reach the last page, the ninth closes the opening, and
// two more go through the tutorial pages, which gives the eleven click sounds counted at the end.
TEST_F(StoryTest, AFirstStartPagesThroughTheOpeningIntoTheTwoTutorialPages) {
    // The new game opens its first page, with the title of the player's language.
    ASSERT_TRUE(balance->m_bShowOpening);
    EXPECT_TRUE(shown("OpeningPanel0"));
    EXPECT_FALSE(shown("btnOpeningPrev"));
    // The title picture depends on the language; the fixture selected ENGLISH.
    EXPECT_EQ(scene->require<engine::Sprite>("sprOpening0").spriteName, "title_eng");
    EXPECT_EQ(scene->require<engine::Label>("lblOpening0").text, "Once upon a time");
    EXPECT_EQ(firstTimeEvents(*analytics), std::vector<std::string>{"begin_opening"});

    // The label counts from one while the page index counts from zero, so index 8 reads "9 / 9".
    // The previous panel is checked as well, because only one page may be up at a time.
    for (int page = 1; page <= 8; ++page) {
        click("btnOpeningNext");
        EXPECT_EQ(story->m_iCurrentOpeningPage, page);
        EXPECT_TRUE(shown(("OpeningPanel" + std::to_string(page)).c_str())) << page;
        EXPECT_FALSE(shown(("OpeningPanel" + std::to_string(page - 1)).c_str())) << page;
        EXPECT_EQ(scene->require<engine::Label>("lblOpeningPage").text, std::to_string(page + 1) + " / 9");
    }
    EXPECT_TRUE(balance->m_bShowOpening) << "the battle waits until the opening really ends";
    click("btnOpeningNext");
    EXPECT_FALSE(balance->m_bShowOpening);
    EXPECT_FALSE(story->IsOpeningShown());
    EXPECT_FALSE(shown("OpeningButtons"));
    EXPECT_EQ(story->m_eCurrentTutorial, T::GAMEPLAY);
    EXPECT_TRUE(shown("TutorialPanel0"));
    // The tutorial begins inside the closing, before the opening's end is told.
    EXPECT_EQ(firstTimeEvents(*analytics),
              (std::vector<std::string>{"begin_opening", "begin_tutorial", "end_opening"}));

    click("btnTutorialNext");
    EXPECT_EQ(story->m_eCurrentTutorial, T::MAKEGOLD);
    EXPECT_TRUE(shown("TutorialPanel1"));
    EXPECT_FALSE(shown("TutorialPanel0"));
    click("btnTutorialNext");
    EXPECT_EQ(story->m_eCurrentTutorial, T::NONE);
    EXPECT_FALSE(shown("TutorialButtons"));
    // One bit per page seen: bit 0 for GAMEPLAY, bit 1 for MAKEGOLD, bit 2 for HOARDSPIRE. A first
    // start sets the lower two.
    EXPECT_EQ(data().m_iTutorial, 0b011) << "the tower's page comes with the tower tab";
    EXPECT_EQ(firstTimeEvents(*analytics).back(), "end_tutorial");
    EXPECT_FALSE(story->CheckWindow());
    // Every button clicked.
    EXPECT_EQ(sound->count(CLICK), 11);
}

TEST_F(StoryTest, OpeningPagesGoForwardAndBackWithinTheNinePages) {
    struct Step {
        const char* button;
        int page;
    };
    // The expected pages run 0, 1, 2, 1, 0, 1, so the direct calls after the loop start from page
    // 1.
    const Step steps[] = {
        {"btnOpeningPrev", 0}, // hidden on the first page: nothing
        {"btnOpeningNext", 1}, {"btnOpeningNext", 2}, {"btnOpeningPrev", 1},
        {"btnOpeningPrev", 0}, {"btnOpeningNext", 1},
    };
    for (const Step& s : steps) {
        click(s.button);
        EXPECT_EQ(story->m_iCurrentOpeningPage, s.page) << s.button;
        EXPECT_TRUE(story->IsOpeningShown());
    }
    // Previous on the first page does nothing even when asked directly.
    story->ShowOpeningPrev();
    // The first call went from page 1 to page 0, so this second one is the call that has to do
    // nothing.
    story->ShowOpeningPrev();
    EXPECT_EQ(story->m_iCurrentOpeningPage, 0);
    EXPECT_TRUE(shown("OpeningPanel0"));
    // The menu may start it again from any page.
    story->ShowOpeningNext();
    story->ShowOpeningNext();
    // Called from page 2, whose panel has to be hidden again as page 0 comes up.
    story->ShowOpening();
    EXPECT_EQ(story->m_iCurrentOpeningPage, 0);
    EXPECT_TRUE(shown("OpeningPanel0"));
    EXPECT_FALSE(shown("OpeningPanel2"));
}

TEST_F(StoryTest, TheMenusTutorialWalksEveryPageAndMarksOnlyTheOnesItShows) {
    // Closing the opening brings up the gameplay tutorial page, so a second close is needed to
    // start with no window.
    story->CloseOpening();
    story->CloseTutorial();
    data().m_iTutorial = 0b001;
    // Drops the events of the opening and its closing, so the check for no events covers the
    // menu's run alone.
    analytics->events.clear();

    story->ShowAllTutorial();
    // The run starts on the gameplay page, whose bit was already set, so the value stays the same.
    // Bits of pages still to come are not set in advance.
    EXPECT_EQ(data().m_iTutorial, 0b001);
    EXPECT_TRUE(story->m_bShowAllTutorials);
    const T expected[] = {T::MAKEGOLD, T::HOARDSPIRE, T::NONE};
    // Each click marks the page it brings up: 0b001 becomes 0b011 with MAKEGOLD and 0b111 with
    // HOARDSPIRE. The third click only closes the last page and adds nothing.
    const int bits[] = {0b011, 0b111, 0b111};
    for (int i = 0; i < 3; ++i) {
        click("btnTutorialNext");
        EXPECT_EQ(story->m_eCurrentTutorial, expected[i]) << i;
        EXPECT_EQ(data().m_iTutorial, bits[i]) << i;
    }
    EXPECT_FALSE(story->m_bShowAllTutorials);
    EXPECT_TRUE(analytics->events.empty()) << "only a first start's chain ends the tutorial";
    EXPECT_TRUE(story->CheckTutorial(T::HOARDSPIRE));
}

TEST_F(StoryTest, AnInterruptedFullRunGoesOnThroughTheRestWithTheNextSinglePage) {
    story->CloseOpening();
    story->CloseTutorial();
    story->ShowAllTutorial();
    click("btnTutorialNext");
    story->CloseAllWindow(); // the back key on the gold page
    EXPECT_EQ(story->m_eCurrentTutorial, T::NONE);
    // Closing the page leaves the full-run flag set. That is why the single page opened next does
    // not end alone but leads on to MAKEGOLD and HOARDSPIRE; the flag falls only when the chain
    // runs out.
    EXPECT_TRUE(story->m_bShowAllTutorials);

    story->ShowTutorial(T::GAMEPLAY);
    click("btnTutorialNext");
    EXPECT_EQ(story->m_eCurrentTutorial, T::MAKEGOLD);
    click("btnTutorialNext");
    EXPECT_EQ(story->m_eCurrentTutorial, T::HOARDSPIRE);
    click("btnTutorialNext");
    EXPECT_EQ(story->m_eCurrentTutorial, T::NONE);
    EXPECT_FALSE(story->m_bShowAllTutorials);
}

TEST_F(StoryTest, TheBackKeyClosesTheCutSceneFirstThenTheTutorialPage) {
    story->CloseOpening(); // the gameplay page opens
    // Puts a cut scene over the open tutorial page, so two windows are up at once.
    story->ShowCutSceneTransport(2, true);
    ASSERT_TRUE(story->CheckWindow());
    // Despite its name, each call closes one layer: first the cut scene, then the tutorial page,
    // and then nothing.
    story->CloseAllWindow();
    EXPECT_FALSE(story->IsCutSceneShown());
    EXPECT_EQ(story->m_eCurrentTutorial, T::GAMEPLAY);
    story->CloseAllWindow();
    EXPECT_EQ(story->m_eCurrentTutorial, T::NONE);
    EXPECT_FALSE(story->CheckWindow());
    story->CloseAllWindow(); // nothing left: nothing happens
    EXPECT_FALSE(story->CheckWindow());
}

TEST_F(StoryTest, TheBackKeyDuringTheOpeningEndsItAtOnceWithoutItsEndEvent) {
    click("btnOpeningNext");
    click("btnOpeningNext");
    ASSERT_TRUE(story->CheckWindow());
    // Called on page 2, this ends the whole opening instead of going back a page. The tutorial
    // still begins, but "end_opening" is recorded only when the last page's next button is used.
    story->CloseAllWindow();
    EXPECT_FALSE(balance->m_bShowOpening);
    EXPECT_FALSE(story->IsOpeningShown());
    EXPECT_EQ(story->m_eCurrentTutorial, T::GAMEPLAY);
    EXPECT_EQ(firstTimeEvents(*analytics), (std::vector<std::string>{"begin_opening", "begin_tutorial"}));
    // A second press closes the tutorial page; the next start shows no gameplay page again.
    story->CloseAllWindow();
    EXPECT_TRUE(story->CheckTutorial(T::GAMEPLAY));
}

TEST_F(StoryTest, CutScenesShowTheirPictureAndDescriptionAndCloseWithTheirButton) {
    // The first call ends the opening, which opens the tutorial page, and the second closes that
    // page.
    story->CloseAllWindow();
    story->CloseAllWindow();
    struct Case {
        char kind;
        int index;
        bool sound;
        std::string picture, description;
    };
    // The picture text is the background and the icon joined by "+". Treasures from index 12 on
    // use castle icons counted from zero, so 12 gives castle 00. The tower has one picture and no
    // description.
    const Case cases[] = {
        {'T', 0, true, "GUI_cutscene_road+GUI_icon_sell_00", "cart 0"},
        {'T', 8, false, "GUI_cutscene_sky+GUI_icon_sell_08", "cart 8"},
        {'P', 3, true, "GUI_cutscene_vault+GUI_icon_treasure_03", "treasure 3"},
        {'P', 12, false, "GUI_cutscene_land+GUI_icon_castle_00", "treasure 12"},
        {'H', 5, false, "GUI_kelmor5", ""},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the sound and flag counts below belong to this cut scene
        // alone.
        sound->clear();
        tabs->cutSceneFlags.clear();
        if (c.kind == 'T')
            story->ShowCutSceneTransport(c.index, c.sound);
        else if (c.kind == 'P')
            story->ShowCutSceneProperty(c.index, c.sound);
        else
            story->ShowCutSceneTower(c.index, c.sound);
        EXPECT_TRUE(story->IsCutSceneShown()) << c.picture;
        EXPECT_EQ(text("CutSceneController.CutScenePicture"), c.picture);
        EXPECT_EQ(text("CutSceneController.CutSceneDescription"), c.description);
        // The description card appears only when there is text to show, so the tower's scene has
        // none.
        EXPECT_EQ(shown("CutSceneCard"), !c.description.empty()) << c.picture;
        EXPECT_EQ(sound->count(GOOD), c.sound ? 1 : 0) << c.picture;
        click("btnCutSceneClose");
        EXPECT_FALSE(story->IsCutSceneShown());
        // The tab bar is told once when the scene opens and once when it closes, in that order.
        EXPECT_EQ(tabs->cutSceneFlags, (std::vector<bool>{true, false})) << c.picture;
        EXPECT_EQ(sound->count(CLICK), 1);
    }
}

TEST_F(StoryTest, ACutSceneOutsideItsPicturesShowsNothingAndTheConsoleSaysWhy) {
    // Each index lies just outside its range: transports end at 8, treasures begin at 0 and the
    // tower's pictures end at 5.
    story->ShowCutSceneTransport(9, true);
    story->ShowCutSceneProperty(-1, true);
    story->ShowCutSceneTower(6, true);
    EXPECT_FALSE(story->IsCutSceneShown());
    EXPECT_TRUE(tabs->cutSceneFlags.empty());
    EXPECT_EQ(sound->count(GOOD), 0);
    try {
        // The direct call above ignored index 9 silently. The console reports the same index as an
        // error that names the allowed range.
        call("CutSceneController.ShowCutSceneTransport", {"9", "true"});
        FAIL() << "the console took a transport past the table";
    } catch (const engine::ConsoleError& e) {
        EXPECT_NE(std::string(e.what()).find("0..8"), std::string::npos) << e.what();
    }
    // The tutorial pages are 0 to 2, so 3 is refused.
    EXPECT_THROW(call("CutSceneController.ShowTutorial", {"3"}), engine::ConsoleError);
}

} // namespace
} // namespace hs::test
