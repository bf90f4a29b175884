#include "scene/game_frame.hpp"

#include "engine/camera.hpp"
#include "engine/layout.hpp"
#include "engine/widgets.hpp"
#include "faces/scene_names.hpp"
#include "scene/layout_types.hpp"
#include "scene/start_up.hpp"
#include "ui/frame_layout_types.hpp"

namespace hs {

engine::LayoutInstance buildGameFrame(engine::Scene& scene, const GameOptions& options) {
    (void)options;
    AddFrameTemplates(scene);
    engine::LayoutInstance frame = engine::loadLayout(scene, kGameFrameLayout, gameLayoutTypes());

    frame.component<engine::Label>(names::kVersion).text =
        "v" + scene.services().appVersion + platformLetter(scene.services());

    // The backdrop lies deep in the battle view (z 30), scaled back up so that it fills the
    // view (UI y 0..860) exactly whatever the camera's slant.
    const auto& battleCamera = frame.component<engine::Camera>(names::kMainCamera);
    engine::SceneObject& backdrop = frame.get(names::kBattleBackdrop);
    const engine::Vec3 at = battleCamera.uiToWorldOnPlaneZ({0, 0}, 30.0f);
    const float grow = 1.0f / battleCamera.scaleAt(at);
    backdrop.setLocalPosition(at);
    backdrop.setLocalScale({grow, grow, 1});
    return frame;
}

} // namespace hs
