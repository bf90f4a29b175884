/*
 * Drives the UI widgets through a headless scene and checks what a player would see or trigger.
 * The list tests share a fixture whose ten items are bound to a handful of reused row views, so
 * scrolling and updating are judged by the titles those views show. Pointer input goes through a
 * router that turns press, move and release into a click, a tap or a scroll, while direct hit
 * tests check which widget catches a point. The remaining tests cover a button together with the
 * sprite and tween on its object, and the camera's mapping between world, UI and screen
 * coordinates.
 */
#include "engine/camera.hpp"
#include "engine/pointer_router.hpp"
#include "engine/recycling_list.hpp"
#include "engine/scene.hpp"
#include "engine/tween.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace hs::engine {
namespace {

struct Item : ListItem {
    explicit Item(int i, std::string t) : index(i), title(std::move(t)) {}
    int Index() const override { return index; }
    int index;
    std::string title;
};

// A row view that shows the title of its item and counts its bindings.
class TitleRow : public ListRow {
public:
    // An item of another type leaves both the title and the count untouched, since the cast of its
    // address then gives null.
    void UpdateData(ListItem& item) override {
        auto* it = dynamic_cast<Item*>(&item);
        if (!it)
            return;
        shown = it->title;
        ++binds;
    }
    std::string shown;
    int binds = 0;
};

class ListTest : public ::testing::Test {
protected:
    // The template is registered and the list configured before setup runs, and the items are
    // appended last, so each test starts with rows already bound from row 0.
    ListTest() {
        scene.registerTemplate("row", [](SceneObject& root) { root.addComponent<TitleRow>(); });
        SceneObject& o = scene.createObject("grid", &scene.uiRoot());
        list = &o.addComponent<RecyclingList>();
        list->rowTemplate = "row";
        list->rowHeight = 150;
        list->size = {1000, 600}; // four rows at once
        scene.runSetUp();
        for (int i = 0; i < 10; ++i)
            items.push_back(std::make_shared<Item>(i, "row" + std::to_string(i)));
        for (auto& i : items)
            list->append(i);
    }
    // The static cast holds because the fixture's template puts a TitleRow on every row root; a
    // test that gives this list another template must keep to that. Titles come out in the order
    // of the bound views, which the tests expect to be top to bottom.
    std::vector<std::string> shownTitles() const {
        std::vector<std::string> out;
        for (ListRow* v : list->boundViews())
            out.push_back(static_cast<TitleRow*>(v)->shown);
        return out;
    }
    HeadlessServices headless;
    // Built from the services of headless, so it must stay declared after it: members are
    // constructed in this order and destroyed in reverse.
    Scene scene{headless.services()};
    RecyclingList* list = nullptr;
    // The tests hold the same item objects that they append, so they can change a title behind the
    // list's back.
    std::vector<std::shared_ptr<Item>> items;
};

TEST_F(ListTest, BindsAFewViewsAndRebindsOnScroll) {
    EXPECT_EQ(list->count(), 10);
    EXPECT_EQ(list->get(3)->Index(), 3);
    EXPECT_EQ(list->get(10), nullptr);
    EXPECT_EQ(shownTitles(), (std::vector<std::string>{"row0", "row1", "row2", "row3", "row4"}));
    // A height of 600 over rows of 150 gives four full rows, and the fifth view fills the gap when
    // scrolling stops between two rows.
    EXPECT_EQ(scene.findObject("grid")->childCount(), 5u); // capacity + 1 views, made once

    list->setPosition(4);
    EXPECT_EQ(list->firstVisibleRow(), 4);
    EXPECT_EQ(shownTitles(), (std::vector<std::string>{"row4", "row5", "row6", "row7", "row8"}));
    list->setPosition(99); // clamped: the last row sits at the bottom
    EXPECT_FLOAT_EQ(list->scrollOffset(), list->maxScrollOffset());
    EXPECT_EQ(shownTitles().back(), "row9");
    EXPECT_EQ(scene.findObject("grid")->childCount(), 5u);
}

TEST_F(ListTest, UpdatesOneOrAllVisibleRowsOnlyWhenAsked) {
    // Titles are changed directly on the items, without telling the list, so a view keeps its old
    // text until an update is requested.
    items[1]->title = "changed1";
    items[2]->title = "changed2";
    EXPECT_EQ(shownTitles()[1], "row1"); // data changed, the view waits
    list->updateCellData(1);
    EXPECT_EQ(shownTitles()[1], "changed1");
    EXPECT_EQ(shownTitles()[2], "row2");
    list->updateCellData(8); // not shown: nothing to do
    list->updateAllCellData();
    EXPECT_EQ(shownTitles()[2], "changed2");

    // Removal moves the following items up one row and rebinds at once. The item now in front
    // still returns 1 from Index(), which is fixed when it is made.
    list->removeAt(0);
    EXPECT_EQ(shownTitles().front(), "changed1");
    list->clear();
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(list->boundViews().empty());
}

TEST_F(ListTest, ADragScrollsTheListInsteadOfClickingItsRow) {
    // Every row is a button of its own.
    int clicks = 0;
    scene.registerTemplate("button row", [&clicks](SceneObject& root) {
        root.addComponent<TitleRow>();
        auto& b = root.addComponent<Button>();
        b.size = {1000, 150};
        b.onClick.push_back([&clicks] { ++clicks; });
    });
    SceneObject& o = scene.createObject("buttons", &scene.uiRoot());
    auto& buttons = o.addComponent<RecyclingList>();
    buttons.rowTemplate = "button row";
    buttons.rowHeight = 150;
    buttons.size = {1000, 600};
    for (auto& i : items)
        buttons.append(i);
    // Both lists have the same parent and size, so the first is switched off to keep its rows away
    // from the pointer.
    list->object().setActive(false);

    struct Case {
        float moveTo;
        float offset;
        int clicks;
    };
    // A finger that stays within the drag threshold taps the row; one that goes further
    // drags the rows with it, either way, and taps nothing.
    for (const Case c : {Case{45, 0, 1}, Case{240, 200, 0}, Case{-60, 0, 0}}) {
        // With the press at y 40, a move to 45 is only 5 units and stays a tap. A move to 240
        // scrolls by 200. A move to -60 pulls against the top, so the offset stays 0, yet it still
        // counts as a drag and cancels the click. Position, counter and router start afresh for
        // each case.
        buttons.setPosition(0);
        clicks = 0;
        PointerRouter router;
        router.pointerDown(scene, {0, 40});
        router.pointerMove(scene, {0, c.moveTo});
        router.pointerUp(scene, {0, c.moveTo});
        EXPECT_FLOAT_EQ(buttons.scrollOffset(), c.offset) << c.moveTo;
        EXPECT_EQ(clicks, c.clicks) << c.moveTo;
    }
    // Outside the list nothing scrolls.
    PointerRouter router;
    // The offset is not reset here; the check relies on the last case above having left it at 0.
    router.pointerDown(scene, {0, 500});
    router.pointerMove(scene, {0, 800});
    EXPECT_FLOAT_EQ(buttons.scrollOffset(), 0);
}

// The buttons and the tap area share a parent and overlap at the origin, so with equal depth the
// sibling created later wins.
TEST(HitTestTest, FindsTheTopMostShownUsableButton) {
    HeadlessServices headless;
    Scene scene(headless.services());
    SceneObject& ui = scene.uiRoot();
    SceneObject& view = scene.createObject("BattleView", &ui);
    auto& tapArea = view.addComponent<TapArea>();
    tapArea.size = {1080, 860};
    int taps = 0;
    tapArea.onTap.push_back([&](Vec2) { ++taps; });

    SceneObject& under = scene.createObject("btnUnder", &ui);
    auto& b1 = under.addComponent<Button>();
    SceneObject& over = scene.createObject("btnOver", &ui);
    auto& b2 = over.addComponent<Button>();
    std::vector<std::string> clicks;
    b1.onClick.push_back([&] { clicks.push_back("under"); });
    b2.onClick.push_back([&] { clicks.push_back("over"); });
    scene.runSetUp();

    EXPECT_EQ(hitTest(scene, {0, 0}).button, &b2);
    b2.interactable = false; // a disabled button catches the point but cannot be used
    EXPECT_EQ(hitTest(scene, {0, 0}).button, nullptr);
    EXPECT_EQ(hitTest(scene, {0, 0}).widget, &b2);
    over.setActive(false);
    EXPECT_EQ(hitTest(scene, {0, 0}).button, &b1);
    EXPECT_EQ(hitTest(scene, {300, 300}).tapArea, &tapArea);

    PointerRouter router;
    // The top button is inactive by now, so the first press and release click the lower one. The
    // last press lands beside the buttons and counts as a tap without being released.
    router.pointerDown(scene, {0, 0});
    router.pointerUp(scene, {0, 0});
    router.pointerDown(scene, {0, 0});
    router.pointerUp(scene, {400, 400}); // released elsewhere: no click
    router.pointerDown(scene, {300, 300});
    EXPECT_EQ(clicks, (std::vector<std::string>{"under"}));
    EXPECT_EQ(taps, 1);

    // A lower depth draws the button below the tap area that shares its parent.
    b1.depth = -1;
    EXPECT_EQ(hitTest(scene, {0, 0}).tapArea, &tapArea);

    // A text field over them catches the point itself (the host then gives it the keyboard).
    auto& field = scene.createObject("inputName", &ui).addComponent<TextInput>();
    field.size = {200, 80};
    const UiHit onField = hitTest(scene, {0, 0});
    EXPECT_EQ(onField.widget, &field);
    EXPECT_EQ(onField.button, nullptr);
    EXPECT_EQ(onField.tapArea, nullptr);
}

TEST(ButtonTest, ReplaysItsScaleTweenAndSwapsItsSprite) {
    HeadlessServices headless;
    Scene scene(headless.services());
    SceneObject& o = scene.createObject("btnBuy", &scene.uiRoot());
    auto& sprite = o.addComponent<Sprite>();
    sprite.spriteName = "GUI_button_sell";
    auto& button = o.addComponent<Button>();
    auto& punch = o.addComponent<TweenScale>();
    punch.from = {0.9f, 0.9f, 1};
    punch.to = {1, 1, 1};
    punch.duration = 0.2f;
    scene.runSetUp();
    // Setup takes the normal sprite from the Sprite on the same object, so the sprite's name must
    // be set before it runs.
    EXPECT_EQ(button.normalSprite, "GUI_button_sell");

    button.replayScaleTween();
    // The starting scale is applied by the replay call itself, before any frame has run.
    EXPECT_NEAR(o.localScale().x, 0.9f, 1e-6);
    EXPECT_TRUE(punch.isPlaying());
    // One step of 0.3 s overshoots the 0.2 s duration, and the scale must still stop exactly at
    // its end value.
    scene.Frame(0.3f);
    EXPECT_NEAR(o.localScale().x, 1.0f, 1e-6);
    button.setNormalSprite("GUI_button_sell_on");
    EXPECT_EQ(sprite.spriteName, "GUI_button_sell_on");
}

TEST(CameraTest, BattleViewPlacesTheActorsAndTheStorage) {
    HeadlessServices headless;
    Scene scene(headless.services());
    auto& cam = scene.createObject("MainCamera").addComponent<Camera>();
    const Vec2 hero = cam.worldToUi({-2, 0, 0});
    const Vec2 monster = cam.worldToUi({2, 0, 0});
    const Vec2 storage = cam.worldToUi({-7.9f, 0, -9.5f});
    EXPECT_LT(hero.x, 0);
    EXPECT_GT(monster.x, 0);
    EXPECT_FLOAT_EQ(hero.y, 250);
    // Lower left of the battle view (x -540..540, y 0..860).
    EXPECT_LT(storage.x, -300);
    EXPECT_GT(storage.x, -540);
    EXPECT_GT(storage.y, 0);
    EXPECT_LT(storage.y, 200);

    // Screen pixels on a 540 x 960 window are half the UI units, origin at the lower left.
    scene.screen() = {540, 960};
    const Vec3 px = cam.worldToScreenPoint({-2, 0, 0});
    // The UI origin is the middle of the screen, hence the added half width and half height. For
    // the hero's y of 250 this gives 480 + 125 = 605 pixels.
    EXPECT_FLOAT_EQ(px.x, 270 + hero.x / 2);
    EXPECT_FLOAT_EQ(px.y, 480 + hero.y / 2);
    const Vec2 back = screenToUi({px.x, px.y}, 540, 960);
    EXPECT_NEAR(back.x, hero.x, 1e-3);
    // A UI point alone matches a whole line of world points; fixing the height at 0, where the
    // storage stands, picks one. The UI point was computed before the screen size changed, so the
    // mapping must not depend on the window's pixels.
    const Vec3 w = cam.uiToWorldOnPlaneY(storage, 0);
    EXPECT_NEAR(w.x, -7.9f, 1e-3);
    EXPECT_NEAR(w.z, -9.5f, 1e-3);
}

} // namespace
} // namespace hs::engine
