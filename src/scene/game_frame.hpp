#pragma once
// The frame of the main screen: money strip, battle view, tab contents, tab bar, cameras.

#include "engine/layout.hpp"
#include "engine/scene.hpp"
#include "scene/scenes.hpp"

#include <array>

namespace hs {

// Sprite names of the six tab buttons, off and on, by tab.
inline constexpr std::array<const char*, 6> kTabSpriteOff{"GUI_button_sell",   "GUI_button_weapon",
                                                          "GUI_button_gold",   "GUI_button_goldtower",
                                                          "GUI_button_potion", "GUI_button_stone"};
inline constexpr std::array<const char*, 6> kTabSpriteOn{"GUI_button_sell_on",   "GUI_button_weapon_on",
                                                         "GUI_button_gold_on",   "GUI_button_goldtower_on",
                                                         "GUI_button_potion_on", "GUI_button_stone_on"};
// The tab selected at start.
inline constexpr int kStartTab = 1;

// The frame's layout file (tab 1 starts selected in it, with the sprites above).
inline constexpr const char* kGameFrameLayout = "layouts/game_frame.xml";

// Builds the frame's objects under the UI root and the two cameras from the layout, then
// writes the version line and places the backdrop from the battle camera. The views'
// controllers work on these objects by name.
engine::LayoutInstance buildGameFrame(engine::Scene& scene, const GameOptions& options);

} // namespace hs
