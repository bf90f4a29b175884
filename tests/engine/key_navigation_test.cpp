// The arrow keys' walk over the open screen's buttons and Enter, on a small grid of buttons
// with a hidden, a disabled and a clipped-away one, and a window that covers the grid.

#include "engine/key_navigation.hpp"
#include "engine/scene.hpp"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace hs::engine {
namespace {

// Buttons by name; a click records the name.
class KeyNavigationTest : public ::testing::Test {
protected:
    KeyNavigationTest() {
        // A grid of three columns and two rows, a wide button below it, and, off its row,
        // a button a little lower at the far right.
        //   a(-300,200)  b(0,200)  c(300,200)
        //   d(-300,0)    e(0,0)    f(300,0)
        //   wide(0,-250, 800 wide)          g(500,-20)
        add("a", {-300, 200});
        add("b", {0, 200});
        add("c", {300, 200});
        add("d", {-300, 0});
        add("e", {0, 0});
        add("f", {300, 0});
        add("g", {500, -20});
        add("wide", {0, -250}, {800, 100});
        // The window that covers the grid when shown: its backdrop and one button on it.
        window = &scene.createObject("window", &scene.uiRoot());
        auto& cover = window->addComponent<Panel>();
        cover.size = {Scene::kUiWidth, Scene::kUiHeight};
        cover.blocksInput = true;
        add("ok", {0, -100}, {200, 100}, window);
        window->setActive(false);
        scene.runSetUp();
    }

    Button& add(const std::string& name, Vec2 at, Vec2 size = {120, 120}, SceneObject* parent = nullptr) {
        SceneObject& o = scene.createObject(name, parent ? parent : &scene.uiRoot());
        o.setLocalPosition({at.x, at.y, 0});
        auto& b = o.addComponent<Button>();
        b.size = size;
        b.onClick.push_back([this, name] { clicks.push_back(name); });
        buttons[name] = &b;
        return b;
    }

    // One frame's keys, as the host hands them over.
    void keys(std::vector<GameKey> pressed, bool pointer = false) {
        scene.input().keys = std::move(pressed);
        scene.input().pointerDown = pointer;
        nav.update(scene);
        scene.input().clearFrame();
    }

    std::string focus() const {
        for (const auto& [name, b] : buttons)
            if (b == nav.focused())
                return name;
        return "";
    }

    HeadlessServices headless;
    Scene scene{headless.services()};
    std::map<std::string, Button*> buttons;
    std::vector<std::string> clicks;
    SceneObject* window = nullptr;
    KeyNavigation nav;
};

TEST_F(KeyNavigationTest, ArrowsGoToTheNearestButtonThatWay) {
    using K = GameKey;
    // Each row: where the focus is, the key, where it goes ("" stays where it was).
    const struct {
        const char* from;
        GameKey key;
        const char* to;
    } cases[] = {
        {"a", K::Right, "b"},
        {"b", K::Right, "c"},
        {"c", K::Down, "f"},
        {"e", K::Up, "b"},
        {"e", K::Left, "d"},
        {"e", K::Down, "wide"},
        {"wide", K::Up, "e"},
        {"f", K::Right, "g"},
        // Off the row, g is still "right of" f; from g nothing lies further right.
        {"g", K::Right, "g"},
        {"d", K::Up, "a"},
        // g is barely lower than f and far to its side: not "below" it; the wide one is.
        {"f", K::Down, "wide"},
        {"a", K::Up, "a"},
        {"d", K::Left, "d"},
    };
    for (const auto& c : cases) {
        nav.clear();
        // Walk to the start along a known path: the first Down enters at the top middle.
        keys({K::Down});
        ASSERT_EQ(focus(), "b");
        const std::map<std::string, std::vector<GameKey>> paths = {
            {"a", {K::Left}},
            {"b", {}},
            {"c", {K::Right}},
            {"d", {K::Left, K::Down}},
            {"e", {K::Down}},
            {"f", {K::Right, K::Down}},
            {"g", {K::Right, K::Down, K::Right}},
            {"wide", {K::Down, K::Down}},
        };
        keys(paths.at(c.from));
        ASSERT_EQ(focus(), c.from);
        keys({c.key});
        EXPECT_EQ(focus(), c.to) << "from " << c.from;
        EXPECT_TRUE(nav.focused()->keyFocus);
    }
}

TEST_F(KeyNavigationTest, TheWalkSkipsHiddenDisabledAndClippedButtons) {
    buttons["b"]->object().setActive(false);
    buttons["c"]->interactable = false;
    // f sits in a clipping panel that shows only a strip above it, as a list scrolls a row
    // out of view.
    SceneObject& strip = scene.createObject("strip", &scene.uiRoot());
    strip.setLocalPosition({300, 150, 0});
    auto& clip = strip.addComponent<Panel>();
    clip.size = {200, 60};
    clip.clipChildren = true;
    buttons["f"]->object().setParent(&strip);

    keys({GameKey::Right}); // enters from the left edge
    EXPECT_EQ(focus(), "d");
    keys({GameKey::Right});
    EXPECT_EQ(focus(), "e");
    keys({GameKey::Up});
    EXPECT_EQ(focus(), "a") << "the hidden b is not a place to go";
    keys({GameKey::Right});
    EXPECT_EQ(focus(), "e") << "past the hidden b and the disabled c, the nearest is below";
    keys({GameKey::Right});
    EXPECT_EQ(focus(), "g") << "the clipped f is passed over";
}

TEST_F(KeyNavigationTest, EnterPressesTheFocusedButtonThroughItsClick) {
    int presses = 0;
    int releases = 0;
    buttons["e"]->onPress.push_back([&] { ++presses; });
    buttons["e"]->onRelease.push_back([&] { ++releases; });
    keys({GameKey::Enter});
    EXPECT_TRUE(clicks.empty()) << "Enter without a focus presses nothing";

    keys({GameKey::Down, GameKey::Down, GameKey::Enter});
    EXPECT_EQ(clicks, std::vector<std::string>{"e"});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);

    // A button disabled under the focus is no longer the focus: it moves to the nearest,
    // and the Enter that found it gone presses nothing.
    buttons["e"]->interactable = false;
    keys({GameKey::Enter});
    EXPECT_EQ(clicks.size(), 1u);
    ASSERT_NE(nav.focused(), nullptr);
    EXPECT_NE(focus(), "e");
    EXPECT_FALSE(buttons["e"]->keyFocus);
    EXPECT_TRUE(nav.focused()->keyFocus);
}

TEST_F(KeyNavigationTest, TheFocusGoesOnAPointerTapAndMovesOntoANewScreen) {
    keys({GameKey::Down});
    ASSERT_EQ(focus(), "b");
    keys({}, true);
    EXPECT_EQ(nav.focused(), nullptr);
    EXPECT_FALSE(buttons["b"]->keyFocus);

    keys({GameKey::Down});
    ASSERT_EQ(focus(), "b");
    window->setActive(true);
    // A key looks at the screen before it acts: Enter does not press what the window covers,
    // nor the window's button the focus moved onto.
    keys({GameKey::Enter});
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(focus(), "ok") << "a window opened over the grid";
    EXPECT_FALSE(buttons["b"]->keyFocus);
    // Closed again, the focus comes back to the grid's button nearest the window's.
    window->setActive(false);
    keys({});
    for (int frame = 0; frame < 10 && focus() == "ok"; ++frame)
        keys({});
    ASSERT_NE(nav.focused(), nullptr);
    EXPECT_NE(focus(), "ok");
    keys({}, true);
    keys({GameKey::Down});
    ASSERT_EQ(focus(), "b");
    window->setActive(true);
    // Without keys, the screen is looked at again within ten frames.
    for (int frame = 0; frame < 10; ++frame)
        keys({});
    EXPECT_EQ(focus(), "ok") << "a window opened over the grid";
    EXPECT_FALSE(buttons["b"]->keyFocus);

    // On the window only its own button can be reached; a walk stays on it.
    keys({GameKey::Left});
    EXPECT_EQ(focus(), "ok");
    keys({GameKey::Up, GameKey::Enter});
    EXPECT_EQ(clicks, std::vector<std::string>{"ok"});
}

// A focused button whose object is removed from the scene (a page of the story, a row) is
// never touched again: the next question or frame finds it gone and moves on.
TEST_F(KeyNavigationTest, AFocusedButtonRemovedFromTheSceneIsLetGo) {
    keys({GameKey::Down, GameKey::Down});
    ASSERT_EQ(focus(), "e");
    scene.Destroy(&buttons["e"]->object());
    buttons.erase("e");
    scene.Frame(1.0f / 60.0f); // removes it at the frame's end
    EXPECT_EQ(nav.focused(scene), nullptr);
    keys({}, true); // a tap would have cleared it through the dead pointer
    keys({GameKey::Down});
    EXPECT_EQ(focus(), "b") << "the walk starts again from the edge";
}

TEST(GameKeyNames, ScriptNamesMapToTheirKeys) {
    EXPECT_EQ(gameKeyNamed("1"), GameKey::Digit1);
    EXPECT_EQ(gameKeyNamed("6"), GameKey::Digit6);
    EXPECT_EQ(gameKeyNamed("space"), GameKey::Space);
    EXPECT_EQ(gameKeyNamed("enter"), GameKey::Enter);
    EXPECT_EQ(gameKeyNamed("right"), GameKey::Right);
    EXPECT_EQ(gameKeyNamed("7"), std::nullopt);
    EXPECT_EQ(gameKeyNamed("Space"), std::nullopt);
}

} // namespace
} // namespace hs::engine
