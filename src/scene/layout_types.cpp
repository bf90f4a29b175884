/*
 * Gathers the component types of the engine and of each game layer into one registry, which both
 * the loading of a layout and the check of its button handlers read.
 */
#include "scene/layout_types.hpp"

#include "battle/battle_layout_types.hpp"
#include "engine/layout_registry.hpp"
#include "services/ads_controller.hpp"
#include "services/sound_controller.hpp"
#include "tower/tower_layout_types.hpp"
#include "ui/file_chooser.hpp"
#include "ui/frame_layout_types.hpp"
#include "ui/keyboard_play.hpp"
#include "ui/menu_layout_types.hpp"
#include "ui/options_controller.hpp"
#include "ui/popup_layout_types.hpp"
#include "ui/service_screens.hpp"
#include "ui/shop_layout_types.hpp"
#include "ui/story_layout_types.hpp"
#include "ui/upgrade_layout_types.hpp"

namespace hs {

const engine::LayoutRegistry& gameLayoutTypes() {
    // The outer static runs the registrations on the first call alone; later calls go straight to
    // the return. The registry inside is static too, so the reference outlives the lambda, and the
    // lambda spells out its reference return type because a deduced one would be a copy.
    static const engine::LayoutRegistry& types = []() -> const engine::LayoutRegistry& {
        static engine::LayoutRegistry r;
        engine::registerEngineLayoutTypes(r);
        RegisterBattleLayoutTypes(r);
        RegisterTowerLayoutTypes(r);
        RegisterUpgradeLayoutTypes(r);
        RegisterPopupLayoutTypes(r);
        RegisterFrameLayoutTypes(r);
        RegisterMenuLayoutTypes(r);
        RegisterShopLayoutTypes(r);
        RegisterStoryLayoutTypes(r);
        RegisterSoundLayoutTypes(r);
        RegisterAdsLayoutTypes(r);
        RegisterServiceScreenLayoutTypes(r);
        RegisterKeyboardLayoutTypes(r);
        RegisterOptionsLayoutTypes(r);
        RegisterFileChooserLayoutTypes(r);
        return r;
    }();
    return types;
}

} // namespace hs
