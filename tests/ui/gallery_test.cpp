// The gallery's windows: which pictures unlock when, what a tap on one opens, the status
// page's rows, the coupon window and the back key.

#include "story_fixture.hpp"
#include "support/recording_log.hpp"

#include <array>
#include <string>
#include <vector>

namespace hs::test {
namespace {

// Opens the gallery's windows on the story fixture and reads them back through the controller's
// console operations. A test first sets levels, rank or money in the economy, then shows a window,
// then compares sprite names and texts or clicks a named button. Console arguments are strings, so
// the picture helpers convert type and index before the call. What a tap does is seen on the
// shared story, sound and service objects, whose records pile up until they are cleared.
class GalleryTest : public StoryTest {
protected:
    void SetUp() override {
        // Past the opening and the tutorial of the new game.
        story->CloseAllWindow();
        // The two windows come one after the other, so one call is not enough: the tutorial
        // follows the closed opening.
        story->CloseAllWindow();
        // Later checks compare the whole list of played sounds, so anything recorded before the
        // test starts must go.
        sound->clear();
        tabs->cutSceneFlags.clear();
    }
    bool unlocked(int type, int i) {
        // std::get throws if the operation answers with another type, so a changed result type
        // fails the test instead of reading as false.
        return std::get<bool>(
            call("GalleryController.PictureUnlocked", {std::to_string(type), std::to_string(i)}).v);
    }
    std::string sprite(int type, int i) {
        return std::get<std::string>(
            call("GalleryController.PictureSprite", {std::to_string(type), std::to_string(i)}).v);
    }
};

TEST_F(GalleryTest, TowerPicturesUnlockWithTheRank) {
    struct Case {
        int rank;
        std::array<bool, 6> unlocked;
    };
    // A smaller rank number is better: the unlocked pictures grow from none at 15 to one at 14,
    // two at 11, five at 2 and all six at 1.
    const Case cases[] = {
        {15, {false, false, false, false, false, false}}, {14, {true, false, false, false, false, false}},
        {11, {true, true, false, false, false, false}},   {2, {true, true, true, true, true, false}},
        {1, {true, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        balance->m_iTowerRank = c.rank;
        gallery->ShowGallery();
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(unlocked(ListGallery::IMAGE_TOWER, i), c.unlocked[static_cast<std::size_t>(i)])
                << "rank " << c.rank << " picture " << i;
            // Tower sprites take the index without padding, so picture 3 is GUI_kelmor3. A locked
            // picture shows the question mark whatever its index.
            EXPECT_EQ(sprite(ListGallery::IMAGE_TOWER, i), c.unlocked[static_cast<std::size_t>(i)]
                                                               ? "GUI_kelmor" + std::to_string(i)
                                                               : "GUI_window_item_question");
        }
        // Closing here makes the next rank start from a newly opened window.
        gallery->CloseGallery();
    }
}

TEST_F(GalleryTest, TheFirstCartsPictureComesWithItsSecondLevelTheOthersWithTheFirst) {
    gallery->ShowGallery();
    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(unlocked(ListGallery::IMAGE_TRANSPORT, i))
            << "a new game owns only cart 0 at level 1: " << i;
    // Cart 0 is owned from the start, so its picture needs level 2; cart 3 starts unowned and
    // needs just level 1.
    data().m_iTransportLevel[0] = 2;
    data().m_iTransportLevel[3] = 1;
    gallery->ShowGallery();
    EXPECT_TRUE(unlocked(ListGallery::IMAGE_TRANSPORT, 0));
    EXPECT_EQ(sprite(ListGallery::IMAGE_TRANSPORT, 0), "GUI_icon_sell_00");
    EXPECT_TRUE(unlocked(ListGallery::IMAGE_TRANSPORT, 3));
    EXPECT_EQ(sprite(ListGallery::IMAGE_TRANSPORT, 3), "GUI_icon_sell_03");
    // Cart 1 was left alone, which shows that the levels of carts 0 and 3 unlock nothing for their
    // neighbours.
    EXPECT_FALSE(unlocked(ListGallery::IMAGE_TRANSPORT, 1));
    EXPECT_EQ(sprite(ListGallery::IMAGE_TRANSPORT, 1), "GUI_window_item_question");
}

TEST_F(GalleryTest, OwnedTreasuresShowTheirIconsAndOpenWithoutSound) {
    // Enough money for both purchases; the ASSERTs stop the test if one is refused, since the rest
    // depends on owning them.
    data().m_lMoney = 1'000'000;
    ASSERT_TRUE(balance->BuyTreasure(2));
    ASSERT_TRUE(balance->BuyTreasure(15));
    gallery->ShowGallery();
    EXPECT_EQ(sprite(ListGallery::IMAGE_PROPERTY, 2), "GUI_icon_treasure_02");
    // The icon number is not always the index: treasure 2 uses treasure icon 02, but treasure 15
    // uses castle icon 03.
    EXPECT_EQ(sprite(ListGallery::IMAGE_PROPERTY, 15), "GUI_icon_castle_03");
    EXPECT_FALSE(unlocked(ListGallery::IMAGE_PROPERTY, 3));

    // A locked picture cannot be tapped; an unlocked one opens as a silent cut scene.
    call("GalleryController.OnClickPicture", {"2", "3"});
    EXPECT_FALSE(story->IsCutSceneShown());
    // Drops whatever the tap on the locked picture may have played, so the list below belongs to
    // the second tap alone.
    sound->clear();
    call("GalleryController.OnClickPicture", {"2", "15"});
    EXPECT_TRUE(story->IsCutSceneShown());
    EXPECT_EQ(text("CutSceneController.CutSceneDescription"), "treasure 15");
    // The click is the whole list, so the cut scene added no sound of its own.
    EXPECT_EQ(sound->played, std::vector<SOUND>{CLICK});
    // The back key closes the cut scene over the gallery first, then the gallery.
    story->CloseAllWindow();
    // Closing through the story takes away the cut scene alone; the gallery under it needs its own
    // close call.
    EXPECT_TRUE(gallery->CheckWindow());
    gallery->CloseAllWindow();
    EXPECT_FALSE(gallery->CheckWindow());
}

TEST_F(GalleryTest, TheStatusPageSumsUpTheGame) {
    struct Case {
        int weaponLevel;
        const char *icon, *weapon;
    };
    // A weapon spans 20 levels. Level 20 is still Blade 0, and 21 starts Blade 1 at Lv.1. For
    // 1700, 1699 / 20 gives Blade 84 with remainder 19, shown as Lv.20. The icon number is one
    // above the blade's, padded to three digits.
    const Case cases[] = {
        {1, "GUI_icon_weapon001", "Blade 0 Lv.1"},
        {20, "GUI_icon_weapon001", "Blade 0 Lv.20"},
        {21, "GUI_icon_weapon002", "Blade 1 Lv.1"},
        {1700, "GUI_icon_weapon085", "Blade 84 Lv.20"},
    };
    for (const Case& c : cases) {
        data().m_iWeaponLevel = c.weaponLevel;
        gallery->ShowStatus();
        EXPECT_EQ(text("GalleryController.StatusWeaponIcon"), c.icon);
        EXPECT_EQ(text("GalleryController.StatusWeapon"), c.weapon);
        EXPECT_EQ(text("GalleryController.StatusAttack"),
                  "Attack " + std::to_string(balance->GetWeaponDamage(c.weaponLevel)));
    }
    EXPECT_EQ(text("GalleryController.StatusTouchBonus"), "Touch 20%");
    EXPECT_EQ(std::get<std::string>(call("GalleryController.StatusTransport", {"0"}).v),
              "GUI_icon_sell_00 Lv1");
    // An unowned cart has an empty level text, but the space between sprite and level stays.
    EXPECT_EQ(std::get<std::string>(call("GalleryController.StatusTransport", {"1"}).v),
              "GUI_window_item_question ");
    EXPECT_EQ(text("GalleryController.StatusTowerRank"),
              "Rank 15 (" + BalanceController::MakeMeterUnit(balance->GetCurrentTowerHeightCm()) + ")");

    // Every cart at level 80 adds 2 % each to the 20 % every touch has.
    data().m_iTransportLevel.fill(80);
    data().m_iDay = 41;
    gallery->ShowStatus();
    // Nine carts at 2 % give 18, and 20 + 18 = 38.
    EXPECT_EQ(text("GalleryController.StatusTouchBonus"), "Touch 38%");
    EXPECT_EQ(std::get<std::string>(call("GalleryController.StatusTransport", {"8"}).v),
              "GUI_icon_sell_08 Lv80");
    EXPECT_EQ(text("GalleryController.StatusDay"), "Day 41");

    // While the page is open the day follows the game on the frames that changed money.
    data().m_iDay = 42;
    // No money moved in this test, so the flag is raised by hand to make the open page refresh.
    balance->m_bMoneyChanged = true;
    scene->require<StatusScrollView>("StatusScrollView").OnUpdate(0.0f);
    EXPECT_EQ(text("GalleryController.StatusDay"), "Day 42");
}

TEST_F(GalleryTest, TheCouponWindowHandsItsEntryToTheGameServiceAndEmptiesIt) {
    gallery->ShowCouponInput();
    EXPECT_TRUE(gallery->m_CouponInput->focused);
    // An empty entry only closes the window.
    click("btnCouponOK");
    EXPECT_FALSE(gallery->CheckWindow());
    EXPECT_TRUE(service->coupons.empty());

    gallery->ShowCouponInput();
    call("GalleryController.TypeCoupon", {"Hoard2026"});
    test::RecordingSink log;
    // The sink is in place just for the click, so it holds what the OK button logs. Info level
    // lets those lines through; the old sink returns before the checks because this one is a local
    // object.
    platform::LogSink* previous = platform::log::setSink(&log);
    platform::log::setMinLevel(platform::LogLevel::Info);
    click("btnCouponOK");
    platform::log::setMinLevel(platform::LogLevel::Error);
    platform::log::setSink(previous);
    EXPECT_EQ(service->coupons, std::vector<std::string>{"Hoard2026"});
    // A code is a secret: the log has its length, never the code.
    EXPECT_NE(log.all().find("*********"), std::string::npos) << log.all();
    EXPECT_EQ(log.all().find("Hoard2026"), std::string::npos) << log.all();
    EXPECT_EQ(gallery->m_CouponInput->text, "");
    EXPECT_FALSE(gallery->CheckWindow());

    // The keyboard's enter is the OK button; cancel hands nothing over.
    gallery->ShowCouponInput();
    gallery->m_CouponInput->setText("abc");
    gallery->m_CouponInput->submit();
    // The code sent before is still in the list, so submitting abc makes two; after the cancel it
    // must still be two.
    EXPECT_EQ(service->coupons.size(), 2u);
    gallery->ShowCouponInput();
    gallery->m_CouponInput->setText("xyz");
    click("btnCouponCancel");
    EXPECT_EQ(service->coupons.size(), 2u);
    EXPECT_EQ(gallery->m_CouponInput->text, "");
}

TEST_F(GalleryTest, TheBackKeyClosesEveryWindowOfTheGalleryAtOnce) {
    gallery->ShowGallery();
    gallery->ShowStatus();
    gallery->ShowHoardspire();
    EXPECT_TRUE(hoardspirePanel->activeSelf());
    // Three windows are open together here, so the single close call below has to reach them all.
    ASSERT_TRUE(gallery->CheckWindow());
    gallery->CloseAllWindow();
    EXPECT_FALSE(gallery->CheckWindow());
    EXPECT_FALSE(hoardspirePanel->activeSelf());
    // The panels are checked one by one, so a panel left showing is caught even if CheckWindow
    // reports nothing open.
    EXPECT_FALSE(shown("GalleryPanel"));
    EXPECT_FALSE(shown("StatusPanel"));
    // The gallery's own close button.
    gallery->ShowGallery();
    click("btnGalleryClose");
    EXPECT_FALSE(gallery->CheckWindow());
}

} // namespace
} // namespace hs::test
