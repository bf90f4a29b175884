/*
 * Checks what the treasure, potion and video-channel rows show and what tapping them does to the
 * save. The usual path is to write a state straight into the save, refresh the list because such a
 * write does not announce itself, and then compare the row data or click the row's button. Amounts
 * are chosen on or one short of a price or a day, so the comparisons are tested at their edges.
 * The last test turns this round and compares the whole wallet before and after purchases that
 * must be refused.
 */
#include "faces/scene_names.hpp"
#include "ui/shop_fixture.hpp"

namespace hs::test {

namespace {
// The potion list has eight rows: the lair at 0, skills 1 and 2 at the same row numbers, pets 0 to
// 2 at rows 3 to 5, and skills 3 and 4 at rows 6 and 7. Pet 2 is therefore at 3 + 2 = 5.
constexpr int kPet2Row = 5;
constexpr int kDropX10Row = 1;
constexpr int kDropX50Row = 6;
constexpr int kSellX50Row = 7;
} // namespace

// ---- treasures ----

TEST_F(ShopTest, TreasureRowsShowTheirIconNamePriceAndWhetherTheyCanBeBought) {
    struct Case {
        int row;
        const char* icon;
        const char* title;
        const char* cost;
        bool enabled;
    };
    // Exactly the price of row 11, which must still be on offer, and 1000 short of row 12.
    data().m_lMoney = 12000;
    treasures->RefreshList(false);
    // The icons change family after twelve rows and the number starts again: row 12 shows castle
    // 00 and row 23 shows castle 23 - 12 = 11.
    for (const Case& c : {Case{0, "GUI_icon_treasure_00", "Treasure 0", "1,000", true},
                          Case{11, "GUI_icon_treasure_11", "Treasure 11", "12,000", true},
                          Case{12, "GUI_icon_castle_00", "Treasure 12", "13,000", false},
                          Case{23, "GUI_icon_castle_11", "Treasure 23", "24,000", false}}) {
        SCOPED_TRACE(c.row);
        const ItemCellData& r = treasureRow(c.row);
        EXPECT_EQ(r.m_IconName, c.icon);
        EXPECT_EQ(r.m_Title, c.title);
        EXPECT_EQ(r.m_Cost, c.cost);
        EXPECT_EQ(r.m_bButtonEnabled, c.enabled);
        EXPECT_EQ(r.m_iLevel, 0);
    }
    EXPECT_EQ(treasures->grid->count(), 24);
}

TEST_F(ShopTest, ABoughtTreasureGrowsOnItsRowAndSellsBackThroughTheSameRow) {
    // Buying row 0 takes 1000 of the 1500, and the treasure starts with its price as its value.
    data().m_lMoney = 1500;
    treasures->RefreshList(false);
    click(names::treasureBuyButtonName(0));
    EXPECT_EQ(data().m_lMoney, 500u);
    EXPECT_EQ(data().m_ulTreasures[0], 1000u);
    ASSERT_EQ(cutScenes->cutScenes.size(), 1u);
    EXPECT_EQ(cutScenes->cutScenes[0].kind, 'P');
    EXPECT_EQ(cutScenes->cutScenes[0].index, 0);
    EXPECT_TRUE(cutScenes->cutScenes[0].sound);
    EXPECT_EQ(tabs->propertyUpdates, std::vector<int>{0});
    EXPECT_EQ(sound->count(CLICK), 1);
    // The row now offers the sale, and shows the value growing on the money-changed frames.
    EXPECT_FALSE(usable(names::treasureBuyButtonName(0)));
    EXPECT_TRUE(usable(names::treasureSellButtonName(0)));
    frame(1.05f); // a second of play: one economy step, then the list looks
    EXPECT_EQ(data().m_ulTreasures[0], 1010u);
    EXPECT_EQ(treasureRow(0).m_Cost, "1,010");
    // Goes from the sell button up to its parent and down to the cost label, because the label has
    // the same name in each row. This checks the widget on screen, where treasureRow checks the
    // data behind it.
    EXPECT_EQ(scene->findObject("TabPropertyGrid")
                  ->findInTree(names::treasureSellButtonName(0))
                  ->parent()
                  ->findChild("lblCost")
                  ->getComponent<engine::Label>()
                  ->text,
              "1,010");

    click(names::treasureSellButtonName(0));
    EXPECT_EQ(data().m_ulTreasures[0], 0u);
    // The sale pays the grown value, the price of 1000 plus one step of 10, on top of the 500 left
    // from the purchase.
    EXPECT_EQ(data().m_lMoney, 500u + 1010u);
    // Still the one cut scene of the purchase: selling plays none. The tab bar, in contrast, is
    // told about both.
    EXPECT_EQ(cutScenes->cutScenes.size(), 1u);
    EXPECT_EQ(tabs->propertyUpdates, (std::vector<int>{0, 0}));
    EXPECT_EQ(treasureRow(0).m_Cost, "1,000");
    EXPECT_TRUE(usable(names::treasureBuyButtonName(0)));
    EXPECT_FALSE(usable(names::treasureSellButtonName(0)));
}

TEST_F(ShopTest, MoneyChangedFramesEnableARowThatBecameAffordable) {
    // One short of the price of row 0, so a single coin decides.
    data().m_lMoney = 999;
    treasures->RefreshList(false);
    EXPECT_FALSE(usable(names::treasureBuyButtonName(0)));
    data().m_lMoney = 1000;
    frame(); // m_bMoneyChanged is not set: nothing looks
    EXPECT_FALSE(usable(names::treasureBuyButtonName(0)));
    // The list is updated directly and not through a whole frame, so no other component runs
    // between setting the flag and the check.
    balance->m_bMoneyChanged = true;
    treasures->OnUpdate(kFrame);
    EXPECT_TRUE(usable(names::treasureBuyButtonName(0)));
}

TEST_F(ShopTest, ScrolledRowsCarryTheNamesOfTheRowsTheyNowShow) {
    // The exact price of row 20; row 21 costs 22000 and stays out of reach.
    data().m_lMoney = 21000;
    treasures->RefreshList(false);
    treasures->grid->setPosition(19);
    // Buttons are named after the row they show, so once the list has scrolled no button carries
    // the name of row 0.
    EXPECT_EQ(scene->findObject(names::treasureBuyButtonName(0)), nullptr);
    EXPECT_TRUE(usable(names::treasureBuyButtonName(19)));
    EXPECT_FALSE(usable(names::treasureBuyButtonName(21)));
    click(names::treasureBuyButtonName(20));
    EXPECT_EQ(data().m_ulTreasures[20], 21000u);
    EXPECT_EQ(data().m_lMoney, 0u);
    EXPECT_TRUE(usable(names::treasureSellButtonName(20)));
}

// ---- pets and skills ----

TEST_F(ShopTest, APetIsOfferedFreeOnlyAfterItsDayAndOnlyBeforeItsFirstLevel) {
    struct Case {
        int pet, day, level;
        const char* levelLine;
        const char* cost;
        bool enabled;
    };
    // With no stones a row can only be enabled by being free, which keeps the two reasons apart.
    data().m_iStones = 0;
    // The offer starts the day after the one in the table: pet 2 is free on day 50001 but not on
    // 50000. With its first level it is no longer free, even on day 50001, and the next level
    // costs 250.
    for (const Case& c : {Case{2, 50001, 0, "free!", "0", true}, Case{2, 50000, 0, "not owned", "150", false},
                          Case{0, 10001, 0, "free!", "0", true}, Case{1, 30000, 0, "not owned", "100", false},
                          Case{2, 50001, 1, "+100%", "250", false}}) {
        SCOPED_TRACE(testing::Message() << "pet " << c.pet << " day " << c.day << " level " << c.level);
        data().m_iDay = c.day;
        // Clears the levels left by the previous case before setting the one under test.
        data().m_iPetLevel = {};
        data().m_iPetLevel[static_cast<std::size_t>(c.pet)] = c.level;
        potions->RefreshList(false);
        const ItemCellData& r = potionRow(TabPotionScrollView::FIRST_PET_ROW + c.pet);
        EXPECT_EQ(r.m_Level, c.levelLine);
        EXPECT_EQ(r.m_Cost, c.cost);
        EXPECT_EQ(r.m_bButtonEnabled, c.enabled);
        EXPECT_EQ(r.m_iLevel, 1);
        EXPECT_EQ(r.m_IconName, "GUI_icon_pet0" + std::to_string(c.pet + 1));
    }
}

TEST_F(ShopTest, TappingTheFreePetGivesItsFirstLevelForNothing) {
    data().m_iDay = 50001;
    // Far below the usual 150 stones, so the purchase can only succeed as a free one, and the 7
    // must still be there afterwards.
    data().m_iStones = 7;
    // The fake may already have been called during set-up, so the test counts from here.
    const int setPets = pets->setPets;
    potions->RefreshList(false);
    // The click needs the button of this row, so the row is scrolled into view first.
    potions->grid->setPosition(kPet2Row);
    click(names::potionBuyButtonName(kPet2Row));
    EXPECT_EQ(data().m_iPetLevel[2], 1);
    EXPECT_EQ(data().m_iStones, 7);
    EXPECT_EQ(pets->setPets, setPets + 1);
    EXPECT_EQ(potionRow(kPet2Row).m_Title, "Pet 2 Lv.1");
    EXPECT_EQ(potionRow(kPet2Row).m_Value, "drop +1");
    EXPECT_EQ(potionRow(kPet2Row).m_Cost, "250");
}

TEST_F(ShopTest, TheDropSkillsNameTheirMultiplierWithTheOwlsLevel) {
    struct Case {
        int row, owl;
        const char* description;
    };
    // The level of pet 2 is added to the multiplier of a drop skill: 10 + 3 gives x13 and 50 + 3
    // gives x53. At level 0 the row keeps the description from the table, and the skills in rows 2
    // and 7 keep theirs at level 3 too.
    for (const Case& c : {Case{kDropX10Row, 3, "drops x13"}, Case{kDropX50Row, 3, "drops x53"},
                          Case{kDropX10Row, 0, "About skill 1"}, Case{2, 3, "About skill 2"},
                          Case{kSellX50Row, 3, "About skill 4"}}) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " owl " << c.owl);
        data().m_iPetLevel[2] = c.owl;
        potions->RefreshList(false);
        EXPECT_EQ(potionRow(c.row).m_Description, c.description);
    }
}

TEST_F(ShopTest, SkillRowsPayInStonesOrScrollsAndWaitForTheirKindToEnd) {
    data().m_iStones = 10;
    data().m_iScrolls = 1;
    potions->RefreshList(false);
    EXPECT_EQ(potionRow(kDropX10Row).m_Cost, "10");
    // m_iLevel tells the kind of price: 0 on the treasure rows paid in gold, 1 for stones and 2
    // for scrolls.
    EXPECT_EQ(potionRow(kDropX10Row).m_iLevel, 1);
    EXPECT_EQ(potionRow(kDropX50Row).m_Cost, "1");
    EXPECT_EQ(potionRow(kDropX50Row).m_iLevel, 2);
    EXPECT_EQ(potionRow(kDropX50Row).m_IconName, "GUI_icon_magic4");

    click(names::potionBuyButtonName(kDropX10Row));
    EXPECT_EQ(data().m_iStones, 0);
    // The skill constants count from 1 and the timers from 0, hence the - 1. SKILL_DROP_2X is the
    // timer started by the row called x10 here, and SKILL_SELL_4X the one started by the x50 sale
    // row.
    EXPECT_FLOAT_EQ(data().m_fSkillTimer[SKILL_DROP_2X - 1], BalanceController::SKILL_DURATION);
    // A drop skill runs: the other drop skill waits although it is paid in scrolls.
    EXPECT_FALSE(potionRow(kDropX50Row).m_bButtonEnabled);
    // The sale skill is of another kind, so it does not wait for the running drop skill, and the
    // one scroll is enough to pay for it.
    EXPECT_TRUE(potionRow(kSellX50Row).m_bButtonEnabled);
    potions->grid->setPosition(kSellX50Row);
    click(names::potionBuyButtonName(kSellX50Row));
    EXPECT_EQ(data().m_iScrolls, 0);
    EXPECT_FLOAT_EQ(data().m_fSkillTimer[SKILL_SELL_4X - 1], BalanceController::SKILL_DURATION);
}

// ---- the lair ----

TEST_F(ShopTest, TheLairRowCountsDownAndIsFreeWhenItsCoolDownIsOver) {
    struct Case {
        float left;
        bool inLair;
        const char* value;
        const char* cost;
        bool enabled;
    };
    // Without stones the paid entry is out of reach, so the row is enabled only when the entry is
    // free.
    data().m_iStones = 0;
    // 5000 seconds are 1 hour and 1400 more, which is 23 whole minutes. Below a minute the row
    // reads "in 0h 0m" but still asks for 50, and a full day reads 24h, not 0h. While the player
    // is in the lair the entry shows as free but cannot be tapped.
    for (const Case& c :
         {Case{5000.0f, false, "in 1h 23m", "50", false}, Case{0.0f, false, "entry free", "free", true},
          Case{0.0f, true, "entry free", "free", false}, Case{59.9f, false, "in 0h 0m", "50", false},
          Case{86400.0f, false, "in 24h 0m", "50", false}}) {
        SCOPED_TRACE(testing::Message() << c.left << (c.inLair ? " in the lair" : ""));
        data().m_fBDTimeLeft = c.left;
        battle->inLair = c.inLair;
        potions->RefreshList(false);
        const ItemCellData& r = potionRow(TabPotionScrollView::LAIR_ROW);
        EXPECT_EQ(r.m_Value, c.value);
        EXPECT_EQ(r.m_Cost, c.cost);
        EXPECT_EQ(r.m_Level, "120s");
        EXPECT_EQ(r.m_bButtonEnabled, c.enabled);
    }
}

TEST_F(ShopTest, TheLairRowOpensTheEntryWindowAndTurnsFreeWhenTheEconomyEndsTheCoolDown) {
    data().m_fBDTimeLeft = 1.0f;
    data().m_iStones = 50;
    potions->RefreshList(false);
    EXPECT_EQ(potionRow(0).m_Cost, "50");
    click(names::potionBuyButtonName(0));
    ASSERT_EQ(popups->shown.size(), 1u);
    EXPECT_EQ(popups->shown[0].type, BLACK_DRAGON_ENTER);
    // The entry itself is the window's to pay.
    EXPECT_EQ(data().m_iStones, 50);

    // The test runs no refresh or frame after this step, so the row has to turn free within
    // EconomyStep itself.
    balance->EconomyStep();
    EXPECT_EQ(data().m_fBDTimeLeft, 0.0f);
    EXPECT_EQ(potionRow(0).m_Cost, "free");
    EXPECT_EQ(potionRow(0).m_Value, "entry free");

    // The window takes the free entry: the next money-changed frame shows the price again.
    ASSERT_TRUE(balance->EnterBlackDragonsLair());
    balance->m_bMoneyChanged = true;
    potions->OnUpdate(kFrame);
    // The free entry starts a new cool-down of a full day, and with it the price returns.
    EXPECT_EQ(potionRow(0).m_Cost, "50");
    EXPECT_EQ(potionRow(0).m_Value, "in 24h 0m");
}

// ---- video channels ----

TEST_F(ShopTest, AVideoChannelShowsItsWaitInWholeSecondsOrItsNumberWhenReady) {
    struct Case {
        int channel;
        float timer;
        bool tovano;
        const char* text;
        bool enabled;
    };
    // The label counts channels from 1, so channel 1 reads "video 2". The wait is cut to whole
    // seconds, and 0.4 left still blocks the button although it reads "wait 0s". With tovano off,
    // channel 2 shows its number as if ready but cannot be tapped.
    for (const Case& c : {Case{0, 12.7f, true, "wait 12s", false}, Case{1, 0.0f, true, "video 2", true},
                          Case{2, 0.0f, false, "video 3", false}, Case{2, 0.4f, true, "wait 0s", false},
                          Case{2, 0.0f, true, "video 3", true}}) {
        SCOPED_TRACE(testing::Message() << "channel " << c.channel << " at " << c.timer);
        // Clears the timers of the other channels so that only the case's own value counts.
        balance->m_fAdsTimer = {};
        balance->m_fAdsTimer[static_cast<std::size_t>(c.channel)] = c.timer;
        ads->tovano = c.tovano;
        stones->RefreshList(true);
        const std::string button = "btnAdsChannel" + std::to_string(c.channel);
        EXPECT_EQ(scene->require<engine::Label>("lblAdsChannel" + std::to_string(c.channel)).text, c.text);
        EXPECT_EQ(usable(button), c.enabled);
    }
}

TEST_F(ShopTest, AChannelButtonAsksForItsVideoAndGoesOffOnceShown) {
    click("btnAdsChannel1");
    click("btnAdsChannel2");
    EXPECT_EQ(ads->shown, (std::vector<int>{1, 2}));
    EXPECT_EQ(sound->count(CLICK), 2);
    // The video controller reaches the tab by its name, after the video.
    auto& tab = scene->require<TabStoneScrollViewFace>(names::kStoneList);
    // The channels are 0 to 2, so 3 and -1 name none and must be ignored, leaving buttons 0 and 2
    // on.
    tab.SetAdsShown(1);
    tab.SetAdsShown(3);
    tab.SetAdsShown(-1);
    EXPECT_FALSE(usable("btnAdsChannel1"));
    EXPECT_TRUE(usable("btnAdsChannel0"));
    EXPECT_TRUE(usable("btnAdsChannel2"));
}

// ---- refused ----

TEST_F(ShopTest, PurchasesThatCannotBePaidOrNameNoRowChangeNothing) {
    struct Case {
        const char* what;
        // A plain function pointer: the lambdas below capture nothing and get the rig as their
        // argument.
        void (*act)(ShopRig&);
    };
    // Each amount just misses: treasure 5 costs 6000 and the cheapest skill in stones 10. Day 1
    // comes before any pet is offered free, and the running cool-down keeps the lair from being
    // free. Treasure 3 is owned so that the comparison also covers a value that could be lost.
    data().m_lMoney = 5999;
    data().m_iStones = 9;
    data().m_iScrolls = 0;
    data().m_iDay = 1;
    data().m_fBDTimeLeft = 100.0f;
    data().m_ulTreasures[3] = 4000;
    treasures->RefreshList(false);
    potions->RefreshList(false);
    const int setPets = pets->setPets;
    // OnClickRow goes past the button, so the row's own checks have to refuse. The cases with
    // click test that a disabled or hidden button does not pass the tap on.
    const Case cases[] = {
        {"treasure 5 with too little gold", [](ShopRig& r) { r.treasures->OnClickRow(5); }},
        {"treasure row past the table", [](ShopRig& r) { r.treasures->OnClickRow(24); }},
        {"treasure row -1", [](ShopRig& r) { r.treasures->OnClickRow(-1); }},
        {"selling a treasure not owned", [](ShopRig& r) { r.balance->SellTreasure(4); }},
        {"a hidden sell button", [](ShopRig& r) { r.click(names::treasureSellButtonName(4)); }},
        {"drop x10 with too few stones", [](ShopRig& r) { r.click(names::potionBuyButtonName(1)); }},
        {"drop x50 without scrolls", [](ShopRig& r) { r.potions->OnClickRow(6); }},
        {"pet 0 with too few stones", [](ShopRig& r) { r.potions->OnClickRow(3); }},
        {"the lair with too few stones", [](ShopRig& r) { r.potions->OnClickRow(0); }},
        {"potion row past the table", [](ShopRig& r) { r.potions->OnClickRow(8); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken again for each case, so one purchase that wrongly goes through does not make the
        // later cases fail as well.
        const Wallet before = wallet();
        c.act(*this);
        EXPECT_TRUE(wallet() == before);
    }
    EXPECT_TRUE(cutScenes->cutScenes.empty());
    // The lair with 9 stones must not even open its entry window, unlike the tap with 50 stones in
    // the lair test above.
    EXPECT_TRUE(popups->shown.empty());
    EXPECT_EQ(pets->setPets, setPets);
}

} // namespace hs::test
