/*
 * Builds the upgrade rows in code and hands the builders to the scene as templates, then loads the
 * layout that holds the two lists. The weapon, transport and storage builders share one row
 * builder: each adds its cell component, has the shared builder create the child objects and fill
 * the cell's pointers, then names the buy button and puts the matching buy handler on it. The rows
 * are made without data: texts stay empty and the button off until a cell is bound.
 */
#include "ui/upgrade_setup.hpp"

#include "engine/scene.hpp"
#include "engine/tween.hpp"
#include "engine/widgets.hpp"
#include "faces/scene_names.hpp"
#include "ui/upgrade_lists.hpp"

namespace hs {

namespace {

// A row: the backing, the icon on the left, three lines of text beside it, the upgrade line
// over the buy button on the right, and the grey cover of a row that cannot be bought yet.
constexpr float kRowWidth = 1030.0f;
constexpr float kRowHeight = 150.0f;
// Positions are centres: the text column runs from -135 - 225 = -360 to 90, between the icon's
// right edge at -373 and the button's left edge at 185.
constexpr float kTextX = -135.0f;
constexpr float kTextWidth = 450.0f;
constexpr float kButtonX = 335.0f;
constexpr engine::Vec2 kButtonSize{300.0f, 92.0f};

const platform::Colour kOutline{0.1f, 0.07f, 0.04f, 1.0f};
const platform::Colour kTitleColour = platform::Colour::fromHex(0xFFF6E0);
const platform::Colour kLevelColour = platform::Colour::fromHex(0xFFE27A);
const platform::Colour kValueColour = platform::Colour::fromHex(0xE8F1FF);
const platform::Colour kUpgradeColour = platform::Colour::fromHex(0x9FE8A0);

// Labels sit at depth 2, over the backing at 0 and the pictures at 1, but under the row's cover at
// 5.
engine::Label& addLabel(engine::SceneObject& parent, const char* name, engine::Vec3 at, engine::Vec2 size,
                        int fontSize, engine::TextAlignment alignment, platform::Colour colour) {
    engine::SceneObject& o = parent.createChild(name);
    o.setLocalPosition(at);
    auto& l = o.addComponent<engine::Label>();
    l.size = size;
    l.fontSize = fontSize;
    l.alignment = alignment;
    l.colour = colour;
    l.outline = kOutline;
    l.depth = 2;
    return l;
}

engine::Sprite& addSprite(engine::SceneObject& parent, const char* name, engine::Vec3 at, engine::Vec2 size,
                          const char* sprite, int depth) {
    engine::SceneObject& o = parent.createChild(name);
    o.setLocalPosition(at);
    auto& s = o.addComponent<engine::Sprite>();
    s.size = size;
    s.spriteName = sprite;
    s.depth = depth;
    return s;
}

// The parts both row views have; valueIcon names the picture before the value line (none
// for carts, whose line says what it counts).
template <class Cell> engine::Label* buildRow(engine::SceneObject& root, Cell& cell, const char* valueIcon) {
    addSprite(root, "sprBack", {}, {kRowWidth, kRowHeight}, "GUI_upgrade_row", 0);
    cell.m_Icon = &addSprite(root, "sprIcon", {-435.0f, 0.0f, 0.0f}, {124.0f, 124.0f}, "", 1);
    cell.m_Label = &addLabel(root, "lblTitle", {kTextX, 40.0f, 0.0f}, {kTextWidth, 46.0f}, 32,
                             engine::TextAlignment::Left, kTitleColour);
    cell.m_Level = &addLabel(root, "lblLevel", {kTextX, -2.0f, 0.0f}, {kTextWidth, 34.0f}, 24,
                             engine::TextAlignment::Left, kLevelColour);
    engine::Label* value = nullptr;
    // The picture takes the column's left end, centred at -342, so the label beside it is 48
    // narrower and moved right by 24. Its right edge stays at 90, the same as for a line without a
    // picture.
    if (valueIcon) {
        addSprite(root, "sprValueIcon", {kTextX - kTextWidth / 2 + 18.0f, -42.0f, 0.0f}, {38.0f, 38.0f},
                  valueIcon, 1);
        value = &addLabel(root, "lblValue", {kTextX + 24.0f, -42.0f, 0.0f}, {kTextWidth - 48.0f, 36.0f}, 28,
                          engine::TextAlignment::Left, kValueColour);
    } else {
        value = &addLabel(root, "lblValue", {kTextX, -42.0f, 0.0f}, {kTextWidth, 36.0f}, 26,
                          engine::TextAlignment::Left, kValueColour);
    }
    cell.m_Upgrade = &addLabel(root, "lblUpgrade", {kButtonX, 47.0f, 0.0f}, {330.0f, 32.0f}, 22,
                               engine::TextAlignment::Center, kUpgradeColour);
    // The name is only a first one; each builder below replaces it with the name for its kind of
    // row.
    engine::SceneObject& button = root.createChild("btnBuy");
    button.setLocalPosition({kButtonX, -15.0f, 0.0f});
    auto& picture = button.addComponent<engine::Sprite>();
    picture.size = kButtonSize;
    picture.spriteName = "GUI_upgrade_off";
    picture.depth = 1;
    cell.m_Button = &button.addComponent<engine::Button>();
    cell.m_Button->size = kButtonSize;
    // A new row cannot be bought from: the button takes no taps and shows the off picture set
    // above.
    cell.m_Button->interactable = false;
    auto& tween = button.addComponent<engine::TweenScale>();
    tween.duration = 0.2f;
    tween.curve = engine::TweenCurve::Overshoot;
    tween.from = {0.9f, 0.9f, 1.0f};
    tween.to = {1.0f, 1.0f, 1.0f};
    // Price and coin are children of the button, so they scale with its tween. Their x counts from
    // the button's centre: the coin ends at -90 and the price starts at -88.
    addSprite(button, "sprCostGold", {-112.0f, 0.0f, 0.0f}, {44.0f, 44.0f}, "GUI_icon_gold", 2);
    cell.m_Cost = &addLabel(button, "lblCost", {22.0f, 0.0f, 0.0f}, {220.0f, 44.0f}, 34,
                            engine::TextAlignment::Center, kTitleColour);
    cell.m_Disable = &addSprite(root, "sprDisable", {}, {kRowWidth, kRowHeight}, "GUI_upgrade_disable", 5);
    cell.m_Disable->object().setActive(false);
    return value;
}

// The cell is added first because buildRow writes the part pointers into it; the handler comes
// last because its button object exists only after buildRow.
void buildWeaponCell(engine::SceneObject& root) {
    auto& cell = root.addComponent<TabWeaponCellData>();
    cell.m_Attack = buildRow(root, cell, "GUI_icon_attack");
    cell.m_Button->object().setName(names::kWeaponBuyButton);
    cell.m_Button->object().addComponent<ListWeapon>();
}

// The prefix is set as well as the name, since bound cart rows have their buttons named after
// their row.
void buildTransportCell(engine::SceneObject& root) {
    auto& cell = root.addComponent<TabTransportCellData>();
    cell.m_Amount = buildRow(root, cell, nullptr);
    cell.m_ButtonNamePrefix = names::kTransportBuyButton;
    cell.m_Button->object().setName(names::kTransportBuyButton);
    cell.m_Button->object().addComponent<ListTransport>();
}

// Uses the cart's cell type with a picture before the value. The prefix stays empty, so the button
// keeps the name given here.
void buildStorageCell(engine::SceneObject& root) {
    auto& cell = root.addComponent<TabTransportCellData>();
    cell.m_Amount = buildRow(root, cell, "GUI_icon_chest");
    cell.m_Button->object().setName(names::kStorageBuyButton);
    cell.m_Button->object().addComponent<ListStorage>();
}

} // namespace

// Only registers the builders under their template names; no row is made here.
void AddUpgradeTemplates(engine::Scene& scene) {
    scene.registerTemplate(names::kWeaponCellTemplate, buildWeaponCell);
    scene.registerTemplate(names::kTransportCellTemplate, buildTransportCell);
    scene.registerTemplate(names::kStorageCellTemplate, buildStorageCell);
}

// The templates go in before the layout is loaded, so that they are there for any list that asks
// for a row.
engine::LayoutInstance AddUpgradeLists(engine::Scene& scene, const engine::LayoutRegistry& types) {
    AddUpgradeTemplates(scene);
    return engine::loadLayout(scene, kUpgradeListsLayout, types);
}

} // namespace hs
