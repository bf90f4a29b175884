/*
 * Shows a hit effect at a position for a fixed life, then hides it for reuse. OnStart builds the
 * pool through Setup, ShowHitEffect moves an object from the pool to the live list, and
 * MoveEffects ages that list and hands spent objects back. Showing an effect switches updates on,
 * and an update that leaves the list empty switches them off.
 */
#include "battle/effect_controller.hpp"

#include "engine/console_registry.hpp"
#include "engine/effects.hpp"
#include "engine/scene.hpp"
#include "engine/scene_object.hpp"
#include "faces/scene_names.hpp"

#include <algorithm>

namespace hs {

void EffectController::OnCreate() {
    auto c = scene().console().scope(names::kEffects);
    c.getter("m_iShownEffects", [this] { return static_cast<std::int32_t>(m_HitEffectList.size()); });
    c.getter("m_iPooledEffects", [this] {
        return static_cast<std::int32_t>(m_HitEffectPool ? m_HitEffectPool->idleCount() : 0);
    });
    c.operation("ShowHitEffect", [this](float x, float y, float z) { ShowHitEffect({x, y, z}); });
}

void EffectController::OnStart() {
    Setup();
}

void EffectController::Setup() {
    m_HitEffectPool = std::make_unique<EffectPool>(HIT_EFFECT_BATCH, [this]() {
        engine::SceneObject& effect = scene().Instantiate(m_HitEffect, {}, {}, &object());
        effect.setActive(false);
        return &effect;
    });
    m_HitEffectList.clear();
}

void EffectController::ShowHitEffect(Vec3 vPosition) {
    if (!m_HitEffectPool)
        return;
    engine::SceneObject* effect = m_HitEffectPool->pop();
    effect->setPosition(vPosition);
    effect->setActive(true);
    if (auto* particles = effect->getComponent<engine::ParticleEffect>()) {
        // A pooled object may still hold particles from its last showing, so they are cleared
        // before the replay.
        particles->clear();
        particles->play();
    }
    m_HitEffectList.push_back({HIT_EFFECT_LIFE, effect});
    setNeedsUpdate(true);
}

void EffectController::OnUpdate(float dt) {
    MoveEffects(dt);
    // Nothing to age until the next hit shows an effect.
    if (m_HitEffectList.empty())
        setNeedsUpdate(false);
}

void EffectController::MoveEffects(float dt) {
    // One pass: the spent effects go back to the pool in list order and the rest close up.
    auto out = m_HitEffectList.begin();
    // With dt at 0.2 a life of 0.5 goes to 0.3, 0.1 and -0.1, so the third update ends it.
    for (EFFECT_INFO& info : m_HitEffectList) {
        info.m_fLifeTime -= dt;
        if (info.m_fLifeTime <= 0.0f) {
            info.m_GameObject->setActive(false);
            m_HitEffectPool->push(info.m_GameObject);
        } else {
            *out++ = info;
        }
    }
    m_HitEffectList.erase(out, m_HitEffectList.end());
}

} // namespace hs
