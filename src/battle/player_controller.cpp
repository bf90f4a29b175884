/*
 * Equips the hero, switches his animator between walking, waiting and striking, and keeps the pets
 * in step. Set-up resolves the collaborators and animator ids, then equips the weapon of the
 * stored level and starts the walk. After that SetMoving and SetWaiting compare the request with
 * the animator's own flag and do their work only on a change. Weapon and trail are replaced
 * together, as both hang on the same hand node. Player carries control the other way: clip events
 * reach it from the animator, and it drives whichever trail the controller holds at that moment.
 */
#include "battle/player_controller.hpp"

#include "battle/battle.hpp"
#include "battle/pet_controller.hpp"
#include "economy/balance_controller.hpp"
#include "engine/animator.hpp"
#include "engine/console_registry.hpp"
#include "engine/effects.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "faces/scene_names.hpp"
#include "platform/log.hpp"

#include <algorithm>

namespace hs {

namespace {
constexpr const char* kIsMoving = "IsMoving";
constexpr const char* kIsWaiting = "IsWaiting";
constexpr const char* kMoveRun = "move_run";
} // namespace

// ---------------------------------------------------------------- PlayerController

void PlayerController::OnCreate() {
    RegisterConsole(scene().console());
}

void PlayerController::OnStart() {
    Setup();
}

void PlayerController::Setup() {
    engine::Scene& s = scene();
    m_BalanceController = &s.require<BalanceController>(names::kBalance);
    m_PetController = &s.require<PetController>(names::kPet);
    m_BattleController = &s.require<BattleFace>(names::kBattle);
    // Without a hero model or an animator on it the ids stay -1; the code that uses them is
    // reached only with m_Animator set.
    m_Animator = m_PlayerObject ? m_PlayerObject->getComponent<engine::Animator>() : nullptr;
    if (m_Animator) {
        m_iIsMovingId = m_Animator->parameterId(kIsMoving);
        m_iIsWaitingId = m_Animator->parameterId(kIsWaiting);
        m_iMoveRunId = m_Animator->stateId(kMoveRun);
    }
    const int level = m_BalanceController->data.m_iWeaponLevel;
    SetWeapon(WeaponIndexForLevel(level));
    // This comes last because a change of movement calls the pets and the battle through the
    // pointers found above.
    SetMoving(true);
}

int PlayerController::WeaponIndexForLevel(int iWeaponLevel) {
    // A record that was never stored has level 0; it shows the first model too.
    // Taken in 64 bits: the lowest stored level has no predecessor in 32.
    const std::int64_t index = std::max<std::int64_t>(0, static_cast<std::int64_t>(iWeaponLevel) - 1);
    // Levels 1 to 20 give 0, 21 to 40 give 1, and 41 gives 2. The result may exceed the number of
    // models; SetWeapon clamps it.
    return static_cast<int>(index / WEAPON_LEVELS_PER_MODEL);
}

engine::SceneObject* PlayerController::SearchHierarchyForBone(engine::SceneObject* current,
                                                              std::string_view name) {
    if (!current)
        return nullptr;
    // A node is tested before its children, so a match on current ends the search at once. An
    // empty name would match the first node.
    if (current->name().find(name) != std::string::npos)
        return current;
    for (std::size_t i = 0; i < current->childCount(); ++i)
        if (engine::SceneObject* found = SearchHierarchyForBone(&current->child(i), name))
            return found;
    return nullptr;
}

void PlayerController::SetWeapon(int iWeaponIndex) {
    // The empty list must be turned away before the clamp, whose upper bound would otherwise be
    // -1, below its lower one. On this return the old weapon and m_iWeaponIndex stay as they are.
    if (!m_PlayerObject || m_Weapons.empty())
        return;
    // Levels past the last model keep showing the last one.
    iWeaponIndex = std::clamp(iWeaponIndex, 0, static_cast<int>(m_Weapons.size()) - 1);
    engine::Scene& s = scene();

    if (m_WeaponEquip)
        s.Destroy(m_WeaponEquip);
    m_WeaponEquip = nullptr;
    engine::SceneObject* hand = SearchHierarchyForBone(m_PlayerObject, WEAPON_HAND_BONE);
    if (!hand) {
        platform::log::warning("PlayerController: the hero model has no \"" + std::string(WEAPON_HAND_BONE) +
                               "\" node; the weapon goes on the model itself");
        hand = m_PlayerObject;
    }

    engine::SceneObject& weapon =
        s.Instantiate(m_Weapons[static_cast<std::size_t>(iWeaponIndex)], {}, {}, hand);
    // The local transform is set to neutral after parenting, so the weapon takes its place, turn
    // and size from the hand node alone.
    weapon.setLocalPosition({});
    weapon.setLocalEulerAngles({});
    weapon.setLocalScale({1, 1, 1});
    m_WeaponEquip = &weapon;

    if (m_WeaponTrail)
        s.Destroy(m_WeaponTrail);
    m_WeaponTrail = nullptr;
    engine::SceneObject& trail = s.Instantiate(m_XTrail, TRAIL_POSITION, {});
    trail.setParent(hand, true);
    m_WeaponTrail = &trail;

    // The trail runs between the weapon's two points; sliding both by half their distance
    // toward the grip keeps the trailed length and puts it along the blade.
    engine::SceneObject* end = SearchHierarchyForBone(&weapon, TRAIL_END_NODE);
    engine::SceneObject* start = SearchHierarchyForBone(&weapon, TRAIL_START_NODE);
    if (end && start) {
        // The half distance is taken once, before either point moves; computing it again after the
        // first move would give the second a different shift. Points at 0 (start) and 2 (end)
        // become -1 and 1, still 2 apart.
        const Vec3 half = (end->position() - start->position()) * 0.5f;
        end->setPosition(end->position() - half);
        start->setPosition(start->position() - half);
    }
    // m_WeaponTrail already holds the new instance here, so this stops the new trail, which then
    // waits for the next swing event to emit.
    if (engine::TrailEffect* effect = GetWeaponTrail())
        effect->stopNow();
    m_iWeaponIndex = iWeaponIndex;
}

// The effect is looked up on each call and should not be cached by callers, since SetWeapon
// destroys the trail instance and makes another.
engine::TrailEffect* PlayerController::GetWeaponTrail() const {
    return m_WeaponTrail ? m_WeaponTrail->getComponent<engine::TrailEffect>() : nullptr;
}

void PlayerController::SetMoving(bool bMoving) {
    // The animator's flag decides when there is one; m_bIsMoving serves only as the fallback.
    const bool current = m_Animator ? m_Animator->getBool(m_iIsMovingId) : m_bIsMoving;
    if (current != bMoving)
        ChangeMoving(bMoving);
}

// The battle asks for the state the hero is already in nearly every frame; the change is
// kept out of line so that the check alone stays cheap.
[[gnu::noinline]] void PlayerController::ChangeMoving(bool bMoving) {
    if (m_Animator)
        m_Animator->setBool(m_iIsMovingId, bMoving);
    m_PetController->SetMoving(bMoving);
    // The lair speed applies only while walking there. Each other change sets 1.0, so stopping in
    // the lair also ends the special speed.
    const bool lair = m_BattleController->IsBlackDragonsLair();
    if (m_Animator)
        m_Animator->setSpeed(lair && bMoving ? Battle::BLACK_DRAGON_SPEED : 1.0f);
    m_bIsMoving = bMoving;
}

void PlayerController::SetWaiting(bool bWaiting) {
    // Without an animator the request ends here and the pets are not told. This test is also what
    // lets ChangeWaiting use m_Animator unchecked.
    if (m_Animator && m_Animator->getBool(m_iIsWaitingId) != bWaiting)
        ChangeWaiting(bWaiting);
}

[[gnu::noinline]] void PlayerController::ChangeWaiting(bool bWaiting) {
    m_Animator->setBool(m_iIsWaitingId, bWaiting);
    m_PetController->SetWaiting(bWaiting);
    // Either change of waiting returns the speed to 1.0, even if ChangeMoving had set the lair
    // speed before.
    m_Animator->setSpeed(1.0f);
}

// The flags are set first so that they agree with the run state that Play then enters directly.
// The pets get their own reset even when both setters found nothing to change.
void PlayerController::ResetAnimator() {
    SetMoving(true);
    SetWaiting(false);
    if (m_Animator)
        m_Animator->Play(m_iMoveRunId, -1, 0.0f);
    m_PetController->ResetAnimator();
    // This has to follow SetMoving, which may just have set the lair speed.
    if (m_Animator)
        m_Animator->setSpeed(1.0f);
}

void PlayerController::RegisterConsole(engine::ConsoleRegistry& console) {
    auto c = console.scope(names::kPlayer);
    c.readOnly("m_bIsMoving", &m_bIsMoving);
    c.readOnly("m_iWeaponIndex", &m_iWeaponIndex);
    // The entries are registered at creation, before Setup has found the animator, so these
    // getters test their pointers on every call and fall back to 0, 1 or an empty string.
    c.getter("m_fFrame", [this] {
        const Player* p = m_PlayerObject ? m_PlayerObject->getComponent<Player>() : nullptr;
        return p ? p->GetEventFrame() : 0.0f;
    });
    c.getter("m_fAnimatorSpeed", [this] { return m_Animator ? m_Animator->speed() : 1.0f; });
    c.getter("m_strState", [this] { return m_Animator ? m_Animator->currentStateName() : std::string(); });
    c.operation("SetWeapon", [this](int i) { SetWeapon(i); });
    c.operation("SetMoving", [this](bool b) { SetMoving(b); });
    c.operation("SetWaiting", [this](bool b) { SetWaiting(b); });
    c.operation("ResetAnimator", [this] { ResetAnimator(); });
}

// ---------------------------------------------------------------- Player

void Player::OnStart() {
    engine::Scene& s = scene();
    m_PlayerController = &s.require<PlayerController>(names::kPlayer);
    m_SoundController = &s.require<SoundControllerFace>(names::kSound);
    m_BalanceController = &s.require<BalanceController>(names::kBalance);
    if (auto* animator = object().getComponent<engine::Animator>()) {
        // The names must match the event names in the hero's animator graph exactly, or the
        // handlers are not reached.
        animator->onEvent("AnimationEvent", [this](float f) { AnimationEvent(f); });
        animator->onEvent("WalkAnimationEvent", [this](float f) { WalkAnimationEvent(f); });
    }
}

void Player::AnimationEvent(float fFrame) {
    m_fFrame = fFrame;
    engine::TrailEffect* trail = m_PlayerController->GetWeaponTrail();
    // The exact comparison works because the graph stores the literal 1.0. One attack clip sends
    // 0, 1.0 and 0.5 in turn, so the trail fades, emits with the swing sound, and fades again.
    if (fFrame == 1.0f) {
        if (trail)
            trail->emit();
        m_SoundController->PlaySound(SWING);
    } else if (trail) {
        trail->fadeOut(PlayerController::TRAIL_FADE_TIME);
    }
}

void Player::WalkAnimationEvent(float fFrame) {
    (void)fFrame;
    if (m_BalanceController->m_bShowOpening)
        return;
    m_SoundController->PlaySound(STEP);
}

} // namespace hs
