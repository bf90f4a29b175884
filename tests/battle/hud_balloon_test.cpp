// The hero's speech balloon: a fresh line at every fight, never the same twice in a row.

#include "battle/hud_fixture.hpp"
#include "engine/tween.hpp"

#include <set>

namespace hs::view_test {
namespace {

TEST(HudBalloon, NeverRepeatsALineTwiceInARow) {
    for (std::uint64_t seed : {1u, 2u, 99u}) {
        ViewRig rig(seed);
        std::set<int> seen;
        int last = -1;
        for (int i = 0; i < 400; ++i) {
            rig.hud->ShowSpeechBalloon();
            const int index = rig.hud->m_iLastSpeechIndex;
            ASSERT_GE(index, 0);
            ASSERT_LT(index, SpeechScript::MAX_SPEECHES);
            ASSERT_NE(index, last) << "seed " << seed << ", call " << i;
            EXPECT_EQ(rig.hud->m_SpeechText->text, "speech " + std::to_string(index));
            seen.insert(index);
            last = index;
        }
        // The draw covers the whole table, not a few favourites.
        EXPECT_GT(seen.size(), 45u) << seed;
    }
}

TEST(HudBalloon, ShowsFadingInAndHidesFadingOut) {
    ViewRig rig;
    engine::SceneObject& balloon = *rig.hud->m_SpeechBalloon;
    EXPECT_FALSE(balloon.activeSelf());
    rig.hud->ShowSpeechBalloon();
    EXPECT_TRUE(balloon.activeSelf());
    rig.advance(1.0f, 0.25f);
    EXPECT_EQ(rig.hud->m_SpeechBalloonAlpha->value(), 1.0f);

    rig.hud->HideSpeechBalloon();
    rig.advance(1.0f, 0.25f);
    EXPECT_EQ(rig.hud->m_SpeechBalloonAlpha->value(), 0.0f);
    EXPECT_TRUE(balloon.activeSelf()); // faded out, not deactivated
}

TEST(HudBalloon, SwitchedOffNoBalloonAppears) {
    ViewRig rig;
    rig.balance->data.m_bHideBalloon = true;
    rig.hud->ShowSpeechBalloon();
    EXPECT_FALSE(rig.hud->m_SpeechBalloon->activeSelf());
    EXPECT_EQ(rig.hud->m_iLastSpeechIndex, -1);
}

} // namespace
} // namespace hs::view_test
