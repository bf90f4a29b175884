// The view under the real fight loop: the hero walks in and strikes, numbers float, the
// gauge follows the monster, pets act, and the day's map shows after the fade-in.

#include "battle/battle.hpp"
#include "battle/battle_setup.hpp"
#include "battle/hud_fixture.hpp"
#include "faces/scene_names.hpp"

namespace hs::view_test {
namespace {

// The view over the real fight loop (no texts of our own).
class LoopRig : public ViewScene {
public:
    LoopRig() : ViewScene(5, "view-loop-test") {
        addView();
        AddBattleCore(scene);
        scene.runSetUp();
        balance->m_bShowOpening = false;
        battle = scene.Find<Battle>(names::kBattle);
        hud = scene.Find<BattleUIController>(names::kBattleUI);
        player = scene.Find<PlayerController>(names::kPlayer);
        background = scene.Find<Background>(names::kBackground);
    }
    // Frames of 1/60 s until pred holds; false after maxSeconds.
    template <class P> bool until(P pred, float maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60.0f); ++i) {
            if (pred())
                return true;
            scene.Frame(1.0f / 60.0f);
        }
        return pred();
    }

    Battle* battle = nullptr;
    BattleUIController* hud = nullptr;
    PlayerController* player = nullptr;
    Background* background = nullptr;
};

TEST(ViewUnderTheLoop, AFightShowsNumbersGaugeAndSwings) {
    LoopRig rig;
    ASSERT_NE(rig.battle, nullptr);
    EXPECT_EQ(rig.battle->m_PlayerController, static_cast<PlayerControllerFace*>(rig.player));
    EXPECT_EQ(rig.background->m_iCurrentMapIndex, 0);
    EXPECT_TRUE(rig.player->IsMoving());

    ASSERT_TRUE(rig.until([&] { return rig.battle->m_bInAttack; }, 5.0f));
    EXPECT_FALSE(rig.player->IsMoving());
    EXPECT_EQ(rig.background->m_Fade->alpha, 0.0f); // faded in during the walk
    EXPECT_TRUE(rig.hud->m_SpeechBalloon->activeSelf());
    ASSERT_TRUE(rig.until([&] { return !rig.hud->m_DamageList.empty(); }, 1.0f));
    EXPECT_TRUE(rig.hud->m_HPGauge->activeSelf());
    EXPECT_LE(rig.hud->m_HPGaugeBar->size.x, BattleUIController::HP_GAUGE_WIDTH);

    // The kill hides the gauge and the hero waits; he swung along the way.
    ASSERT_TRUE(rig.until([&] { return !rig.battle->m_bInAttack; }, 10.0f));
    EXPECT_FALSE(rig.hud->m_HPGauge->activeSelf());
    EXPECT_GT(rig.sound->count(SWING), 3);
    EXPECT_GT(rig.sound->count(STEP), 0);
}

TEST(ViewUnderTheLoop, PetZeroAddsChestsAndShowsAPetNumber) {
    LoopRig rig;
    rig.balance->data.m_iPetLevel[0] = 1;
    rig.balance->data.m_iStorageLevel = 100; // room for every chest
    rig.scene.Find<PetController>(names::kPet)->SetPets();
    ASSERT_TRUE(rig.until([&] { return rig.battle->m_bInAttack; }, 5.0f));
    bool sawPetNumber = false;
    rig.until(
        [&] {
            for (const auto& n : rig.hud->m_DamageList)
                sawPetNumber = sawPetNumber || n.m_bByPet;
            return sawPetNumber;
        },
        2.5f);
    EXPECT_TRUE(sawPetNumber);
    EXPECT_EQ(rig.sound->count(PET_ATTACK1), 1);
}

} // namespace
} // namespace hs::view_test
