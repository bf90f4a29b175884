// A save the store had to set aside and replace is told to the player once, as a notice
// popup over the game, in the store's own words.

#include "engine/scene_manager.hpp"
#include "faces/popup_controller_face.hpp"
#include "faces/scene_names.hpp"
#include "scene/scenes.hpp"
#include "support/game_settings.hpp"
#include "support/shipped_layouts.hpp"

#include <gtest/gtest.h>

namespace hs {
namespace {

TEST(RestoreNoticeTest, TheGameOpensWithTheStoresNoticeOnce) {
    for (const bool restored : {true, false}) {
        SCOPED_TRACE(restored);
        engine::HeadlessServices headless;
        headless.settings = test::gameSettings();
        test::addShippedLayouts(headless.assets);
        if (restored)
            headless.prefs.restoreNotice = "The game was restored from hoardspire.db.previous-1.";
        engine::SceneManager manager(headless.services());
        registerScenes(manager, {});
        manager.loadNow(GAME_SCENE);
        manager.Frame(0.1f);
        auto& popups = manager.currentScene()->require<PopupControllerFace>(names::kPopup);
        EXPECT_EQ(popups.GetCurrentPopup(), restored ? GENERIC_NOTICE : NONE);
        EXPECT_TRUE(headless.prefs.restoreNotice.empty());
    }
}

} // namespace
} // namespace hs
