#pragma once
// Keyboard play: the game's shortcut keys (1-6 the tabs, Space the battle or the tower, M the
// menu), the arrow keys' focus on the open screen, and the window that lists the keys.
// Every key ends in the click or tap a finger would make on the same spot, so a key can do
// only what a finger could do there now.

#include "engine/component.hpp"
#include "engine/key_navigation.hpp"
#include "engine/layout.hpp"
#include "faces/keys_help_face.hpp"

#include <array>

namespace hs {

namespace engine {
class Button;
class Scene;
class SceneObject;
class TapArea;
} // namespace engine

inline constexpr const char* kKeysHelpLayout = "layouts/keys_help.xml";

// Turns the frame's game keys into the clicks and taps they stand for.
class KeyboardPlay : public engine::Component {
public:
    static constexpr int TABS = 6;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;

    // The button the arrow keys' focus is on, nullptr when none is shown.
    engine::Button* Focused() { return m_Navigation.focused(scene()); }

private:
    // This frame's keys and the focus; apart from the idle test so that the idle frame stays
    // a few loads.
    [[gnu::noinline]] void handleKeys();
    // Clicks the button as a finger would, if a finger could reach it now.
    void clickIfReachable(engine::Button* button);
    // Taps the battle or the tower view shown now, if nothing covers it.
    void tapScene();

    engine::KeyNavigation m_Navigation;
    std::array<engine::Button*, TABS> m_TabButtons{};
    engine::Button* m_MenuButton = nullptr;
};

// The keys' help window: a list of the keys and what they do, over the game.
class KeysHelp : public engine::Component, public KeysHelpFace {
public:
    void OnCreate() override;
    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }

    void ShowKeysHelp() override;
    void CloseKeysHelp() override;
    bool IsKeysHelpOpen() const override;

    // Wired by the layout.
    engine::SceneObject* m_Panel = nullptr;
};

// The help window from its layout and the keyboard's component.
engine::LayoutInstance AddKeyboardPlay(engine::Scene& scene, const engine::LayoutRegistry& types);
void RegisterKeyboardLayoutTypes(engine::LayoutRegistry& r);

} // namespace hs
