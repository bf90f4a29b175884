#pragma once
// Builds the story windows (cut scene, tutorial, opening) and the gallery's windows
// (gallery, status, coupon) into the game scene from their layouts.

#include "engine/layout.hpp"

namespace hs {

namespace engine {
class Scene;
}

inline constexpr const char* kStoryLayout = "layouts/story.xml";
inline constexpr const char* kGalleryLayout = "layouts/gallery.xml";

// The cut-scene controller and its windows, under the story layer.
engine::LayoutInstance AddStoryWindows(engine::Scene& scene, const engine::LayoutRegistry& types);
// The templates of the gallery's and the status page's rows and of a picture button.
void AddGalleryTemplates(engine::Scene& scene);
// The templates and the gallery controller with its windows, under the gallery layer.
engine::LayoutInstance AddGalleryWindows(engine::Scene& scene, const engine::LayoutRegistry& types);

} // namespace hs
