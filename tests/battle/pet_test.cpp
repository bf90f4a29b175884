// The pets: shown by level, following the hero, acting every two seconds of fighting.

#include "battle/hud_fixture.hpp"
#include "engine/animator.hpp"
#include "engine/effects.hpp"

namespace hs::view_test {
namespace {

constexpr float kStep = 0.25f; // exact in binary, so the 2 s marks fall on frames

// Writes the levels straight into the play data, then calls SetPets, after which the tests expect
// the shown pets to match. Level 0 means the pet is not owned.
void setLevels(ViewRig& rig, int a, int b, int c) {
    rig.balance->data.m_iPetLevel[0] = a;
    rig.balance->data.m_iPetLevel[1] = b;
    rig.balance->data.m_iPetLevel[2] = c;
    rig.pets->SetPets();
}

// Keeps just the time of each call, so one vector comparison checks how many actions there were as
// well as when each came.
std::vector<float> times(const std::vector<FakeBattle::Call>& calls) {
    std::vector<float> t;
    for (const auto& c : calls)
        t.push_back(c.at);
    return t;
}

TEST(Pets, OnlyOwnedPetsShow) {
    ViewRig rig;
    for (Pet* p : rig.pets->m_Pets) {
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->IsShown());
    }
    setLevels(rig, 2, 0, 1);
    EXPECT_TRUE(rig.pets->m_Pets[0]->IsShown());
    EXPECT_FALSE(rig.pets->m_Pets[1]->IsShown());
    EXPECT_TRUE(rig.pets->m_Pets[2]->IsShown());
    EXPECT_EQ(rig.pets->m_Pets[2]->m_PetObject->visual, "pet_2");
    EXPECT_EQ(rig.pets->m_Pets[0]->m_PetObject->position(), (Vec3{-5.27f, -0.77f, 1.1f}));
    setLevels(rig, 0, 0, 0);
    for (Pet* p : rig.pets->m_Pets)
        EXPECT_FALSE(p->IsShown());
}

TEST(Pets, ActEveryTwoSecondsOfFightingCountedAcrossFights) {
    ViewRig rig;
    setLevels(rig, 3, 2, 0);
    rig.battle->inAttack = true;
    // Twenty frames of 0.25 s: pet 0 acts at 2 and 4, pet 1 at 3 and 5, which leaves their next
    // turns at 6 and 7.
    rig.advance(5.0f, kStep);
    // Pet 0 two seconds in, pet 1 one second later.
    EXPECT_EQ(times(rig.battle->damage), (std::vector<float>{2.0f, 4.0f}));
    EXPECT_EQ(times(rig.battle->sells), (std::vector<float>{3.0f, 5.0f}));
    // The rate handed to the battle is the pet's level, 3 and 2 here.
    EXPECT_EQ(rig.battle->damage.front().rate, 3.0f);
    EXPECT_EQ(rig.battle->sells.front().rate, 2.0f);
    EXPECT_EQ(rig.sound->count(PET_ATTACK1), 2);
    EXPECT_EQ(rig.sound->count(PET_ATTACK2), 2);

    // A walk between fights does not count; the remainder carries over.
    rig.advance(0.5f, kStep);
    // 5.5 s of fighting have passed when the walk begins. The last 2 s bring that to 7.5, enough
    // for the turns at 6 and 7. The expected times leave the walk out; counted with it they would
    // be 16 and 17.
    rig.battle->inAttack = false;
    rig.advance(10.0f, kStep);
    rig.battle->inAttack = true;
    rig.advance(2.0f, kStep);
    EXPECT_EQ(times(rig.battle->damage), (std::vector<float>{2.0f, 4.0f, 6.0f}));
    EXPECT_EQ(times(rig.battle->sells), (std::vector<float>{3.0f, 5.0f, 7.0f}));
}

TEST(Pets, ALevelZeroPetNeverActsAndPetTwoOnlyAnimates) {
    ViewRig rig;
    setLevels(rig, 0, 0, 4);
    rig.battle->inAttack = true;
    Pet& pet2 = *rig.pets->m_Pets[2];
    engine::ParticleEffect* burst = rig.pets->m_PetAttackParticles[2];
    ASSERT_NE(burst, nullptr);
    EXPECT_FALSE(burst->object().activeSelf());
    // Eight frames end exactly on the 2 s mark, where pet 2 starts its animation and burst but
    // causes neither damage nor a sale.
    rig.advance(2.0f, kStep);
    EXPECT_TRUE(rig.battle->damage.empty());
    EXPECT_TRUE(rig.battle->sells.empty());
    EXPECT_EQ(rig.sound->count(PET_ATTACK1) + rig.sound->count(PET_ATTACK2), 0);
    EXPECT_TRUE(pet2.m_bAttack);
    EXPECT_TRUE(burst->object().activeSelf());
    EXPECT_TRUE(burst->isPlaying());
    // The action animation ends itself near its end.
    rig.advance(1.0f, 0.05f);
    EXPECT_FALSE(pet2.m_bAttack);
    EXPECT_NE(pet2.m_Animator->currentStateName(), "attack_00");
}

TEST(Pets, FollowTheHeroWhileHeWalks) {
    ViewRig rig;
    setLevels(rig, 1, 1, 1);
    rig.player->m_PlayerObject->setPosition({5.0f, 0.0f, 1.53f});
    rig.frame(0.1f);
    const float c[3] = {5.27f, 6.38f, 7.39f};
    const Vec3 spawn[3] = {{-5.27f, -0.77f, 1.1f}, {-6.38f, 0.0f, 1.1f}, {-7.39f, 0.35f, 1.1f}};
    for (int i = 0; i < 3; ++i) {
        const Vec3 p = rig.pets->m_Pets[static_cast<std::size_t>(i)]->m_PetObject->position();
        // Only x follows the hero, at the spawn offset plus 1.9: pet 0 lands at 5 - 5.27 + 1.9 =
        // 1.63, pet 1 at 0.52 and pet 2 at -0.49.
        EXPECT_FLOAT_EQ(p.x, 5.0f - c[i] + 1.9f) << i;
        EXPECT_EQ(p.y, spawn[i].y);
        EXPECT_EQ(p.z, spawn[i].z);
    }
    // Fighting, they stand still.
    rig.battle->inAttack = true;
    // Had pet 0 followed this move it would be at -2 - 5.27 + 1.9 = -5.37; it must still be at
    // 1.63.
    rig.player->m_PlayerObject->setPosition({-2.0f, 0.0f, 1.53f});
    rig.frame(0.1f);
    EXPECT_FLOAT_EQ(rig.pets->m_Pets[0]->m_PetObject->position().x, 5.0f - c[0] + 1.9f);
}

TEST(Pets, FollowTheHerosAnimatorFlags) {
    ViewRig rig;
    setLevels(rig, 1, 0, 0);
    engine::Animator& a = *rig.pets->m_Pets[0]->m_Animator;
    // No frame runs in this test, so the player's setters must reach the pet's animator within the
    // call itself.
    rig.player->SetMoving(false);
    EXPECT_FALSE(a.getBool("IsMoving"));
    rig.player->SetWaiting(true);
    EXPECT_TRUE(a.getBool("IsWaiting"));
    rig.player->ResetAnimator();
    EXPECT_TRUE(a.getBool("IsMoving"));
    EXPECT_FALSE(a.getBool("IsWaiting"));
    EXPECT_EQ(a.currentStateName(), "move_run");
}

} // namespace
} // namespace hs::view_test
