#pragma once
// A camera: which layers it shows and how world points land on the screen.

#include "engine/component.hpp"
#include "platform/math.hpp"

#include <cstdint>

namespace hs::engine {

using platform::Vec2;
using platform::Vec3;

// A parallel projection onto the UI plane, in UI units (1080 x 1920, origin at the centre,
// y up): ui = origin + x * axisX + y * axisY + z * axisZ. It keeps the world readable from
// the front with a slant: x runs across the screen, y up, and z (towards the viewer when
// negative) down the screen. depthScale shrinks what lies further away (positive z).
struct Projection {
    Vec2 origin{0, 250};
    Vec2 axisX{75, 0};
    Vec2 axisY{0, 75};
    Vec2 axisZ{-13, 19};
    float depthScale = 0.03f;

    // The battle view: hero at x -2 and monster at 2 near the middle, and wide enough that
    // the whole stage is in view on a 9:16 screen: the third pet behind the hero and the
    // golden chest's resting place at the left, the storage point (-7.9, 0, -9.5) at the
    // lower left, the far end of the chests' landing field at the right. The defaults above
    // are the same slant a fifth larger; the origin keeps the actors' line (z 1.53) at UI y
    // 279, where the map strips put their path.
    static Projection battleView() { return {{0, 255.8f}, {60, 0}, {0, 60}, {-10.4f, 15.2f}, 0.03f}; }
    // The tower shaft seen from above: x across, z up the screen, y (height) a little up.
    static Projection towerView() { return {{0, 420}, {60, 0}, {0, 12}, {0, 60}, 0.0f}; }
};

// On/off is the component's enabled flag (and its object's active state). Updated never;
// the renderer reads it.
class Camera : public Component {
public:
    Projection projection;
    // Layers drawn (bit n for SceneObject::layer() n).
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    // Draw order among cameras: lower first.
    int depth = 0;

    UpdatePass updatePass() const override { return UpdatePass::None; }

    // Where a world point lands on the UI plane.
    Vec2 worldToUi(Vec3 world) const;
    // The same point in screen pixels (origin lower left, y up) for the scene's screen, and
    // its depth along the view in z.
    Vec3 worldToScreenPoint(Vec3 world) const;
    // Size factor of something at that world point (1 at z = 0).
    float scaleAt(Vec3 world) const;
    // The world point on the plane y = planeY (or z = planeZ) that lands on a UI point.
    Vec3 uiToWorldOnPlaneY(Vec2 ui, float planeY) const;
    Vec3 uiToWorldOnPlaneZ(Vec2 ui, float planeZ) const;
};

// Screen pixels <-> UI units for a screen of that size; the UI keeps its full height on
// every screen (k = 1920 / height pixels per UI unit).
Vec2 screenToUi(Vec2 screen, int screenWidth, int screenHeight);
Vec2 uiToScreen(Vec2 ui, int screenWidth, int screenHeight);

} // namespace hs::engine
