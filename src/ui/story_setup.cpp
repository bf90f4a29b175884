/*
 * Loads the story and gallery windows from their layouts and builds in code the rows and the
 * picture button that the gallery's lists use. The build functions put objects together through
 * addLabel and addSprite and keep the parts that change in the fields of a cell component. They
 * are registered as templates by name, and those names connect them to whoever instantiates them.
 */
#include "ui/story_setup.hpp"

#include "engine/scene.hpp"
#include "engine/tween.hpp"
#include "engine/widgets.hpp"
#include "faces/scene_names.hpp"
#include "ui/gallery_controller.hpp"

#include <string>

namespace hs {

namespace {

// Channels run from 0 to 1. Light is the default of addLabel, gold marks headings and chosen
// values, and the outline goes on each label made here.
constexpr platform::Colour kTextLight{1.0f, 0.965f, 0.878f, 1.0f};
constexpr platform::Colour kTextGold{1.0f, 0.886f, 0.478f, 1.0f};
constexpr platform::Colour kOutline{0.106f, 0.137f, 0.251f, 1.0f};

// The position is local to the parent. Depth 2 keeps text in front of the sprites, which addSprite
// puts at 1. The returned reference lets the caller set what the parameters leave out, as the
// gallery headings do with textId.
engine::Label& addLabel(engine::SceneObject& parent, const std::string& name, engine::Vec3 at,
                        engine::Vec2 size, int fontSize, engine::TextAlignment alignment,
                        platform::Colour colour = kTextLight) {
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

// Callers that give no sprite name keep the returned component in a field, so that its picture can
// be set later.
engine::Sprite& addSprite(engine::SceneObject& parent, const std::string& name, engine::Vec3 at,
                          engine::Vec2 size, const char* sprite = "") {
    engine::SceneObject& o = parent.createChild(name);
    o.setLocalPosition(at);
    auto& s = o.addComponent<engine::Sprite>();
    s.size = size;
    s.spriteName = sprite;
    s.depth = 1;
    return s;
}

// A picture button of the gallery: its tile, the picture over it, a pop when tapped.
void buildGalleryIcon(engine::SceneObject& root) {
    auto& tile = root.addComponent<engine::Sprite>();
    tile.size = {104.0f, 104.0f};
    tile.spriteName = "GUI_gallery_tile";
    auto& button = root.addComponent<engine::Button>();
    button.size = {104.0f, 104.0f};
    // The pop starts at 0.85 and must end at 1, the scale at which the button rests. The overshoot
    // curve carries it past 1 before it settles.
    auto& pop = root.addComponent<engine::TweenScale>();
    pop.duration = 0.2f;
    pop.curve = engine::TweenCurve::Overshoot;
    pop.from = {0.85f, 0.85f, 1.0f};
    pop.to = {1.0f, 1.0f, 1.0f};
    auto& handler = root.addComponent<ListGallery>();
    // The picture is 88 wide on a tile of 104, which leaves 8 of the tile visible on each side.
    handler.m_Picture = &addSprite(root, "sprPicture", {0.0f, 0.0f, 0.0f}, {88.0f, 88.0f});
}

// The gallery's one row: a heading over each group of pictures; the groups' buttons are
// made by the row when it is first filled. The groups share an origin near the row's top,
// from which the buttons are laid out.
void buildGalleryCell(engine::SceneObject& root) {
    auto& cell = root.addComponent<GalleryCellData>();
    // The cell keeps only the template's name, so this has to be the name AddGalleryTemplates
    // registers buildGalleryIcon under.
    cell.m_GalleryIcon = names::kGalleryIconTemplate;
    constexpr float groupTop = 560.0f;
    struct Heading {
        const char* name;
        int textId;
        float y;
    };
    for (const Heading& h :
         {Heading{"lblGalleryTransports", 321, 490.0f}, Heading{"lblGalleryTreasures", 322, 146.0f},
          Heading{"lblGalleryTower", 323, -306.0f}}) {
        // A label is placed by its centre, so half the width of 600 is added to the wanted left
        // edge: -408 - 52 = -460, plus 300 gives -160. The rule below, 920 wide and centred on 0,
        // begins at the same -460.
        engine::Label& l = addLabel(root, h.name, {-408.0f - 52.0f + 300.0f, h.y, 0.0f}, {600.0f, 52.0f}, 38,
                                    engine::TextAlignment::Left, kTextGold);
        // Only the id is set here; the text arrives when FillLayoutTexts runs over the row.
        l.textId = h.textId;
        addSprite(root, std::string(h.name) + "Rule", {0.0f, h.y - 34.0f, 0.0f}, {920.0f, 8.0f},
                  "GUI_gallery_rule");
    }
    for (const char* group : {names::kTransportGallery, names::kPropertyGallery, names::kTowerGallery}) {
        engine::SceneObject& g = root.createChild(group);
        g.setLocalPosition({0.0f, groupTop, 0.0f});
    }
}

// The status page's one row: the day, the weapon with its attack, the touch bonus, storage
// and sales, the nine carts with their levels, the tower's rank.
void buildStatusCell(engine::SceneObject& root) {
    // Labels and icons whose content varies are stored in the cell. Pieces with a fixed picture,
    // such as the badge and the line icons, are created and not kept.
    auto& cell = root.addComponent<StatusCellData>();
    using A = engine::TextAlignment;
    cell.m_lblDay =
        &addLabel(root, "lblDay", {0.0f, 400.0f, 0.0f}, {900.0f, 70.0f}, 56, A::Center, kTextGold);
    addSprite(root, "sprWeaponBack", {-300.0f, 230.0f, 0.0f}, {220.0f, 220.0f}, "GUI_status_badge");
    cell.m_sprWeaponIcon = &addSprite(root, "sprWeaponIcon", {-300.0f, 230.0f, 0.0f}, {150.0f, 150.0f});
    // The badge lies at the same spot with addSprite's depth of 1, so the icon is raised to be
    // drawn over it.
    cell.m_sprWeaponIcon->depth = 2;
    cell.m_lblWeapon = &addLabel(root, "lblWeapon", {150.0f, 270.0f, 0.0f}, {560.0f, 56.0f}, 40, A::Left);
    cell.m_lblWeaponAttack =
        &addLabel(root, "lblWeaponAttack", {150.0f, 195.0f, 0.0f}, {560.0f, 50.0f}, 34, A::Left, kTextGold);
    struct Line {
        const char* name;
        const char* icon;
        engine::Label* StatusCellData::*field;
        float y;
    };
    // The member pointer in each Line lets one loop fill three different fields. The label starts
    // at 60 - 400 = -340, just right of the icon, which ends at -380 + 30 = -350.
    for (const Line& line :
         {Line{"lblTouchBonus", "GUI_status_touch", &StatusCellData::m_lblTouchBonus, 60.0f},
          Line{"lblStorage", "GUI_icon_chest", &StatusCellData::m_lblStorage, -20.0f},
          Line{"lblSellPerSec", "GUI_icon_gold", &StatusCellData::m_lblSellPerSec, -100.0f}}) {
        addSprite(root, std::string(line.name) + "Icon", {-380.0f, line.y, 0.0f}, {60.0f, 60.0f}, line.icon);
        cell.*line.field = &addLabel(root, line.name, {60.0f, line.y, 0.0f}, {800.0f, 50.0f}, 36, A::Left);
    }
    for (int i = 0; i < StatusCellData::TRANSPORTS; ++i) {
        // Centres the carts on the row: cart 0 is at -416, cart 4 at 0 and cart 8 at 416. The
        // offset is half of eight steps of 104, so it has to change if the number of carts does.
        const float x = static_cast<float>(i) * 104.0f - 416.0f;
        const auto k = static_cast<std::size_t>(i);
        cell.m_sprTransportIcon[k] =
            &addSprite(root, "sprTransportIcon" + std::to_string(i), {x, -210.0f, 0.0f}, {96.0f, 72.0f});
        cell.m_lblTransportLevel[k] = &addLabel(root, "lblTransportLevel" + std::to_string(i),
                                                {x, -272.0f, 0.0f}, {100.0f, 40.0f}, 28, A::Center);
    }
    addSprite(root, "sprTowerIcon", {-380.0f, -370.0f, 0.0f}, {64.0f, 64.0f}, "GUI_icon_tower_gold");
    cell.m_lblTowerRank =
        &addLabel(root, "lblTowerRank", {60.0f, -370.0f, 0.0f}, {800.0f, 50.0f}, 36, A::Left);
}

} // namespace

// The component types that the layout names must already be in the registry;
// RegisterStoryLayoutTypes puts them there.
engine::LayoutInstance AddStoryWindows(engine::Scene& scene, const engine::LayoutRegistry& types) {
    return engine::loadLayout(scene, kStoryLayout, types);
}

void AddGalleryTemplates(engine::Scene& scene) {
    scene.registerTemplate(names::kGalleryIconTemplate, buildGalleryIcon);
    scene.registerTemplate(names::kGalleryCellTemplate, buildGalleryCell);
    scene.registerTemplate(names::kStatusCellTemplate, buildStatusCell);
}

// The templates go in first so that their names are known by the time the layout's components look
// for them.
engine::LayoutInstance AddGalleryWindows(engine::Scene& scene, const engine::LayoutRegistry& types) {
    AddGalleryTemplates(scene);
    return engine::loadLayout(scene, kGalleryLayout, types);
}

} // namespace hs
