// Floating numbers: pools per style, their batch growth, their flight and their second of life.

#include "battle/floating_number.hpp"
#include "battle/hud_fixture.hpp"
#include "engine/tween.hpp"

#include <map>
#include <set>
#include <string>

namespace hs::view_test {
namespace {

using BUI = BattleUIController;

// One row of the suite: the four flags in the order ShowDamage takes them, and the batch, which is
// both the idle count a pool starts with and the number of objects it adds when it runs out.
struct PoolCase {
    const char* name;
    bool critical, bonus, pet, offline;
    std::int16_t batch;
};

class HudNumbers : public ::testing::TestWithParam<PoolCase> {};

// Each row builds its own rig, so the counts below start from an untouched pool and no row sees
// numbers left by another.
TEST_P(HudNumbers, ComeFromTheirPoolWhichGrowsByItsBatchAndTakesThemBackAfterOneSecond) {
    const PoolCase c = GetParam();
    ViewRig rig;
    BUI::NumberPool* pool = rig.hud->PoolOf(BUI::StyleOf(c.critical, c.bonus, c.pet, c.offline));
    ASSERT_NE(pool, nullptr);
    // The first batch is made ahead of any number, so the pool is full before the first
    // ShowDamage.
    EXPECT_EQ(pool->idleCount(), static_cast<std::size_t>(c.batch));

    // One more than the batch: the pool makes another batch for the last one.
    std::vector<engine::SceneObject*> shown;
    // The bound is inclusive, so batch + 1 numbers are shown. For Normal, five empty the pool and
    // the sixth forces it to grow.
    for (int i = 0; i <= c.batch; ++i) {
        rig.hud->ShowDamage({0, 0, 0}, {0, 100, 0}, "7", c.critical, c.bonus, c.pet, c.offline);
        shown.push_back(rig.hud->m_DamageList.back().m_GameObject);
        EXPECT_TRUE(shown.back()->activeSelf());
        EXPECT_EQ(shown.back()->parent(), rig.mainUI);
    }
    // Growing adds a whole batch and the last number takes one of it: 0 + 5 - 1 = 4 for Normal, 0
    // + 1 - 1 = 0 for OfflineGold.
    EXPECT_EQ(pool->idleCount(), static_cast<std::size_t>(c.batch - 1));
    EXPECT_EQ(rig.hud->m_DamageList.size(), static_cast<std::size_t>(c.batch + 1));

    // Three steps of 0.25 s stop a quarter second short of the end, so every number must still be
    // listed. Quarters are exact in floating point, so the fourth step lands on one second with no
    // rounding left over.
    rig.advance(0.75f, 0.25f);
    EXPECT_EQ(rig.hud->m_DamageList.size(), static_cast<std::size_t>(c.batch + 1));
    rig.frame(0.25f);
    EXPECT_TRUE(rig.hud->m_DamageList.empty());
    // Both batches come back, 10 objects for Normal: a pool that has grown keeps its extra objects
    // for later numbers.
    EXPECT_EQ(pool->idleCount(), static_cast<std::size_t>(2 * c.batch));
    // These pointers are read after the numbers have ended, so the pool must hide and keep its
    // objects; destroying them would leave the pointers dangling.
    for (engine::SceneObject* o : shown)
        EXPECT_FALSE(o->activeSelf());
}

// The last argument names each instance after its row. GoogleTest accepts only letters, digits and
// underscores there and wants no name twice, so a new row needs a name of that form.
INSTANTIATE_TEST_SUITE_P(Styles, HudNumbers,
                         ::testing::Values(PoolCase{"Normal", false, false, false, false, 5},
                                           PoolCase{"Critical", true, false, false, false, 2},
                                           // A bonus wins over every other flag.
                                           PoolCase{"Bonus", true, true, true, true, 10},
                                           PoolCase{"Pet", false, false, true, false, 5},
                                           PoolCase{"OfflineGold", false, false, false, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HudNumbersShow, TextFlightAndTweensOfANumber) {
    ViewRig rig;
    rig.hud->ShowDamage({-300, 410, 0}, {-300, 500, 0}, "1,234", false, false, false, true);
    // A reference into the list, good only while this number lives. The single 0.3 s frame below
    // stays well within its one second, so the entry is still there at the last check.
    const auto& info = rig.hud->m_DamageList.back();
    EXPECT_TRUE(info.m_bOfflineGold);
    EXPECT_EQ(info.m_fLifeTime, 1.0f);
    auto* number = info.m_GameObject->getComponent<FloatingNumber>();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->m_Label->text, "1,234");
    EXPECT_EQ(number->m_TweenPosition->from, (Vec3{-300, 410, 0}));
    EXPECT_EQ(number->m_TweenPosition->to, (Vec3{-300, 500, 0}));
    EXPECT_TRUE(number->m_TweenPosition->isPlaying());
    EXPECT_TRUE(number->m_TweenAlpha->isPlaying());
    EXPECT_TRUE(number->m_TweenScale->isPlaying());
    // The object stands at the start of its flight at once, before any frame has moved the tween,
    // so a pooled object is not seen where its last flight ended.
    EXPECT_EQ(info.m_GameObject->localPosition(), (Vec3{-300, 410, 0}));
    rig.frame(0.3f);
    // Only the direction of travel is checked, which leaves the tween's easing curve free to
    // change.
    EXPECT_GT(info.m_GameObject->localPosition().y, 410.0f);
}

// A number's kind reads from its colour and from its shape, in the usual palette and in the
// colour-blind-safe one alike; switching palettes recolours every kind and the HP gauge.
TEST(HudNumbersShow, EachKindKeepsItsShapeAndADistinctColourInBothPalettes) {
    struct Kind {
        const char* name;
        bool critical, bonus, pet, offline;
        const char* shape; // the mark's or the backing's sprite; empty: a plain number
    };
    const Kind kinds[] = {
        {"normal", false, false, false, false, ""},
        {"critical", true, false, false, false, "GUI_number_critical"},
        {"bonus", false, true, false, false, "GUI_number_mark_bonus"},
        {"pet", false, false, true, false, "GUI_number_mark_pet"},
        {"offline gold", false, false, false, true, "GUI_number_mark_offline"},
    };
    ViewRig rig;
    // Filled in the first pass and compared in the second, so the usual palette has to come first
    // in the loop. In the other order, operator[] would insert 0 and the comparison would prove
    // nothing.
    std::map<std::string, std::uint32_t> usual;
    for (const bool safe : {false, true}) {
        rig.services.readability.setColourBlindPalette(safe);
        // Both sets are made anew for each palette: kinds must differ from one another within a
        // palette.
        std::set<std::uint32_t> colours;
        std::set<std::string> shapes;
        for (const Kind& k : kinds) {
            SCOPED_TRACE(std::string(k.name) + (safe ? ", safe palette" : ", usual palette"));
            rig.hud->ShowDamage({0, 0, 0}, {0, 100, 0}, "77", k.critical, k.bonus, k.pet, k.offline);
            auto* number = rig.hud->m_DamageList.back().m_GameObject->getComponent<FloatingNumber>();
            ASSERT_NE(number, nullptr);
            const platform::Colour c = number->m_Label->colour;
            // Packs the colour as red, green, blue, one byte each, cutting off fractions: (1.0,
            // 0.5, 0.0) gives 255, 127, 0, or 0xFF7F00. Colours closer than one such step count as
            // equal.
            const auto packed = (static_cast<std::uint32_t>(c.r * 255) << 16) |
                                (static_cast<std::uint32_t>(c.g * 255) << 8) |
                                static_cast<std::uint32_t>(c.b * 255);
            colours.insert(packed);
            if (safe)
                EXPECT_NE(packed, usual[k.name]) << "the safe palette leaves this kind's colour";
            else
                usual[k.name] = packed;
            // Stays empty when the number has neither mark nor backing, which is what the normal
            // kind expects.
            std::string shape;
            if (number->m_Mark) {
                shape = number->m_Mark->spriteName;
                // The mark takes the number's colour and stands clear left of the text.
                EXPECT_EQ(number->m_Mark->colour, c);
                EXPECT_LT(number->m_Mark->object().localPosition().x, -number->m_Mark->size.x / 2.0f);
            } else if (number->m_Backing) {
                shape = number->m_Backing->spriteName;
            }
            EXPECT_EQ(shape, k.shape);
            shapes.insert(shape);
        }
        // A set drops duplicates, so five entries for five kinds means that no two share a colour;
        // the next check does the same for shapes.
        EXPECT_EQ(colours.size(), std::size(kinds));
        EXPECT_EQ(shapes.size(), std::size(kinds));
        rig.hud->SetHPGauge(0.5f);
        EXPECT_EQ(rig.hud->m_HPGaugeBar->spriteName, safe ? BUI::HP_GAUGE_SAFE_SPRITE : BUI::HP_GAUGE_SPRITE);
    }
}

TEST(HudNumbersShow, StrikesRiseTowardTheGaugeAndPetNumbersRiseToWhereStrikesStart) {
    ViewRig rig;
    // With the gauge at 630 a strike flies from 440 to 550, ending 80 below it, and a pet's number
    // from 330 to 440. The two paths are each 110 long and meet at 440.
    rig.hud->ShowHPGauge({0, 2.0f, 0}); // gauge at y 630
    rig.hud->ShowDamage(std::int64_t{1}, false, false);
    rig.hud->ShowDamage(std::int64_t{250}, true, false);
    rig.hud->ShowDamage(std::int64_t{90}, false, true);
    ASSERT_EQ(rig.hud->m_DamageList.size(), 3u);
    auto number = [&rig](std::size_t i) {
        return rig.hud->m_DamageList[i].m_GameObject->getComponent<FloatingNumber>();
    };
    EXPECT_EQ(number(0)->m_TweenPosition->from, (Vec3{97, 440, 0}));
    EXPECT_EQ(number(0)->m_TweenPosition->to, (Vec3{97, 550, 0}));
    EXPECT_EQ(number(0)->m_Label->text, "1 chest");
    EXPECT_TRUE(rig.hud->m_DamageList[1].m_bIsCritical);
    EXPECT_EQ(number(1)->m_TweenPosition->from, (Vec3{97, 440, 0}));
    EXPECT_EQ(number(1)->m_Label->text, "250 chests");
    EXPECT_TRUE(rig.hud->m_DamageList[2].m_bByPet);
    EXPECT_EQ(number(2)->m_TweenPosition->from, (Vec3{97, 330, 0}));
    EXPECT_EQ(number(2)->m_TweenPosition->to, (Vec3{97, 440, 0}));

    // Wherever the gauge sits (530 to 900), a strike, even a critical one on its burst, ends
    // below the gauge and below the day plaque (bottom edge at y 790), and pets' numbers
    // end where strikes start.
    const float burstHalf = floatingNumberLook(FloatingNumberStyle::Critical).backingHeight / 2.0f;
    for (float bound : {0.0f, 2.6f, 3.4f, 5.0f, 7.4f, 20.0f}) {
        // A shown gauge keeps its place, so without hiding it first every pass would test the
        // position of the first bound.
        rig.hud->HideHPGauge();
        rig.hud->ShowHPGauge({0, bound, 0});
        const float g = rig.hud->m_HPGauge->localPosition().y;
        ASSERT_GE(g, 530.0f);
        ASSERT_LE(g, 900.0f);
        rig.hud->ShowDamage(std::int64_t{3}, true, false);
        rig.hud->ShowDamage(std::int64_t{3}, false, true);
        // No frame runs in this loop, so numbers of earlier passes stay listed. Counting from the
        // end finds this pass's pair: the strike second to last, the pet's number last.
        const auto* strike = rig.hud->m_DamageList[rig.hud->m_DamageList.size() - 2]
                                 .m_GameObject->getComponent<FloatingNumber>();
        const auto* pet = rig.hud->m_DamageList.back().m_GameObject->getComponent<FloatingNumber>();
        const float gaugeBottom = g - 17.0f; // the gauge's back is 34 high
        EXPECT_LE(strike->m_TweenPosition->to.y + burstHalf, gaugeBottom) << g;
        EXPECT_LT(strike->m_TweenPosition->to.y + burstHalf, 790.0f) << g;
        EXPECT_GT(strike->m_TweenPosition->to.y, strike->m_TweenPosition->from.y) << g;
        // An exact float comparison: both heights must come out of the same arithmetic, not merely
        // lie close together.
        EXPECT_EQ(pet->m_TweenPosition->to.y, strike->m_TweenPosition->from.y) << g;
        EXPECT_LT(pet->m_TweenPosition->from.y, pet->m_TweenPosition->to.y) << g;
    }
}

// A number whose text would cross an edge of the battle view moves in, whole, at the size
// it pops to; one well inside stays where it was asked to be.
TEST(HudNumbersShow, NumbersStayInsideTheView) {
    ViewRig rig;
    struct Case {
        const char* what;
        Vec3 from;
        const char* text;
        bool critical, bonus, offline;
    } cases[] = {
        {"a bonus on a chest at the right edge", {530, 300, -2}, "1", false, true, false},
        {"a bonus at the left edge", {-560, 300, -2}, "12345", false, true, false},
        {"a long offline amount at the left", {-460, 410, 0}, "123,456,789,012,345", false, false, true},
        {"a critical near the top", {97, 850, 0}, "987654321", true, false, false},
        {"a number below the view", {0, -40, 0}, "5", false, false, false},
    };
    for (const Case& c : cases) {
        // The flight asked for is always 100 straight up, so only the start is given in each case.
        rig.hud->ShowDamage(c.from, c.from + Vec3{0, 100, 0}, c.text, c.critical, c.bonus, false, c.offline);
        const auto* number = rig.hud->m_DamageList.back().m_GameObject->getComponent<FloatingNumber>();
        const auto half = number->HalfExtent(number->m_Label->text);
        // Both ends need checking: the critical asked for at 850 starts under the top edge of 860,
        // but its end at 950 would be well over it.
        for (const Vec3 at : {number->m_TweenPosition->from, number->m_TweenPosition->to}) {
            // The view spans -540 to 540 across and 0 to 860 up. Both sides must hold at once, so
            // even the long offline amount has to be narrower than 1080 at its largest.
            EXPECT_GE(at.x - half.x, -540.0f) << c.what;
            EXPECT_LE(at.x + half.x, 540.0f) << c.what;
            EXPECT_GE(at.y - half.y, 0.0f) << c.what;
            EXPECT_LE(at.y + half.y, 860.0f) << c.what;
        }
        // Moving a number inside changes x and y only; its depth stays as asked.
        EXPECT_EQ(number->m_TweenPosition->from.z, c.from.z) << c.what;
    }
    // Well inside: left alone.
    rig.hud->ShowDamage({0, 300, 0}, {0, 400, 0}, "7", false, false, false, false);
    const auto* inside = rig.hud->m_DamageList.back().m_GameObject->getComponent<FloatingNumber>();
    EXPECT_EQ(inside->m_TweenPosition->from, (Vec3{0, 300, 0}));
    EXPECT_EQ(inside->m_TweenPosition->to, (Vec3{0, 400, 0}));
}

// Both forms of ShowDamage are tried, the one that works out its own flight and the one given it.
// The idle count of 5, a full Normal batch, shows that the dropped strike took nothing from its
// pool.
TEST(HudNumbersShow, TheTowerViewDropsNumbers) {
    ViewRig rig;
    rig.balance->m_eViewMode = VIEW_TOWER;
    rig.hud->ShowDamage(std::int64_t{5}, false, false);
    rig.hud->ShowDamage({0, 0, 0}, {0, 1, 0}, "Bonus 3", false, true, false, false);
    EXPECT_TRUE(rig.hud->m_DamageList.empty());
    EXPECT_EQ(rig.hud->m_DamagePool->idleCount(), 5u);
}

} // namespace
} // namespace hs::view_test
