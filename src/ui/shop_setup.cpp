/*
 * Builds the shop's treasure and potion rows in code and loads the layout that holds the lists.
 * Each row builder puts a cell component on the row's root, adds child objects for the pictures,
 * texts and buttons, and stores pointers to them in the cell for later updates. The click
 * components on the buttons point back to the same cell, so a tap can be traced to its row. The
 * builders are registered as scene templates before the layout is loaded.
 */
#include "ui/shop_setup.hpp"

#include "engine/scene.hpp"
#include "engine/tween.hpp"
#include "engine/widgets.hpp"
#include "faces/scene_names.hpp"
#include "ui/shop_lists.hpp"

namespace hs {

namespace {

using engine::TextAlignment;
using engine::Vec2;
using engine::Vec3;

// Both lists are 1040 wide; a treasure row is 130 high, a potion row 200 (its description
// takes up to three lines).
constexpr float kRowWidth = 1020.0f;
// The row heights size only the backing pictures here. The other positions are fixed numbers, so a
// new height means moving them by hand.
constexpr float kPropertyRowHeight = 130.0f;
constexpr float kPotionRowHeight = 200.0f;
constexpr platform::Colour kTextOutline{0.1f, 0.07f, 0.04f, 1.0f};
constexpr platform::Colour kTitleColour{1.0f, 0.96f, 0.88f, 1.0f};
constexpr platform::Colour kGoldColour{1.0f, 0.85f, 0.4f, 1.0f};
constexpr platform::Colour kInfoColour{0.86f, 0.9f, 1.0f, 1.0f};

// Depth 2 keeps text above the row backing at 0 and the icons and button pictures at 1. The
// reference returned lets a builder keep the label's address in its cell.
engine::Label& addLabel(engine::SceneObject& parent, const char* name, Vec3 at, Vec2 size, int fontSize,
                        TextAlignment alignment, platform::Colour colour) {
    engine::SceneObject& o = parent.createChild(name);
    o.setLocalPosition(at);
    auto& l = o.addComponent<engine::Label>();
    l.size = size;
    l.fontSize = fontSize;
    l.alignment = alignment;
    l.colour = colour;
    l.outline = kTextOutline;
    l.depth = 2;
    return l;
}

engine::Sprite& addSprite(engine::SceneObject& parent, const char* name, Vec3 at, Vec2 size,
                          const char* sprite, int depth) {
    engine::SceneObject& o = parent.createChild(name);
    o.setLocalPosition(at);
    auto& s = o.addComponent<engine::Sprite>();
    s.size = size;
    s.spriteName = sprite;
    s.depth = depth;
    return s;
}

// A button with its picture and the press bounce every shop button has.
engine::Button& addButton(engine::SceneObject& parent, const char* name, Vec3 at, Vec2 size,
                          const char* sprite) {
    // The picture and the button share one object and take the same size, sprite and depth, so
    // keep the two in step.
    engine::SceneObject& o = parent.createChild(name);
    o.setLocalPosition(at);
    auto& picture = o.addComponent<engine::Sprite>();
    picture.size = size;
    picture.spriteName = sprite;
    picture.depth = 1;
    auto& b = o.addComponent<engine::Button>();
    b.size = size;
    b.normalSprite = sprite;
    b.depth = 1;
    auto& bounce = o.addComponent<engine::TweenScale>();
    bounce.duration = 0.2f;
    bounce.curve = engine::TweenCurve::Overshoot;
    bounce.from = {0.9f, 0.9f, 1.0f};
    bounce.to = {1.0f, 1.0f, 1.0f};
    return b;
}

void buildPropertyCell(engine::SceneObject& root) {
    auto& cell = root.addComponent<TabPropertyCellData>();
    // The backing is 10 shorter than the row, 130 - 10 = 120, which leaves a gap between
    // neighbours.
    addSprite(root, "sprBack", {0, 0, 0}, {kRowWidth, kPropertyRowHeight - 10.0f}, "GUI_row_shop", 0);
    cell.m_Icon = &addSprite(root, "sprIcon", {-440.0f, 0, 0}, {104.0f, 104.0f}, "", 1);
    cell.m_Label = &addLabel(root, "lblTitle", {-110.0f, 24.0f, 0}, {520.0f, 46.0f}, 34, TextAlignment::Left,
                             kTitleColour);
    addSprite(root, "sprCostIcon", {-346.0f, -26.0f, 0}, {40.0f, 40.0f}, "GUI_icon_gold", 1);
    cell.m_Cost = &addLabel(root, "lblCost", {-84.0f, -26.0f, 0}, {480.0f, 40.0f}, 30, TextAlignment::Left,
                            kGoldColour);
    cell.m_ButtonBuy =
        &addButton(root, "btnPropertyBuy", {380.0f, 0, 0}, {220.0f, 100.0f}, "GUI_button_shop_buy");
    cell.m_ButtonSell =
        &addButton(root, "btnPropertySell", {380.0f, 0, 0}, {220.0f, 100.0f}, "GUI_button_shop_sell");
    // Buy and sell occupy the same place, one for each state of the treasure. Each has its own
    // ListProperty, but both lead to this one cell.
    for (engine::Button* b : {cell.m_ButtonBuy, cell.m_ButtonSell})
        b->object().addComponent<ListProperty>().m_Cell = &cell;
}

void buildPotionCell(engine::SceneObject& root) {
    auto& cell = root.addComponent<TabPotionCellData>();
    addSprite(root, "sprBack", {0, 0, 0}, {kRowWidth, kPotionRowHeight - 10.0f}, "GUI_row_shop_tall", 0);
    cell.m_Icon = &addSprite(root, "sprIcon", {-440.0f, 0, 0}, {112.0f, 112.0f}, "", 1);
    cell.m_Label = &addLabel(root, "lblTitle", {-100.0f, 64.0f, 0}, {560.0f, 40.0f}, 32, TextAlignment::Left,
                             kTitleColour);
    // Three lines of size 20 fit the height of 78, at 26 each. The left edge matches the title's:
    // -100 - 560 / 2 = -380.
    cell.m_Description = &addLabel(root, "lblDescription", {-100.0f, 4.0f, 0}, {560.0f, 78.0f}, 20,
                                   TextAlignment::Left, kInfoColour);
    cell.m_Description->wrap = true;
    // Plain text reads well on the dark backing, and an outline is wrapped on its own.
    cell.m_Description->outline = {0, 0, 0, 0};
    cell.m_Upgrade = &addLabel(root, "lblUpgrade", {-250.0f, -64.0f, 0}, {260.0f, 32.0f}, 24,
                               TextAlignment::Left, kGoldColour);
    // Starts at 40 - 150 = -110, just right of the upgrade text, which ends at -250 + 130 = -120.
    // Widening either one makes them overlap.
    cell.m_Status = &addLabel(root, "lblStatus", {40.0f, -64.0f, 0}, {300.0f, 32.0f}, 24, TextAlignment::Left,
                              kInfoColour);
    cell.m_Button =
        &addButton(root, "btnPotionBuy", {385.0f, 0, 0}, {220.0f, 110.0f}, "GUI_button_shop_potion");
    // The price is a child of the button, so its positions count from the button: the icon's -62
    // is 385 - 62 = 323 in the row. Depth 2 lifts the icon over the button's picture.
    engine::SceneObject& button = cell.m_Button->object();
    cell.m_CostIcon = &addSprite(button, "sprCostIcon", {-62.0f, 0, 0}, {56.0f, 56.0f}, "GUI_icon_stone", 2);
    cell.m_Cost =
        &addLabel(button, "lblCost", {30.0f, 0, 0}, {130.0f, 48.0f}, 32, TextAlignment::Center, kTitleColour);
    button.addComponent<ListPotion>().m_Cell = &cell;
}

} // namespace

void AddShopTemplates(engine::Scene& scene) {
    scene.registerTemplate(names::kPropertyCellTemplate, buildPropertyCell);
    scene.registerTemplate(names::kPotionCellTemplate, buildPotionCell);
}

// The templates go in first, so their names are already known to the scene while the layout's
// lists are created.
engine::LayoutInstance AddShopLists(engine::Scene& scene, const engine::LayoutRegistry& types) {
    AddShopTemplates(scene);
    return engine::loadLayout(scene, kShopListsLayout, types);
}

} // namespace hs
