#include "ui/keyboard_play.hpp"

#include "engine/console_registry.hpp"
#include "engine/layout_registry.hpp"
#include "engine/pointer_router.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "faces/scene_names.hpp"
#include "ui/story_texts.hpp"

namespace hs {

namespace {

constexpr std::string_view kScreen = "KeysHelp";

int tabOf(engine::GameKey key) {
    switch (key) {
    case engine::GameKey::Digit1:
        return 0;
    case engine::GameKey::Digit2:
        return 1;
    case engine::GameKey::Digit3:
        return 2;
    case engine::GameKey::Digit4:
        return 3;
    case engine::GameKey::Digit5:
        return 4;
    case engine::GameKey::Digit6:
        return 5;
    default:
        return -1;
    }
}

} // namespace

void KeyboardPlay::OnCreate() {
    setWakesOnInput(true);
    // The focused button's object name, empty while no focus shows.
    scene().console().scope(names::kKeyboardPlay).getter("m_strFocus", [this] {
        engine::Button* b = Focused();
        return b ? b->object().name() : std::string();
    });
}

void KeyboardPlay::OnStart() {
    engine::Scene& s = scene();
    for (int tab = 0; tab < TABS; ++tab)
        m_TabButtons[static_cast<std::size_t>(tab)] = s.Find<engine::Button>(names::tabButtonName(tab));
    m_MenuButton = s.Find<engine::Button>(names::kMenuButton);
}

void KeyboardPlay::OnUpdate(float) {
    // No key and no focus shown: the common frame. The focus can only come from an update
    // with keys, which looks at the scene's removals itself.
    if (scene().input().keys.empty() && m_Navigation.focused() == nullptr) {
        // Until a key comes nothing shows or moves: the next frame with input wakes it.
        setNeedsUpdate(false);
        return;
    }
    handleKeys();
}

void KeyboardPlay::handleKeys() {
    engine::Scene& s = scene();
    const engine::Input& input = s.input();
    if (input.keys.empty() && m_Navigation.focused(s) == nullptr)
        return;
    m_Navigation.update(s);
    // While a text field has the keyboard, letters, digits and space are its typing.
    const bool typing = !input.keys.empty() && engine::focusedTextInput(s) != nullptr;
    for (engine::GameKey key : input.keys) {
        if (typing && engine::isTypingKey(key))
            continue;
        if (const int tab = tabOf(key); tab >= 0)
            clickIfReachable(m_TabButtons[static_cast<std::size_t>(tab)]);
        else if (key == engine::GameKey::M)
            clickIfReachable(m_MenuButton);
        else if (key == engine::GameKey::Space)
            tapScene();
    }
}

void KeyboardPlay::clickIfReachable(engine::Button* button) {
    if (button == nullptr || !button->usable())
        return;
    // A window over the frame catches the finger before it reaches the button.
    if (engine::hitTest(scene(), engine::centreOf(*button)).button != button)
        return;
    engine::pressButton(*button);
}

void KeyboardPlay::tapScene() {
    engine::Scene& s = scene();
    const std::vector<engine::TapArea*> areas = engine::shownTapAreas(s);
    if (areas.empty())
        return;
    engine::TapArea* area = areas.front();
    const engine::Vec2 centre = engine::centreOf(*area);
    if (engine::hitTest(s, centre).tapArea != area)
        return;
    area->tap(centre);
}

void KeysHelp::OnCreate() {
    if (m_Panel == nullptr)
        throw engine::SceneError("scene '" + scene().name() + "': the keys' help window has no panel (" +
                                 object().name() + ".m_Panel)");
    auto c = scene().console().scope(names::kKeysHelp);
    c.operation("ShowKeysHelp", [this] { ShowKeysHelp(); });
    c.operation("CloseKeysHelp", [this] { CloseKeysHelp(); });
    c.getter("IsKeysHelpOpen", [this] { return IsKeysHelpOpen(); });
}

void KeysHelp::ShowKeysHelp() {
    FillLayoutTexts(*m_Panel, kScreen);
    m_Panel->setActive(true);
}

void KeysHelp::CloseKeysHelp() {
    m_Panel->setActive(false);
}

bool KeysHelp::IsKeysHelpOpen() const {
    return m_Panel->activeSelf();
}

engine::LayoutInstance AddKeyboardPlay(engine::Scene& scene, const engine::LayoutRegistry& types) {
    engine::LayoutInstance help = engine::loadLayout(scene, kKeysHelpLayout, types);
    scene.createObject(names::kKeyboardPlay).addComponent<KeyboardPlay>();
    return help;
}

void RegisterKeyboardLayoutTypes(engine::LayoutRegistry& r) {
    r.add<KeysHelp>("KeysHelp").wire("m_Panel", &KeysHelp::m_Panel);
}

} // namespace hs
