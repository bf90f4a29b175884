#pragma once
// EffectControllerFace ("EffectController"): the flash on a struck monster.

#include "platform/math.hpp"

namespace hs {

class EffectControllerFace {
public:
    virtual ~EffectControllerFace() = default;
    virtual void ShowHitEffect(platform::Vec3 vPosition) = 0;
};

} // namespace hs
