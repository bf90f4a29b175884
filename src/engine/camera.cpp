/*
 * Converts between world points, the UI plane and screen pixels for a parallel projection. The way
 * to the UI is a weighted sum of three axis vectors; the way back fixes one world coordinate,
 * subtracts its share and solves for the other two.
 */
#include "engine/camera.hpp"

#include "engine/scene.hpp"

#include <cmath>

namespace hs::engine {

Vec2 Camera::worldToUi(Vec3 w) const {
    const Projection& p = projection;
    return {p.origin.x + w.x * p.axisX.x + w.y * p.axisY.x + w.z * p.axisZ.x,
            p.origin.y + w.x * p.axisX.y + w.y * p.axisY.y + w.z * p.axisZ.y};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const ScreenInfo& s = scene().screen();
    const Vec2 ui = worldToUi(world);
    const Vec2 px = uiToScreen(ui, s.width, s.height);
    return {px.x, px.y, world.z};
}

float Camera::scaleAt(Vec3 world) const {
    const float f = 1.0f - world.z * projection.depthScale;
    // The floor keeps distant things from vanishing or turning negative: with depthScale 0.03, z =
    // 40 gives -0.2 and so returns 0.05.
    return f > 0.05f ? f : 0.05f;
}

namespace {
// Solves a * u + b * v = r for (u, v); zeros when the axes are parallel.
Vec2 solve2(Vec2 a, Vec2 b, Vec2 r) {
    const float det = a.x * b.y - a.y * b.x;
    if (std::fabs(det) < 1e-9f)
        return {};
    // Cramer's rule; the check above keeps det from being zero here.
    return {(r.x * b.y - r.y * b.x) / det, (a.x * r.y - a.y * r.x) / det};
}
} // namespace

Vec3 Camera::uiToWorldOnPlaneY(Vec2 ui, float planeY) const {
    const Projection& p = projection;
    const Vec2 r = ui - p.origin - p.axisY * planeY;
    const Vec2 xz = solve2(p.axisX, p.axisZ, r);
    return {xz.x, planeY, xz.y};
}

Vec3 Camera::uiToWorldOnPlaneZ(Vec2 ui, float planeZ) const {
    const Projection& p = projection;
    const Vec2 r = ui - p.origin - p.axisZ * planeZ;
    const Vec2 xy = solve2(p.axisX, p.axisY, r);
    return {xy.x, xy.y, planeZ};
}

Vec2 screenToUi(Vec2 screen, int w, int h) {
    if (h <= 0)
        return {};
    const float k = Scene::kUiHeight / static_cast<float>(h);
    // The halves are whole pixels (1081 / 2 is 540), and uiToScreen() adds the same ones, so the
    // two stay inverse.
    return {(screen.x - static_cast<float>(w / 2)) * k, (screen.y - static_cast<float>(h / 2)) * k};
}

Vec2 uiToScreen(Vec2 ui, int w, int h) {
    const float k = h > 0 ? Scene::kUiHeight / static_cast<float>(h) : 1.0f;
    return {ui.x / k + static_cast<float>(w / 2), ui.y / k + static_cast<float>(h / 2)};
}

} // namespace hs::engine
