/*
 * Checks how SDL mouse and key events become clicks, taps and touch records in an engine scene.
 * The fixture loads a small scene, then feeds hand-made events through one mapper and one
 * letterbox. The scene's callbacks count clicks and taps in the fixture, and the tests compare
 * those counts with the button's state and the manager's input snapshot.
 */
#include "backends/sdl/input_mapper.hpp"
#include "engine/scene_manager.hpp"
#include "engine/widgets.hpp"

#include <gtest/gtest.h>

namespace hs::sdl {
namespace {

// A scene with one button at UI (0, 500), 200 x 100, and a tap area over the rest.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_manager = std::make_unique<engine::SceneManager>(m_headless.services());
        m_manager->registerScene(0, "input", [this](engine::Scene& scene) {
            engine::SceneObject& area = scene.createObject("Area", &scene.uiRoot());
            auto& tap = area.addComponent<engine::TapArea>();
            tap.size = {1080, 1920};
            tap.onTap.push_back([this](platform::Vec2 p) {
                ++taps;
                lastTap = p;
            });
            engine::SceneObject& o = scene.createObject("btnOK", &scene.uiRoot());
            o.setLocalPosition({0, 500, 0});
            auto& b = o.addComponent<engine::Button>();
            b.size = {200, 100};
            b.onClick.push_back([this] { ++clicks; });
            button = &b;
        });
        // The builder above must have run by the time this returns, because the tests dereference
        // the button pointer it sets.
        m_manager->loadNow(0);
    }

    // Fits only button-down and button-up types, which share the event union's button member.
    // Coordinates are window pixels, not UI units.
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        m_input.handle(e, *m_manager, m_box, 1.0f, 1.0f);
    }
    void key(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        m_input.handle(e, *m_manager, m_box, 1.0f, 1.0f);
    }

    // Declared before the manager, so it is destroyed after it: the manager is built from these
    // services.
    engine::HeadlessServices m_headless;
    std::unique_ptr<engine::SceneManager> m_manager;
    InputMapper m_input;
    // A landscape window: the UI root is 540 x 960 in the middle, bars of 230 each side.
    Letterbox m_box = Letterbox::fit(1000, 960);
    engine::Button* button = nullptr;
    int clicks = 0;
    int taps = 0;
    platform::Vec2 lastTap;
};

TEST_F(InputTest, PressAndReleaseOnTheButtonClicksIt) {
    // UI (0, 500) is window (500, 480 - 250).
    mouse(SDL_MOUSEBUTTONDOWN, 500, 230);
    EXPECT_TRUE(button->pressed());
    EXPECT_EQ(clicks, 0);
    mouse(SDL_MOUSEBUTTONUP, 505, 232);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(taps, 0);

    // The touch snapshot sees finger 0 in screen pixels of the UI root (origin lower left).
    const auto& touches = m_manager->input().touches;
    // No Frame runs between press and release, so both records are still in the snapshot. Window
    // (500, 230) gives x 500 - 230 = 270 and y 960 - 230 = 730.
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, engine::TouchPhase::Began);
    EXPECT_FLOAT_EQ(touches[0].position.x, 270);
    EXPECT_FLOAT_EQ(touches[0].position.y, 730);
    EXPECT_EQ(touches[1].phase, engine::TouchPhase::Ended);
}

TEST_F(InputTest, ReleasingElsewhereOrPressingOnTheBarsDoesNotClick) {
    mouse(SDL_MOUSEBUTTONDOWN, 500, 230);
    // Window y 700 is UI y (480 - 700) / 0.5 = -440, inside the tap area, yet this release must
    // not count as a tap either.
    mouse(SDL_MOUSEBUTTONUP, 500, 700); // dragged off the button
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->pressed());

    // Window x 100 is UI x (100 - 500) / 0.5 = -800, beyond the root's edge at -540.
    mouse(SDL_MOUSEBUTTONDOWN, 100, 230); // the left bar
    mouse(SDL_MOUSEBUTTONUP, 100, 230);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(taps, 0);
}

TEST_F(InputTest, APressOutsideButtonsTapsTheSceneAtItsUiPoint) {
    mouse(SDL_MOUSEBUTTONDOWN, 500, 720);
    mouse(SDL_MOUSEBUTTONUP, 500, 720);
    EXPECT_EQ(taps, 1);
    EXPECT_NEAR(lastTap.x, 0, 1e-3);
    EXPECT_NEAR(lastTap.y, -480, 1e-3);
}

TEST_F(InputTest, EscapeIsTheBackKeyForOneFrame) {
    key(SDLK_ESCAPE);
    EXPECT_TRUE(m_manager->input().backKeyDown);
    // The flag has to survive until a frame has run, and that frame clears it.
    m_manager->Frame(1.0f / 60.0f);
    EXPECT_FALSE(m_manager->input().backKeyDown);
    key(SDLK_AC_BACK);
    EXPECT_TRUE(m_manager->input().backKeyDown);
}

} // namespace
} // namespace hs::sdl
