/*
 * Registers the templates the tower needs and builds its view from the layout. AddTowerView
 * registers the templates first, then loads the layout, and last connects the tap area to the
 * controller that the layout created. The rank row is put together in code from sprites and
 * labels, whose addresses are stored in its RankingCellData so that later updates can reach them.
 */
#include "tower/tower_setup.hpp"

#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "faces/scene_names.hpp"
#include "tower/drop_gold.hpp"
#include "tower/hoardspire_controller.hpp"
#include "tower/ranking.hpp"

namespace hs {

namespace {

// A rank row: its backing, the rank icon, the rank number, the name, height and gold.
constexpr float kRowWidth = 860.0f;
// The backing is 10 units lower than this, which leaves a gap between rows placed at this spacing.
constexpr float kRowHeight = 130.0f;
// Works out to about 33.33, and 0.03 * 33.33 is about 1. If the scale of a piece in flight
// changes, this has to change with it.
constexpr float kCoinPictureScale = 1.0f / 0.03f;

// Returns the label itself so that the caller can keep its address; the child object owns the
// component.
engine::Label& addLabel(engine::SceneObject& parent, const char* name, engine::Vec3 at, engine::Vec2 size,
                        int fontSize, engine::TextAlignment alignment) {
    engine::SceneObject& o = parent.createChild(name);
    o.setLocalPosition(at);
    auto& l = o.addComponent<engine::Label>();
    l.size = size;
    l.fontSize = fontSize;
    l.alignment = alignment;
    l.outline = {0.1f, 0.07f, 0.04f, 1.0f};
    return l;
}

void buildRankingCell(engine::SceneObject& root) {
    auto& cell = root.addComponent<RankingCellData>();
    engine::SceneObject& back = root.createChild("sprBack");
    cell.m_Back = &back.addComponent<engine::Sprite>();
    cell.m_Back->size = {kRowWidth, kRowHeight - 10.0f};
    cell.m_Back->spriteName = "GUI_rank_row";
    engine::SceneObject& icon = root.createChild("sprIcon");
    icon.setLocalPosition({-360.0f, 0.0f, 0.0f});
    cell.m_Icon = &icon.addComponent<engine::Sprite>();
    cell.m_Icon->size = {100.0f, 100.0f};
    // Puts the icon at a different depth from the backing it overlaps.
    cell.m_Icon->depth = 1;
    cell.m_Rank =
        &addLabel(root, "lblRank", {-250.0f, 0.0f, 0.0f}, {110.0f, 50.0f}, 34, engine::TextAlignment::Center);
    // The name and the description share one x position and sit above and below the row's centre
    // line, at 22 and -26.
    cell.m_Label =
        &addLabel(root, "lblName", {80.0f, 22.0f, 0.0f}, {540.0f, 46.0f}, 32, engine::TextAlignment::Left);
    cell.m_Description = &addLabel(root, "lblDescription", {80.0f, -26.0f, 0.0f}, {540.0f, 40.0f}, 26,
                                   engine::TextAlignment::Left);
}

} // namespace

void AddTowerTemplates(engine::Scene& scene) {
    scene.registerTemplate(names::kTowerWallTemplate, [](engine::SceneObject& root) {
        root.visual = "tower_wall";
        // The height comes from the controller's constant, so the template and the controller
        // share one value.
        root.bounds = {12.0f, HoardspireController::TOWER_WALL_HEIGHT, 12.0f};
    });
    // A piece is scaled to 0.03 in flight; its picture undoes that so that it is drawn at
    // the size the art gives it.
    scene.registerTemplate(names::kDropGoldTemplate, [](engine::SceneObject& root) {
        root.addComponent<DropGold>();
        engine::SceneObject& coin = root.createChild("coin");
        coin.visual = "drop_gold";
        coin.setLocalScale({kCoinPictureScale, kCoinPictureScale, kCoinPictureScale});
    });
    scene.registerTemplate(names::kRankingCellTemplate, buildRankingCell);
}

engine::LayoutInstance AddTowerView(engine::Scene& scene, const engine::LayoutRegistry& types) {
    AddTowerTemplates(scene);
    engine::LayoutInstance view = engine::loadLayout(scene, kTowerLayout, types);
    auto& tower = view.component<HoardspireController>(names::kHoardspire);
    // The tap area is optional, and without it the view still loads. The handler keeps a reference
    // to the controller, so the controller must live as long as the tap area can call it.
    if (auto* tap = scene.Find<engine::TapArea>(names::kTowerView))
        tap->onTap.push_back([&tower](engine::Vec2) { tower.OnClickTowerScreen(); });
    return view;
}

} // namespace hs
