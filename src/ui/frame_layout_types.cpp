/*
 * Lets layout files create a TabMainUI and fill its members by slot name, and gives the scene the
 * template its property icons are copied from.
 */
#include "ui/frame_layout_types.hpp"

#include "engine/camera.hpp"
#include "engine/layout_registry.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "faces/scene_names.hpp"
#include "ui/tab_main_ui.hpp"

namespace hs {

namespace {
// An icon fills most of its 110-wide cell of the grid, leaving a thin gap between icons.
constexpr float kPropertyIconSize = 100.0f;
} // namespace

void RegisterFrameLayoutTypes(engine::LayoutRegistry& r) {
    // The quoted slot names are what a layout file is matched against, so renaming a member here
    // must leave its string alone unless the layouts change too.
    r.add<TabMainUI>("TabMainUI")
        .wire("m_TabButtons", &TabMainUI::m_TabButtons)
        .wire("m_TabObjects", &TabMainUI::m_TabObjects)
        .wire("m_MainCamera", &TabMainUI::m_MainCamera)
        .wire("m_TowerCamera", &TabMainUI::m_TowerCamera)
        .wire("m_MainUI", &TabMainUI::m_MainUI)
        .wire("m_TowerUI", &TabMainUI::m_TowerUI)
        .wire("m_MoneyInfoUI", &TabMainUI::m_MoneyInfoUI)
        .wire("m_GameVersion", &TabMainUI::m_GameVersion)
        .wire("m_TabTowerAlert", &TabMainUI::m_TabTowerAlert)
        .wire("m_PropertyIconRoot", &TabMainUI::m_PropertyIconRoot);
}

void AddFrameTemplates(engine::Scene& scene) {
    // The lambda builds the template's root: one square sprite that shows the unknown-property
    // picture until something sets another.
    scene.registerTemplate(names::kPropertyIconTemplate, [](engine::SceneObject& root) {
        auto& sprite = root.addComponent<engine::Sprite>();
        sprite.size = {kPropertyIconSize, kPropertyIconSize};
        sprite.spriteName = TabMainUI::kUnknownPropertySprite;
    });
}

} // namespace hs
