// The maps and the blackouts.

#include "battle/hud_fixture.hpp"

namespace hs::view_test {
namespace {

// The scene begins blacked out, so a FadeIn is needed before the battle view shows. The
// full-screen blackout starts clear, with its panel off.
TEST(BackgroundMaps, SetUpStartsDarkOnMapZero) {
    ViewRig rig;
    Background& bg = *rig.background;
    EXPECT_EQ(bg.m_iCurrentMapIndex, 0);
    EXPECT_TRUE(bg.m_bFade);
    EXPECT_EQ(bg.m_Fade->alpha, 1.0f);
    EXPECT_EQ(bg.m_FadeFull->alpha, 0.0f);
    EXPECT_FALSE(bg.m_FadeFullPanel->activeSelf());
    for (int i = 0; i < Background::MAX_MAPS; ++i) {
        engine::SceneObject* map = bg.m_Background[static_cast<std::size_t>(i)];
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->visual, "map_" + std::to_string(i));
        EXPECT_EQ(map->activeSelf(), i == 0);
        EXPECT_EQ(map->localEulerAngles(), (Vec3{-90, 180, 0}));
        // Only maps from index 2 up have a far layer; the slots for 0 and 1 stay null, so code
        // using them must check.
        EXPECT_EQ(bg.m_Background_2nd[static_cast<std::size_t>(i)] != nullptr, i >= 2) << i;
    }
    EXPECT_EQ(bg.m_Background_2nd[2]->position(), (Vec3{6.5f, 1.5f, 16.5f}));
    EXPECT_EQ(bg.m_Background_2nd[4]->position(), (Vec3{6.5f, -3.1f, 5.1f}));
    EXPECT_EQ(bg.m_Background_2nd[3]->visual, "map_3_far");
    // A far layer is built at set-up but stays off until its map is shown.
    EXPECT_FALSE(bg.m_Background_2nd[2]->activeSelf());
}

TEST(BackgroundMaps, ChangeMapSwapsTheMapAndItsFarLayer) {
    ViewRig rig;
    Background& bg = *rig.background;
    EXPECT_EQ(bg.GetBackground2nd(), nullptr);
    bg.ChangeMap(2);
    EXPECT_FALSE(bg.m_Background[0]->activeSelf());
    EXPECT_EQ(bg.GetBackground(), bg.m_Background[2]);
    EXPECT_TRUE(bg.GetBackground()->activeSelf());
    EXPECT_TRUE(bg.GetBackground2nd()->activeSelf());

    // The shown map again, or a negative index: nothing changes (no flicker).
    bg.GetBackground()->setLocalPosition({12, 0, 2.91f});
    // The map was moved to x = 12 above; finding it there afterwards shows that the repeated call
    // did not reset its position either.
    bg.ChangeMap(2);
    bg.ChangeMap(-1);
    EXPECT_EQ(bg.m_iCurrentMapIndex, 2);
    EXPECT_TRUE(bg.GetBackground()->activeSelf());
    EXPECT_EQ(bg.GetBackground()->localPosition().x, 12.0f);

    // Going from a map with a far layer to one without must turn the old layer off and make
    // GetBackground2nd null again.
    bg.ChangeMap(1);
    EXPECT_FALSE(bg.m_Background[2]->activeSelf());
    EXPECT_FALSE(bg.m_Background_2nd[2]->activeSelf());
    EXPECT_EQ(bg.GetBackground2nd(), nullptr);
}

// Alpha 1 is dark and 0 is clear; FadeIn lowers it by the frame time, FadeOut raises it.
TEST(BackgroundFade, OneUnitPerSecondAndNeverOutsideZeroToOne) {
    ViewRig rig;
    Background& bg = *rig.background;
    bg.FadeIn();
    rig.frame(0.25f);
    EXPECT_FLOAT_EQ(bg.m_Fade->alpha, 0.75f);
    rig.frame(0.5f);
    EXPECT_FLOAT_EQ(bg.m_Fade->alpha, 0.25f);
    // Only 0.25 is left, so this half-second frame would reach -0.25 without the clamp.
    rig.frame(0.5f);
    EXPECT_EQ(bg.m_Fade->alpha, 0.0f);
    rig.frame(0.5f);
    EXPECT_EQ(bg.m_Fade->alpha, 0.0f);

    // A fade that starts midway takes only the remaining part.
    bg.FadeOut(false);
    // Half a second of darkening reaches 0.5, and 0.25 s of FadeIn brings it back to 0.25 rather
    // than starting again from 1.
    rig.frame(0.5f);
    bg.FadeIn();
    rig.frame(0.25f);
    EXPECT_FLOAT_EQ(bg.m_Fade->alpha, 0.25f);
    bg.FadeOut(false);
    // Steps of 0.3 do not divide the remaining 0.75 evenly, so the last one overshoots and must
    // stop at 1.
    rig.advance(2.0f, 0.3f);
    EXPECT_EQ(bg.m_Fade->alpha, 1.0f);
    EXPECT_EQ(bg.m_FadeFull->alpha, 0.0f); // not a full fade
}

TEST(BackgroundFade, TheFullBlackoutDarkensTheScreenAndClearsAfterTheFadeIn) {
    // Four frames of 0.25 add up to exactly one second, while frames of 0.3 step past it; the fade
    // must finish properly both ways.
    for (float dt : {0.25f, 0.3f}) {
        ViewRig rig;
        Background& bg = *rig.background;
        bg.FadeIn();
        rig.advance(1.2f, dt);
        ASSERT_EQ(bg.m_Fade->alpha, 0.0f);

        bg.FadeOut(true);
        EXPECT_TRUE(bg.m_FadeFullPanel->activeSelf());
        rig.frame(0.5f);
        EXPECT_FLOAT_EQ(bg.m_FadeFull->alpha, 0.5f);
        rig.advance(1.0f, dt);
        EXPECT_EQ(bg.m_Fade->alpha, 1.0f);
        EXPECT_EQ(bg.m_FadeFull->alpha, 1.0f);

        // The next battle start brightens both and puts the panel away when done, also
        // when the frame times add up to exactly one second.
        bg.FadeIn();
        // Halfway through, the panel must still be active, or the remaining half of the blackout
        // would vanish at once.
        rig.advance(0.5f, 0.25f);
        EXPECT_FLOAT_EQ(bg.m_FadeFull->alpha, 0.5f);
        EXPECT_TRUE(bg.m_FadeFullPanel->activeSelf());
        // These two frames bring alpha to exactly 0, and the panel must go off by then, without
        // needing a further frame.
        rig.advance(0.5f, 0.25f);
        EXPECT_EQ(bg.m_Fade->alpha, 0.0f);
        EXPECT_EQ(bg.m_FadeFull->alpha, 0.0f);
        EXPECT_FALSE(bg.m_FadeFullPanel->activeSelf());
        EXPECT_FALSE(bg.m_bFadeFull);

        // The end of the next battle darkens only the battle view.
        bg.FadeOut(false);
        rig.advance(1.0f, dt);
        EXPECT_EQ(bg.m_FadeFull->alpha, 0.0f) << dt;
    }
}

} // namespace
} // namespace hs::view_test
