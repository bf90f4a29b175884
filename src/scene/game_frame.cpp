#include "scene/game_frame.hpp"

#include "engine/camera.hpp"
#include "engine/widgets.hpp"
#include "faces/scene_names.hpp"
#include "scene/start_up.hpp"

namespace hs {

namespace {

using engine::Colour;
using engine::SceneObject;

constexpr Colour kNavy = Colour::fromHex(0x1B2340);
constexpr Colour kText = Colour::fromHex(0xFFF6E0);

SceneObject& panel(engine::Scene& scene, SceneObject& parent, const char* name, float x, float y, float w,
                   float h, Colour colour) {
    SceneObject& o = scene.createObject(name, &parent);
    o.setLocalPosition({x, y, 0});
    auto& p = o.addComponent<engine::Panel>();
    p.size = {w, h};
    p.colour = colour;
    return o;
}

engine::Label& label(engine::Scene& scene, SceneObject& parent, const char* name, float x, float y, float w,
                     engine::TextAlignment align, const std::string& text) {
    SceneObject& o = scene.createObject(name, &parent);
    o.setLocalPosition({x, y, 0});
    auto& l = o.addComponent<engine::Label>();
    l.size = {w, 48};
    l.fontSize = 36;
    l.alignment = align;
    l.colour = kText;
    l.text = text;
    return l;
}

// The picture a panel is drawn with (panels themselves only group their widgets).
void picture(SceneObject& o, const char* sprite, float w, float h) {
    auto& p = o.addComponent<engine::Sprite>();
    p.size = {w, h};
    p.spriteName = sprite;
}

void icon(engine::Scene& scene, SceneObject& parent, const char* name, float x, float y, const char* sprite) {
    SceneObject& o = scene.createObject(name, &parent);
    o.setLocalPosition({x, y, 0});
    auto& s = o.addComponent<engine::Sprite>();
    s.size = {64, 64};
    s.spriteName = sprite;
}

// Top strip (y 860..960): gold, chests / storage, stones, scrolls, the menu button.
void buildMoneyStrip(engine::Scene& scene, SceneObject& ui) {
    // The strip hangs from an anchor so that the views can move it by its local position.
    SceneObject& anchor = scene.createObject("MoneyInfoAnchor", &ui);
    anchor.setLocalPosition({0, 908, 0});
    SceneObject& strip = panel(scene, anchor, names::kMoneyInfo, 0, 2, 1080, 100, kNavy);
    picture(strip, "GUI_bar_money", 1080, 100);
    icon(scene, strip, "sprGold", -500, 0, "GUI_icon_gold");
    label(scene, strip, "lblMoney", -330, 0, 280, engine::TextAlignment::Left, "0");
    icon(scene, strip, "sprChest", -170, 0, "GUI_icon_chest");
    label(scene, strip, "lblChests", -20, 0, 240, engine::TextAlignment::Left, "0");
    icon(scene, strip, "sprStone", 120, 0, "GUI_icon_stone");
    label(scene, strip, "lblStones", 210, 0, 120, engine::TextAlignment::Left, "0");
    icon(scene, strip, "sprScroll", 290, 0, "GUI_icon_scroll");
    label(scene, strip, "lblScrolls", 380, 0, 120, engine::TextAlignment::Left, "0");

    SceneObject& menu = scene.createObject("btnMenu", &strip);
    menu.setLocalPosition({490, 0, 0});
    auto& sprite = menu.addComponent<engine::Sprite>();
    sprite.size = {90, 90};
    sprite.spriteName = "GUI_button_menu";
    auto& button = menu.addComponent<engine::Button>();
    button.size = {90, 90};
}

// Tab bar (y -960..-800): six square buttons, the selected one lit.
void buildTabBar(engine::Scene& scene, SceneObject& ui) {
    SceneObject& bar = panel(scene, ui, names::kTabBar, 0, -880, 1080, 160, kNavy);
    picture(bar, "GUI_bar_tabs", 1080, 160);
    for (int i = 0; i < 6; ++i) {
        SceneObject& o = scene.createObject(names::tabButtonName(i), &bar);
        o.setLocalPosition({-450.0f + 180.0f * static_cast<float>(i), 0, 0});
        const char* sprite = i == kStartTab ? kTabSpriteOn[static_cast<std::size_t>(i)]
                                            : kTabSpriteOff[static_cast<std::size_t>(i)];
        auto& s = o.addComponent<engine::Sprite>();
        s.size = {170, 150};
        s.spriteName = sprite;
        auto& b = o.addComponent<engine::Button>();
        b.size = {170, 150};
        b.normalSprite = sprite;
    }
}

} // namespace

void buildGameFrame(engine::Scene& scene, const GameOptions& options) {
    (void)options;
    SceneObject& ui = scene.uiRoot();

    // The battle view (y 0..860) with the tab contents below it; the tower view replaces
    // both while tab 3 is selected.
    SceneObject& mainUI = scene.createObject(names::kMainUI, &ui);
    SceneObject& battle = scene.createObject(names::kBattleView, &mainUI);
    battle.setLocalPosition({0, 430, 0});
    battle.addComponent<engine::TapArea>().size = {1080, 860};
    picture(panel(scene, mainUI, "TabContents", 0, -400, 1080, 800, kNavy), "GUI_panel_navy", 1080, 800);

    SceneObject& towerUI = scene.createObject(names::kTowerUI, &ui);
    SceneObject& tower = scene.createObject(names::kTowerView, &towerUI);
    tower.setLocalPosition({0, 160, 0});
    tower.addComponent<engine::TapArea>().size = {1080, 1280};
    towerUI.setActive(false);

    buildMoneyStrip(scene, ui);
    buildTabBar(scene, ui);

    label(scene, ui, "lblVersion", 400, -790, 260, engine::TextAlignment::Right,
          "v" + scene.services().appVersion + platformLetter(scene.services()))
        .fontSize = 24;

    SceneObject& mainCamera = scene.createObject(names::kMainCamera);
    mainCamera.addComponent<engine::Camera>().projection = engine::Projection::battleView();
    SceneObject& towerCamera = scene.createObject(names::kTowerCamera);
    auto& tc = towerCamera.addComponent<engine::Camera>();
    tc.projection = engine::Projection::towerView();
    tc.setEnabled(false);
    // The tower's world lives on its own layer so that each camera draws only its view.
    tc.cullingMask = 1u << 1;
    mainCamera.getComponent<engine::Camera>()->cullingMask = 1u << 0;

    // The battle view's sky and field, behind everything the battle puts into the world: deep
    // in the view (z 30) and scaled back up, so that it fills the view (UI y 0..860) exactly.
    const engine::Camera& battleCamera = *mainCamera.getComponent<engine::Camera>();
    SceneObject& backdrop = scene.createObject("BattleBackdrop");
    const engine::Vec3 at = battleCamera.uiToWorldOnPlaneZ({0, 0}, 30.0f);
    const float grow = 1.0f / battleCamera.scaleAt(at);
    backdrop.setLocalPosition(at);
    backdrop.setLocalScale({grow, grow, 1});
    backdrop.visual = "battle_backdrop";
}

} // namespace hs
