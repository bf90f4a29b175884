/*
 * Builds, chains and inverts the affine transforms that place scene objects. fromTrs makes one
 * from a position, Euler degrees and a scale, operator* chains two so that the right one acts on a
 * point first, and inverse turns one round unless its linear part is nearly singular.
 */
#include "engine/transform_math.hpp"

#include <cmath>
#include <numbers>

namespace hs::engine {

using platform::Vec3;

namespace {
struct M3 {
    float m[3][3];
};
M3 mul(const M3& a, const M3& b) {
    M3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    return r;
}
} // namespace

Affine Affine::fromTrs(Vec3 position, Vec3 e, Vec3 s) {
    const float k = std::numbers::pi_v<float> / 180.0f;
    const float cx = std::cos(e.x * k), sx = std::sin(e.x * k);
    const float cy = std::cos(e.y * k), sy = std::sin(e.y * k);
    const float cz = std::cos(e.z * k), sz = std::sin(e.z * k);
    const M3 rx{{{1, 0, 0}, {0, cx, -sx}, {0, sx, cx}}};
    const M3 ry{{{cy, 0, sy}, {0, 1, 0}, {-sy, 0, cy}}};
    const M3 rz{{{cz, -sz, 0}, {sz, cz, 0}, {0, 0, 1}}};
    // Applied to a vector: Z first, then X, then Y.
    const M3 r = mul(ry, mul(rx, rz));
    Affine a;
    // Scaling the columns rather than the rows makes the scale act before the rotation, along the
    // object's own axes: with scale x 2 and 90 degrees about Z, the point (1, 0, 0) becomes (2, 0,
    // 0) and then about (0, 2, 0).
    for (int i = 0; i < 3; ++i) {
        a.set(i, 0, r.m[i][0] * s.x);
        a.set(i, 1, r.m[i][1] * s.y);
        a.set(i, 2, r.m[i][2] * s.z);
    }
    a.setTranslation(position);
    return a;
}

Affine operator*(const Affine& a, const Affine& b) {
    Affine r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.set(i, j, a.m(i, 0) * b.m(0, j) + a.m(i, 1) * b.m(1, j) + a.m(i, 2) * b.m(2, j));
    r.setTranslation(a.apply(b.translation()));
    return r;
}

Affine Affine::inverse() const {
    const float det = m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
                      m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
                      m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
    Affine r;
    // A zero scale has no inverse; keep the translation part meaningful instead of NaNs.
    if (std::fabs(det) < 1e-12f) {
        // The linear part of r is still the identity here, so the result only moves points back.
        r.setTranslation(Vec3{} - translation());
        return r;
    }
    const float id = 1.0f / det;
    // The transposed cofactors over the determinant.
    r.set(0, 0, (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) * id);
    r.set(0, 1, (m(0, 2) * m(2, 1) - m(0, 1) * m(2, 2)) * id);
    r.set(0, 2, (m(0, 1) * m(1, 2) - m(0, 2) * m(1, 1)) * id);
    r.set(1, 0, (m(1, 2) * m(2, 0) - m(1, 0) * m(2, 2)) * id);
    r.set(1, 1, (m(0, 0) * m(2, 2) - m(0, 2) * m(2, 0)) * id);
    r.set(1, 2, (m(0, 2) * m(1, 0) - m(0, 0) * m(1, 2)) * id);
    r.set(2, 0, (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0)) * id);
    r.set(2, 1, (m(0, 1) * m(2, 0) - m(0, 0) * m(2, 1)) * id);
    r.set(2, 2, (m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0)) * id);
    // Needs the linear part above complete: q = L p + t gives p = L⁻¹ q - L⁻¹ t, so the old
    // translation goes through the new linear part.
    r.setTranslation(Vec3{} - r.applyLinear(translation()));
    return r;
}

} // namespace hs::engine
