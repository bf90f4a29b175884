/*
 * Runs one figure of the tower view, with the same class playing both the diver and the figure
 * that shows the item. Dive starts a timed jump in OnUpdate; when it ends, the diver calls GetItem
 * on the other figure and has the controller show the reward. That figure holds its pose, hides
 * itself and calls ResetDive on the diver, which closes the cycle. Rest plays a short idle
 * variation between dives. Updates are switched on by Dive, Rest and GetItem, and OnUpdate
 * switches them off when none of the three is running.
 */
#include "tower/player_diving.hpp"

#include "economy/balance_controller.hpp"
#include "engine/animator.hpp"
#include "engine/scene.hpp"
#include "faces/faces.hpp"
#include "platform/random.hpp"
#include "tower/hoardspire_controller.hpp"

namespace hs {

namespace {
constexpr const char* kJump = "m_iJump";
constexpr const char* kRest = "m_iRest";
constexpr const char* kGet = "m_Get";
} // namespace

void Player_diving::OnCreate() {
    m_Animator = object().getComponent<engine::Animator>();
    if (!m_Animator)
        throw engine::SceneError("scene '" + scene().name() + "': the figure \"" + object().name() +
                                 "\" has no animator");
}

void Player_diving::OnStart() {
    m_HoardspireController = &scene().require<HoardspireController>(names::kHoardspire);
    m_SoundController = &scene().require<SoundControllerFace>(names::kSound);
}

// The upper bound is exclusive, so callers pass their count plus one: draw(1, JUMPS + 1) gives 1
// to 7. The value 0 is never drawn because it is what clears an animator integer.
int Player_diving::draw(int lo, int hiExclusive) const {
    return m_HoardspireController->m_BalanceController->m_pRandom->Range(lo, hiExclusive);
}

bool Player_diving::isResting() const {
    return m_Animator->isInState("rest01") || m_Animator->isInState("rest02");
}

void Player_diving::OnUpdate(float dt) {
    if (m_bDive) {
        m_fDiveTimer += dt;
        // The flag makes the sound play once per dive, since the timer stays past the threshold on
        // later frames.
        if (!m_bDiveSound && m_fDiveTimer > JUMP_SOUND_TIME) {
            m_bDiveSound = true;
            m_SoundController->PlaySound(JUMP);
        }
        if (m_fDiveTimer > DIVE_TIME) {
            m_bDive = false;
            m_fDiveTimer = 0.0f;
            m_Player_getitem->GetItem();
            m_HoardspireController->ShowReward();
            // Keeps IsDiving true after the jump has ended, until ResetDive clears it.
            m_bWaitForGetItem = true;
        }
        // Any state but the resting ones is the jump; the splash comes near its end.
        if (!m_bSplash && !m_Animator->isInState("idle") && !isResting() &&
            m_Animator->normalizedTime() >= SPLASH_TIME) {
            m_bSplash = true;
            m_HoardspireController->DropGold();
            m_SoundController->PlaySound(MONEYSPLASH);
        }
    }
    if (m_bGetItem) {
        m_fGetItemTimer += dt;
        if (m_fGetItemTimer > GET_ITEM_TIME) {
            object().setActive(false);
            m_Animator->setInteger(kGet, 0);
            m_bGetItem = false;
            m_fGetItemTimer = 0.0f;
            m_Player_dive->ResetDive();
        }
    }
    // The state is tested first because normalizedTime is only meant for a rest clip here, not for
    // whatever ran before it.
    if (m_bIsRest && !m_bDive && !m_bGetItem && isResting() &&
        m_Animator->normalizedTime() >= REST_END_TIME) {
        m_Animator->setInteger(kRest, 0);
        m_bIsRest = false;
    }
    // Neither diving, showing the item nor resting: idle until Dive, GetItem or Rest.
    if (!m_bDive && !m_bGetItem && !m_bIsRest)
        setNeedsUpdate(false);
}

void Player_diving::Rest() {
    if (m_bIsRest)
        return;
    m_Animator->setInteger(kRest, draw(1, RESTS + 1));
    m_bIsRest = true;
    setNeedsUpdate(true);
}

void Player_diving::DiveReady() {
    if (isResting())
        m_Animator->setInteger(kRest, 0);
}

void Player_diving::Dive() {
    m_fDiveTimer = 0.0f;
    m_bDiveSound = false;
    m_Animator->setInteger(kRest, 0);
    m_Animator->setInteger(kJump, draw(1, JUMPS + 1));
    m_bDive = true;
    m_bWaitForGetItem = false;
    m_bIsRest = false;
    m_bSplash = false;
    setNeedsUpdate(true);
}

void Player_diving::ResetDive() {
    m_Animator->setInteger(kRest, 0);
    m_Animator->setInteger(kJump, 0);
    m_bDive = false;
    m_bWaitForGetItem = false;
    m_bIsRest = false;
    m_fDiveTimer = 0.0f;
    m_HoardspireController->ResetDropGolds();
    m_HoardspireController->Refresh(true);
}

void Player_diving::GetItem() {
    object().setActive(true);
    m_bGetItem = true;
    m_fGetItemTimer = 0.0f;
    m_Animator->setInteger(kGet, draw(1, GET_POSES + 1));
    setNeedsUpdate(true);
}

} // namespace hs
