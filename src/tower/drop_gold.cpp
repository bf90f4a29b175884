/*
 * Moves one pooled gold piece through timed phases and hands it back at the end. Init starts a
 * splash piece: it arcs to a random spot, lies there, then flies to PURSE_POSITION and pays its
 * reward. TowerUpDropStart starts a shower piece, which slides to its target and pays nothing.
 * Because pieces are reused, both starters reset the whole motion state, and OnUpdate picks the
 * phase from m_bTowerUpDrop, m_bDestroy and m_bDropped, in that order.
 */
#include "tower/drop_gold.hpp"

#include "economy/balance_controller.hpp"
#include "engine/scene.hpp"
#include "faces/faces.hpp"
#include "platform/random.hpp"
#include "tower/hoardspire_controller.hpp"

#include <cmath>
#include <numbers>

namespace hs {

namespace {

float horizontalLength(platform::Vec3 v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}
} // namespace

void DropGold::OnStart() {
    findCollaborators();
}

void DropGold::findCollaborators() {
    if (m_BalanceController)
        return;
    engine::Scene& s = scene();
    m_BalanceController = &s.require<BalanceController>(names::kBalance);
    m_HoardspireController = &s.require<HoardspireController>(names::kHoardspire);
    m_SoundController = &s.require<SoundControllerFace>(names::kSound);
}

float DropGold::random(float lo, float hi) const {
    return m_BalanceController->m_pRandom->Range(lo, hi);
}

void DropGold::setScale() {
    const float s = 0.03f + random(-0.001f, 0.003f);
    object().setLocalScale({s, s, s});
}

bool DropGold::IsInPlay() const {
    return object().activeSelf();
}

void DropGold::Init(Vec3 p, std::uint64_t lReward) {
    // Pieces made by a pool that grew during a frame have not had their set-up yet.
    findCollaborators();
    object().setLocalPosition(p);
    setScale();
    m_vInitPosition = p;
    const float dx = random(-3.5f, 3.5f);
    const float dy = random(2.0f, 4.0f);
    const float dz = random(0.5f, 2.5f);
    m_vTargetPosition = p + Vec3{dx, dy, dz};
    m_vDirection = m_vTargetPosition - m_vInitPosition;
    m_fInitDistance = horizontalLength(m_vDirection);
    m_lReward = lReward;
    m_bDropped = false;
    m_bDestroy = false;
    m_fDestroyTimer = 0.0f;
    m_fDestroySpeed = 1.0f + random(0.0f, 0.3f);
    m_fMoveHeight = 0.0f;
    m_bTowerUpDrop = false;
    m_fTowerUpDropTime = 0.0f;
    m_fTowerUpDropTimer = 0.0f;
}

void DropGold::TowerUpDropStart(Vec3 p) {
    findCollaborators();
    object().setLocalPosition(p);
    setScale();
    m_vInitPosition = p;
    const float dx = random(-1.1f, 1.1f);
    // Unlike Init's target, this height does not depend on p: it lies between -7.1 and -5.1.
    const float y = random(2.0f, 4.0f) - 9.1f;
    m_vTargetPosition = {p.x + dx, y, p.z};
    m_vDirection = m_vTargetPosition - m_vInitPosition;
    m_fInitDistance = m_vDirection.magnitude();
    m_lReward = 0;
    m_bDropped = false;
    m_bDestroy = false;
    m_fDestroyTimer = 1.0f;
    m_fDestroySpeed = 2.0f + random(0.0f, 0.3f);
    m_fMoveHeight = 0.0f;
    m_bTowerUpDrop = true;
    // At least 0.3, so OnUpdate can divide by it, and at most 1.0, the starting m_fDestroyTimer,
    // so the slide is over by the time the piece goes back.
    m_fTowerUpDropTime = 0.3f + random(0.0f, 0.7f);
    m_fTowerUpDropTimer = m_fTowerUpDropTime;
}

void DropGold::OnUpdate(float dt) {
    // Timers count in speed-scaled units: at speed 2.0 a timer of 1.0 runs out in half a second.
    const float step = dt * m_fDestroySpeed;
    if (m_bTowerUpDrop) {
        if (m_fTowerUpDropTimer > 0.0f) {
            m_fTowerUpDropTimer -= step;
            if (m_fTowerUpDropTimer < 0.0f)
                m_fTowerUpDropTimer = 0.0f;
        }
        m_fDestroyTimer -= step;
        if (m_fDestroyTimer <= 0.0f) {
            m_HoardspireController->ReturnDropGold(object());
            m_HoardspireController->TowerUpDropEnded();
            return;
        }
        const float t = m_fTowerUpDropTimer / m_fTowerUpDropTime;
        object().setLocalPosition(m_vInitPosition * t + m_vTargetPosition * (1.0f - t));
        return;
    }
    if (m_bDestroy) {
        m_fDestroyTimer -= step;
        if (m_fDestroyTimer <= 0.0f) {
            Destroy(true);
            return;
        }
        if (m_fDestroyTimer < PURSE_FLIGHT) {
            const Vec3 here = object().localPosition();
            const float h = horizontalLength(m_vTargetPosition - here);
            // Dividing by PURSE_FLIGHT spreads the whole way over the last 0.8 timer units.
            Vec3 next = here + m_vDirection * (step / PURSE_FLIGHT);
            const float arc = PURSE_ARC * std::sin(h / m_fInitDistance * std::numbers::pi_v<float>);
            next.y = next.y - m_fMoveHeight + arc;
            m_fMoveHeight = arc;
            object().setLocalPosition(next);
        }
        return;
    }
    if (m_bDropped)
        return;
    const Vec3 here = object().localPosition();
    const float h = horizontalLength(m_vTargetPosition - here);
    // True when this step would cover the horizontal distance left; the piece then snaps to the
    // target rather than passing it.
    if (h <= m_fInitDistance * step) {
        object().setLocalPosition(m_vTargetPosition);
        m_bDropped = true;
        DestoryStart();
        return;
    }
    Vec3 next = here + m_vDirection * step;
    // As h shrinks from m_fInitDistance to 0, the sine climbs from 0 to 1 at halfway, a lift of
    // 5.0, and falls back to 0. The previous lift is taken off before the new one is added, so
    // lifts do not pile up on the straight path.
    const float arc = SPLASH_ARC * std::sin(h / m_fInitDistance * std::numbers::pi_v<float>);
    next.y = next.y - m_fMoveHeight + arc;
    m_fMoveHeight = arc;
    object().setLocalPosition(next);
}

void DropGold::DestoryStart() {
    m_bDestroy = true;
    // OnUpdate scales by the speed again, so at an unchanged speed the phase lasts 8 divided by
    // the speed squared: 8 seconds at 1.0, about 4.7 at 1.3.
    m_fDestroyTimer = 8.0f / m_fDestroySpeed;
    m_vTargetPosition = PURSE_POSITION;
    m_vInitPosition = object().localPosition();
    m_fMoveHeight = 0.0f;
    m_vDirection = m_vTargetPosition - m_vInitPosition;
    m_fInitDistance = horizontalLength(m_vDirection);
}

void DropGold::Select() {
    // A piece that already paid (back in the pool) or a shower piece has nothing to collect.
    if (!IsInPlay() || m_bTowerUpDrop)
        return;
    if (!m_bDestroy)
        DestoryStart();
    // A resting piece is cut short to its flight, which at speed 2.0 takes 0.4 seconds; one
    // already flying keeps its timer and speed, so another tap changes nothing.
    if (m_fDestroyTimer > PURSE_FLIGHT) {
        m_fDestroyTimer = PURSE_FLIGHT;
        m_fDestroySpeed = 2.0f;
    }
}

void DropGold::Destroy(bool bWithReward) {
    if (bWithReward) {
        m_BalanceController->AddRewardGold(m_lReward);
        m_SoundController->PlaySound(MONEY);
    }
    // Cleared after paying, so a second Destroy of the same piece would pass on a reward of 0.
    m_lReward = 0;
    m_HoardspireController->ReturnDropGold(object());
}

} // namespace hs
