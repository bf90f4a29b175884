#pragma once
// Affine transforms of the scene tree (rotation from Euler degrees, Z then X then Y).

#include "platform/math.hpp"

namespace hs::engine {

struct Affine {
    // The 3x3 linear part by columns (row i of column j in c[j][i]), then the translation in
    // c[3], each padded to four floats: mapping a point is then four-wide multiplies and adds,
    // lane by lane the same operations in the same order as row by row.
    alignas(16) float c[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}};

    float m(int row, int col) const { return c[col][row]; }
    void set(int row, int col, float v) { c[col][row] = v; }
    platform::Vec3 translation() const { return {c[3][0], c[3][1], c[3][2]}; }
    void setTranslation(platform::Vec3 t) {
        c[3][0] = t.x;
        c[3][1] = t.y;
        c[3][2] = t.z;
    }

    static Affine fromTrs(platform::Vec3 position, platform::Vec3 eulerDegrees, platform::Vec3 scale);
    // Inline: chests in flight map a point or two through a parent's matrix every frame.
    // Row i: m(i,0) * x + m(i,1) * y + m(i,2) * z, then the translation added.
    platform::Vec3 apply(platform::Vec3 p) const {
        float r[4];
        linear(p, r);
        for (int i = 0; i < 4; ++i)
            r[i] += c[3][i];
        return {r[0], r[1], r[2]};
    }
    platform::Vec3 applyLinear(platform::Vec3 p) const {
        float r[4];
        linear(p, r);
        return {r[0], r[1], r[2]};
    }
    Affine inverse() const;
    friend Affine operator*(const Affine& a, const Affine& b);

private:
    void linear(platform::Vec3 p, float (&r)[4]) const {
        for (int i = 0; i < 4; ++i)
            r[i] = c[0][i] * p.x;
        for (int i = 0; i < 4; ++i)
            r[i] += c[1][i] * p.y;
        for (int i = 0; i < 4; ++i)
            r[i] += c[2][i] * p.z;
    }
};

} // namespace hs::engine
