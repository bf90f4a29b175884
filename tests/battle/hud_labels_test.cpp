// The battle HUD's labels, icons, gauge and sell bar as the game state changes.

#include "battle/hud_fixture.hpp"
#include "battle/hud_texts.hpp"
#include "data/screen_text.hpp"
#include "engine/tween.hpp"

#include <cstdint>
#include <limits>

namespace hs::view_test {
namespace {

using BUI = BattleUIController;

TEST(HudTexts, FloatingNumberUnitIsSingularOnlyForOneInEnglish) {
    ViewRig rig;
    struct Case {
        int language;
        const char* amount;
        bool offline;
        const char* text;
    } cases[] = {
        {ENGLISH, "1", false, "1 chest"},
        {ENGLISH, "Bonus 1", false, "Bonus 1 chest"},
        {ENGLISH, "2", false, "2 chests"},
        {ENGLISH, "11", false, "11 chests"},
        {ENGLISH, "Bonus 10", false, "Bonus 10 chests"},
        {ENGLISH, "1", true, "1"},
        {ENGLISH, "12,345", true, "12,345"},
        // In the myriad languages id 5 is a unit format, never the chest suffix.
        {KOREAN, "1", false, "1k"},
        {KOREAN, "Bonus 1", false, "Bonus 1k"},
    };
    for (const Case& c : cases) {
        ScriptTool::m_iLanguage = c.language;
        EXPECT_EQ(BUI::DamageText(c.amount, c.offline), c.text) << c.amount << " in language " << c.language;
    }
}

// The day text is a format where it holds {0} (the number goes where the language puts
// it) and a suffix where it does not.
TEST(HudTexts, DayCounterReadsRightForEveryNumber) {
    ViewRig rig;
    struct Case {
        int language;
        std::int32_t day;
        const char* text;
    } cases[] = {
        {ENGLISH, 1, "Day 1"},   {ENGLISH, 2, "Day 2"}, {ENGLISH, 11, "Day 11"},
        {ENGLISH, 21, "Day 21"}, {KOREAN, 1, "1d"},     {KOREAN, 21, "21d"},
    };
    for (const Case& c : cases) {
        ScriptTool::m_iLanguage = c.language;
        EXPECT_EQ(BUI::DayText(c.day), c.text) << c.day << " in language " << c.language;
    }
}

TEST(HudTexts, LairTimerShowsWholeMinutesAndSeconds) {
    struct Case {
        float t;
        const char* text;
    } cases[] = {{119.7f, "01:59"}, {0.0f, "00:00"},  {120.0f, "02:00"},
                 {59.99f, "00:59"}, {61.0f, "01:01"}, {-0.5f, "00:00"}};
    for (const Case& c : cases)
        EXPECT_EQ(BUI::BlackDragonsLairTimerText(c.t), c.text) << c.t;
}

TEST(HudLabels, ChestCounterTurnsRedAtTheStorageSizeEvenWithABonus) {
    ViewRig rig;
    auto& d = rig.balance->data;
    d.m_iStorageLevel = 1; // 10 000 chests
    rig.balance->m_lStorageBonus = 5000;
    d.m_lChests = 9999;
    rig.frame(0.1f);
    EXPECT_EQ(rig.hud->m_ChestLabel->text, "9999/15000");
    EXPECT_EQ(rig.hud->m_ChestLabel->colour, BUI::CHEST_COLOUR);

    d.m_lChests = 10000;
    rig.frame(0.1f);
    EXPECT_EQ(rig.hud->m_ChestLabel->text, "10000/15000");
    EXPECT_EQ(rig.hud->m_ChestLabel->colour, BUI::CHEST_FULL_COLOUR);
}

TEST(HudLabels, CountersSellRateAndDayFollowTheRecord) {
    ViewRig rig;
    auto& d = rig.balance->data;
    d.m_lMoney = 1234567;
    d.m_iStones = 42;
    d.m_iScrolls = 7;
    d.m_iDay = 12;
    d.m_lSellPerSecond = 20;
    rig.frame(0.1f);
    EXPECT_EQ(rig.hud->m_GoldLabel->text, "1,234,567");
    EXPECT_EQ(rig.hud->m_CashLabel->text, "42");
    EXPECT_EQ(rig.hud->m_ScrollLabel->text, "7");
    EXPECT_EQ(rig.hud->m_SellPerSec->text, "20 / sec");
    EXPECT_EQ(rig.hud->m_DayLabel->text, "Day 12");

    d.m_fSkillTimer[SKILL_SELL_4X - 1] = 5.0f;
    rig.frame(0.1f);
    EXPECT_EQ(rig.hud->m_SellPerSec->text, "1000 / sec");
    d.m_fSkillTimer[SKILL_SELL_2X - 1] = 5.0f; // the x10 skill is tested first
    rig.frame(0.1f);
    EXPECT_EQ(rig.hud->m_SellPerSec->text, "200 / sec");
}

// A frame leaves a label alone while what it shows is unchanged (a mark written over it
// stays), makes it again when its value changes, and makes every worded text again when the
// language changes.
TEST(HudLabels, ALabelIsMadeAgainOnlyWhenWhatItShowsChanges) {
    ViewRig rig;
    auto& d = rig.balance->data;
    d.m_lMoney = 1234567;
    d.m_iStones = 42;
    d.m_iDay = 12;
    d.m_lSellPerSecond = 20;
    rig.frame(0.1f);
    BattleUIController& hud = *rig.hud;
    const std::vector<engine::Label*> labels{hud.m_GoldLabel, hud.m_CashLabel, hud.m_SellPerSec,
                                             hud.m_DayLabel};
    for (engine::Label* label : labels)
        label->text = "mark";
    rig.frame(0.1f);
    for (engine::Label* label : labels)
        EXPECT_EQ(label->text, "mark");

    d.m_lMoney = 1234568;
    d.m_iDay = 13;
    rig.frame(0.1f);
    EXPECT_EQ(hud.m_GoldLabel->text, "1,234,568");
    EXPECT_EQ(hud.m_DayLabel->text, "Day 13");
    EXPECT_EQ(hud.m_CashLabel->text, "mark");
    EXPECT_EQ(hud.m_SellPerSec->text, "mark");

    ScriptTool::m_iLanguage = KOREAN;
    rig.frame(0.1f);
    EXPECT_EQ(hud.m_DayLabel->text, "13d");
    EXPECT_EQ(hud.m_SellPerSec->text, "20/s");
    EXPECT_NE(hud.m_GoldLabel->text, "1,234,568"); // myriad units
    EXPECT_EQ(hud.m_CashLabel->text, "mark");      // a bare number in every language
}

TEST(HudLabels, TheLairShowsFloorAndClockInsteadOfTheDay) {
    ViewRig rig;
    rig.balance->data.m_iDay = 12;
    rig.frame(0.1f);
    rig.hud->ShowBlackDragonsLairLabels(true);
    rig.battle->lair = true;
    rig.battle->score = 7;
    rig.battle->timer = 119.7f;
    rig.balance->data.m_iDay = 13;
    rig.frame(0.1f);
    EXPECT_EQ(rig.hud->m_BlackDargonCountLabel->text, "Floor 7");
    EXPECT_EQ(rig.hud->m_BlackDargonTimerLabel->text, "01:59");
    EXPECT_TRUE(rig.hud->m_BlackDargonTimerLabel->object().activeSelf());
    EXPECT_FALSE(rig.hud->m_DayLabel->object().activeSelf());
    EXPECT_EQ(rig.hud->m_DayLabel->text, "Day 12"); // left as it was

    // A language chosen while the day is hidden reaches it when the lair ends, and the
    // floor, whose number has not moved, is remade in it at once.
    ScriptTool::m_iLanguage = KOREAN;
    rig.frame(0.1f);
    EXPECT_EQ(rig.hud->m_BlackDargonCountLabel->text, "F7");
    rig.hud->ShowBlackDragonsLairLabels(false);
    rig.battle->lair = false;
    rig.frame(0.1f);
    EXPECT_FALSE(rig.hud->m_BlackDargonCountLabel->object().activeSelf());
    EXPECT_TRUE(rig.hud->m_DayLabel->object().activeSelf());
    EXPECT_EQ(rig.hud->m_DayLabel->text, "13d");
}

TEST(HudIcons, LairWithADropAndASellSkillUsesSlotsOneToThree) {
    ViewRig rig;
    auto& icons = rig.hud->m_SkillIcons;
    icons[0]->spriteName = "scene_owned";
    rig.battle->lair = true;
    auto& timers = rig.balance->data.m_fSkillTimer;
    timers[SKILL_DROP_2X - 1] = 8.0f;
    timers[SKILL_SELL_4X - 1] = 3.0f;
    rig.hud->UpdateSkillIcon();
    EXPECT_EQ(icons[0]->spriteName, "scene_owned");
    EXPECT_EQ(icons[1]->spriteName, "GUI_icon_speedup");
    EXPECT_EQ(icons[2]->spriteName, "GUI_icon_magic2");
    EXPECT_EQ(icons[3]->spriteName, "GUI_icon_magic5");
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(icons[static_cast<std::size_t>(i)]->object().activeSelf()) << i;
    EXPECT_FALSE(icons[4]->object().activeSelf());
    EXPECT_EQ(rig.sound->bgm, (std::vector<SOUND>{SKILL, SKILL}));

    // Out of the lair with only the sell skill left: it moves up to slot 1.
    rig.battle->lair = false;
    timers[SKILL_DROP_2X - 1] = 0.0f;
    rig.hud->UpdateSkillIcon();
    EXPECT_EQ(icons[1]->spriteName, "GUI_icon_magic5");
    EXPECT_FALSE(icons[2]->object().activeSelf());
    EXPECT_FALSE(icons[3]->object().activeSelf());
}

TEST(HudIcons, TheCartIsThatOfTheBestOwnedTransport) {
    ViewRig rig;
    auto shown = [&rig] {
        int n = 0, which = -1;
        for (int i = 0; i < BUI::MAX_TRANSPORTS; ++i)
            if (rig.hud->m_SellAnimation[static_cast<std::size_t>(i)]->object().activeSelf()) {
                ++n;
                which = i;
            }
        return n == 1 ? which : -1;
    };
    auto& levels = rig.balance->data.m_iTransportLevel;
    levels = {};
    rig.hud->SetTransportIcon();
    EXPECT_EQ(shown(), 0);
    levels[0] = 5;
    levels[2] = 1;
    levels[6] = 0;
    rig.hud->SetTransportIcon();
    EXPECT_EQ(shown(), 2);
    levels[8] = 1;
    rig.hud->SetTransportIcon();
    EXPECT_EQ(shown(), 8);
}

TEST(HudGauge, PlacedOnceAboveTheMonsterAndSizedByTheRate) {
    ViewRig rig;
    engine::SceneObject& gauge = *rig.hud->m_HPGauge;
    EXPECT_FALSE(gauge.activeSelf());
    rig.hud->ShowHPGauge({0.5f, 2.0f, 0.3f});
    EXPECT_TRUE(gauge.activeSelf());
    EXPECT_EQ(gauge.localPosition().x, 97.0f);
    EXPECT_FLOAT_EQ(gauge.localPosition().y, 630.0f);
    // A shown gauge keeps its place for the fight.
    rig.hud->ShowHPGauge({0.5f, 3.0f, 0.3f});
    EXPECT_FLOAT_EQ(gauge.localPosition().y, 630.0f);
    rig.hud->HideHPGauge();
    rig.hud->ShowHPGauge({0.5f, 20.0f, 0.3f});
    EXPECT_FLOAT_EQ(gauge.localPosition().y, 900.0f);

    for (auto [rate, width] : {std::pair{1.0f, 160.0f}, {0.5f, 80.0f}, {0.333f, 53.0f}, {0.0f, 0.0f}}) {
        rig.hud->SetHPGauge(rate);
        EXPECT_EQ(rig.hud->m_HPGaugeBar->size.x, width) << rate;
    }
}

// The counter's quick fill must read exactly as the general formatter reads, for any text a
// language may bring (the texts it cannot take apart go to the formatter itself).
TEST(HudTexts, PlainCompositeFillsAsTheGeneralFormatter) {
    const std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t values[] = {
        0, 1, 9, 10, 99, 100, 1000, 10000, 15000, 123456789, 1000000000000000000u, top / 2 + 1, top};
    PlainComposite composite;
    for (const char* text :
         {"{0}/{1}", "{1} of {0}", "", "no number", "{0}{0}{1}", "Kiste {0} / {1} Stück", "{0:N0}/{1}",
          "{{0}}/{1}", "{0}/{1}}", "{01}/{1}", "{2}/{1}", "{0", "{ 0}", "}"}) {
        for (const std::uint64_t a : values) {
            const std::uint64_t b = a == top ? 0 : a + 7;
            const std::string expected = ScreenFormat(text, {a, b}, "UIBattleController");
            EXPECT_EQ(composite.Format(text, a, b), expected) << text << " " << a;
            // Written over a label's longer text, nothing of the old one may show through.
            std::string label = "a label text longer than any of these counters";
            composite.FormatInto(label, text, a, b);
            EXPECT_EQ(label, expected) << text << " " << a;
        }
    }
}

TEST(HudSellBar, BlinksWhenChestsWereSoldAndHidesWhenNone) {
    ViewRig rig;
    EXPECT_FALSE(rig.hud->m_SellBar->enabled());
    rig.hud->ShowSellChest(25);
    EXPECT_TRUE(rig.hud->m_SellBar->enabled());
    EXPECT_TRUE(rig.hud->m_SellBarPosition->isPlaying());
    EXPECT_TRUE(rig.hud->m_SellBarAlpha->isPlaying());
    EXPECT_EQ(rig.hud->m_SellBarAlpha->progress(), 0.0f);
    rig.hud->ShowSellChest(0);
    EXPECT_FALSE(rig.hud->m_SellBar->enabled());
}

} // namespace
} // namespace hs::view_test
