#pragma once
// Affine transforms of the scene tree (rotation from Euler degrees, Z then X then Y).

#include "platform/math.hpp"

namespace hs::engine {

struct Affine {
    // Row-major 3x3 linear part and the translation.
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    platform::Vec3 t{};

    static Affine fromTrs(platform::Vec3 position, platform::Vec3 eulerDegrees, platform::Vec3 scale);
    platform::Vec3 apply(platform::Vec3 p) const;
    platform::Vec3 applyLinear(platform::Vec3 p) const;
    Affine inverse() const;
    friend Affine operator*(const Affine& a, const Affine& b);
};

} // namespace hs::engine
