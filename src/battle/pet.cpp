/*
 * Runs one pet's model from creation through its animations to destruction. SetPet makes the model
 * hidden and caches its animator ids; Show then toggles it, and the animator setters do nothing
 * while it is hidden. SetAttack turns per-frame updates on, and OnUpdate turns them off again
 * through SetAttack(false) when the clip is nearly over.
 */
#include "battle/pet.hpp"

#include "battle/model_parts.hpp"
#include "engine/animator.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "platform/log.hpp"

namespace hs {

namespace {
constexpr const char* kIsAttack = "IsAttack";
constexpr const char* kIsMoving = "IsMoving";
constexpr const char* kIsWaiting = "IsWaiting";
constexpr const char* kMoveRun = "move_run";
constexpr const char* kAttack = "attack_00";
} // namespace

// iIndex selects one of three spawn positions, so it must be 0 to 2.
void Pet::SetPet(int iIndex, const std::string& model) {
    m_iIndex = iIndex;
    engine::Scene& s = scene();
    // For a pet without a model, returning here leaves m_PetObject null, so IsShown stays false
    // and the other calls have no effect.
    if (!s.hasTemplate(model)) {
        platform::log::error("PetController: no pet model template \"" + model + "\"; pet " +
                             std::to_string(iIndex) + " stays away");
        return;
    }
    m_PetObject = &s.Instantiate(model, SPAWN_POSITIONS[iIndex], SPAWN_ROTATION);
    m_Animator = m_PetObject->getComponentInChildren<engine::Animator>(true);
    if (m_Animator) {
        m_Ids.isAttack = m_Animator->parameterId(kIsAttack);
        m_Ids.isMoving = m_Animator->parameterId(kIsMoving);
        m_Ids.isWaiting = m_Animator->parameterId(kIsWaiting);
        m_Ids.moveRun = m_Animator->stateId(kMoveRun);
        m_Ids.attack = m_Animator->stateId(kAttack);
    }
    m_Renderer = drawnParts(*m_PetObject);
    m_PetObject->setActive(false);
    SetMoving(true);
}

bool Pet::IsShown() const {
    return m_PetObject && m_PetObject->activeSelf();
}

void Pet::SetAttack(bool bFlag) {
    if (!IsShown())
        return;
    if (m_Animator)
        m_Animator->setBool(m_Ids.isAttack, bFlag);
    m_bAttack = bFlag;
    // Between attacks the pet has nothing to look at each frame.
    setNeedsUpdate(m_bAttack);
}

void Pet::SetMoving(bool bFlag) {
    if (IsShown() && m_Animator)
        m_Animator->setBool(m_Ids.isMoving, bFlag);
}

void Pet::SetWaiting(bool bFlag) {
    if (IsShown() && m_Animator)
        m_Animator->setBool(m_Ids.isWaiting, bFlag);
}

void Pet::ResetAnimator() {
    if (!IsShown())
        return;
    SetMoving(true);
    SetWaiting(false);
    if (m_Animator)
        m_Animator->Play(m_Ids.moveRun, -1, 0.0f);
}

void Pet::OnUpdate(float dt) {
    (void)dt;
    // The flag is set before the animator need have reached the attack state. Without the state
    // check, a run clip at 0.95 would end the attack at once.
    if (m_bAttack && m_Animator && m_Animator->isInState(m_Ids.attack) &&
        m_Animator->normalizedTime() > ATTACK_END_TIME)
        SetAttack(false);
}

// Show the pet before calling ResetAnimator or a flag setter, or that call is ignored.
void Pet::Show(bool bFlag) {
    if (m_PetObject)
        m_PetObject->setActive(bFlag);
}

void Pet::Reset() {
    if (m_PetObject)
        scene().Destroy(m_PetObject);
    // These pointers all lead into the destroyed model, so they are dropped together. The old
    // m_Ids can stay: they are used only with an animator.
    m_PetObject = nullptr;
    m_Animator = nullptr;
    m_Renderer.clear();
    m_bAttack = false;
    setNeedsUpdate(false);
}

} // namespace hs
