#pragma once
// EffectController ("EffectController"): the flash on a struck monster, half a second per
// hit, from a pool of three effect objects.

#include "engine/component.hpp"
#include "engine/game_object_pool.hpp"
#include "faces/faces.hpp"
#include "platform/math.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hs::engine {
class SceneObject;
}

namespace hs {

using platform::Vec3;

class EffectController : public engine::Component, public EffectControllerFace {
public:
    using EffectPool = engine::GameObjectPool<engine::SceneObject*>;

    static constexpr std::int16_t HIT_EFFECT_BATCH = 3;
    static constexpr float HIT_EFFECT_LIFE = 0.5f;

    struct EFFECT_INFO {
        float m_fLifeTime = 0.0f;
        engine::SceneObject* m_GameObject = nullptr;
    };

    // The hit effect template.
    std::string m_HitEffect = "hit_effect";
    std::unique_ptr<EffectPool> m_HitEffectPool;
    std::vector<EFFECT_INFO> m_HitEffectList;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;

    // Makes the pool and the empty list.
    void Setup();
    // One effect at a world position for 0.5 s (ignored before set-up).
    void ShowHitEffect(Vec3 vPosition) override;
    // Ages the effects and returns the expired ones to the pool.
    void MoveEffects(float dt);
};

} // namespace hs
