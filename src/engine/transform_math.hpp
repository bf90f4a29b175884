#pragma once
// Affine transforms of the scene tree (rotation from Euler degrees, Z then X then Y).

#include "platform/math.hpp"

namespace hs::engine {

struct Affine {
    // Row-major 3x3 linear part and the translation.
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    platform::Vec3 t{};

    static Affine fromTrs(platform::Vec3 position, platform::Vec3 eulerDegrees, platform::Vec3 scale);
    // Inline: chests in flight map a point or two through a parent's matrix every frame.
    platform::Vec3 apply(platform::Vec3 p) const { return applyLinear(p) + t; }
    platform::Vec3 applyLinear(platform::Vec3 p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z, m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z,
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z};
    }
    Affine inverse() const;
    friend Affine operator*(const Affine& a, const Affine& b);
};

} // namespace hs::engine
