#pragma once
// Background ("BGController"): the five battle maps (three of them with a farther layer)
// and the blackout over the battle and over the whole screen.

#include "engine/component.hpp"
#include "faces/faces.hpp"
#include "platform/math.hpp"

#include <array>
#include <string>

namespace hs::engine {
class ConsoleRegistry;
class SceneObject;
class Sprite;
} // namespace hs::engine

namespace hs {

using platform::Vec3;

class Background : public engine::Component, public BackgroundFace {
public:
    static constexpr int MAX_MAPS = 5;
    static constexpr Vec3 MAP_ROTATION{-90.0f, 180.0f, 0.0f};
    static constexpr Vec3 MAP_POSITION{6.5f, 0.0f, 2.9f};
    static constexpr Vec3 MAP2_2ND_POSITION{6.5f, 1.5f, 16.5f};
    static constexpr Vec3 MAP34_2ND_POSITION{6.5f, -3.1f, 5.1f};

    // Map templates 0-4 ("map_0".."map_4") and far layers (entries 2-4: "map_2_far"...;
    // empty: none).
    std::array<std::string, MAX_MAPS> m_Backgrounds{"map_0", "map_1", "map_2", "map_3", "map_4"};
    std::array<std::string, MAX_MAPS> m_Backgrounds_2nd{"", "", "map_2_far", "map_3_far", "map_4_far"};
    std::array<engine::SceneObject*, MAX_MAPS> m_Background{};
    std::array<engine::SceneObject*, MAX_MAPS> m_Background_2nd{};
    // The blackout over the battle, the full-screen one and the panel that holds it.
    engine::Sprite* m_Fade = nullptr;
    engine::Sprite* m_FadeFull = nullptr;
    engine::SceneObject* m_FadeFullPanel = nullptr;
    // true: darkening; false: brightening.
    bool m_bFade = true;
    // The full blackout follows the fade.
    bool m_bFadeFull = false;
    int m_iCurrentMapIndex = -1;

    void OnCreate() override;
    // Set-up, before the battle's.
    void OnStart() override;
    void OnUpdate(float dt) override;

    // Dark start, the map instances, map 0.
    void Setup();
    // Shows map iType (nothing for a negative index or the map already shown).
    void ChangeMap(int iType) override;
    int GetCurrentMapIndex() const override { return m_iCurrentMapIndex; }
    engine::SceneObject* GetBackground() override;
    engine::SceneObject* GetBackground2nd() override;
    void FadeOut(bool bFadeFull) override;
    void FadeIn() override { m_bFade = false; }
    // One frame of the fade: alphas move one unit per second toward the fade's end.
    void MoveFade(float dt);

    void RegisterConsole(engine::ConsoleRegistry& console);
};

} // namespace hs
