#include "scene/layout_types.hpp"

#include "battle/battle_layout_types.hpp"
#include "engine/layout_registry.hpp"
#include "services/sound_controller.hpp"
#include "tower/tower_layout_types.hpp"

namespace hs {

const engine::LayoutRegistry& gameLayoutTypes() {
    static const engine::LayoutRegistry& types = []() -> const engine::LayoutRegistry& {
        static engine::LayoutRegistry r;
        engine::registerEngineLayoutTypes(r);
        RegisterBattleLayoutTypes(r);
        RegisterTowerLayoutTypes(r);
        RegisterSoundLayoutTypes(r);
        return r;
    }();
    return types;
}

} // namespace hs
