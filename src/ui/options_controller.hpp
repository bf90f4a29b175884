#pragma once
// The readability window: text size, the colour-blind-safe palette and reduced motion. The
// settings live with the device (engine::Readability, kept in the local store beside the
// chosen language), so neither a game reset nor a cloud load touches them.

#include "engine/component.hpp"
#include "engine/layout.hpp"
#include "engine/readability.hpp"
#include "faces/options_controller_face.hpp"

#include <array>

namespace hs {

namespace engine {
class Button;
class Label;
class LayoutRegistry;
class Scene;
class SceneObject;
} // namespace engine

class SoundControllerFace;

inline constexpr const char* kOptionsLayout = "layouts/options.xml";

// Opens and closes the window, and turns its buttons into changed, saved settings.
class OptionsController : public engine::Component, public OptionsControllerFace {
public:
    // Text ids of the switches' states.
    static constexpr int TEXT_ON = 426;
    static constexpr int TEXT_OFF = 427;
    static constexpr const char* CHOICE_ON = "GUI_options_choice_on";
    static constexpr const char* CHOICE_OFF = "GUI_options_choice_off";
    static constexpr const char* SWITCH_ON = "GUI_options_switch_on";
    static constexpr const char* SWITCH_OFF = "GUI_options_switch_off";

    // Wired by the layout.
    engine::SceneObject* m_OptionsPanel = nullptr;
    std::array<engine::Button*, 3> m_btnTextSize{};
    engine::Button* m_btnPalette = nullptr;
    engine::Button* m_btnMotion = nullptr;
    engine::Label* m_lblPaletteState = nullptr;
    engine::Label* m_lblMotionState = nullptr;

    engine::UpdatePass updatePass() const override { return engine::UpdatePass::None; }
    void OnCreate() override;
    void OnStart() override;

    void ShowOptions() override;
    void CloseOptions() override;
    bool IsOptionsOpen() const override;

    // Each change is saved at once and shown in the window.
    void SetTextSize(int iPercent);
    void SetColourBlindPalette(bool bOn);
    void SetReducedMotion(bool bOn);

private:
    engine::Readability& readability() const;
    void registerConsole();
    void click();
    void save();
    void showSettings();

    SoundControllerFace* m_SoundController = nullptr;
    // Stands in for the host's settings when it has none (some test hosts).
    mutable engine::Readability m_ownSettings;
};

// The window's layout, under the gallery layer.
engine::LayoutInstance AddOptions(engine::Scene& scene, const engine::LayoutRegistry& types);
void RegisterOptionsLayoutTypes(engine::LayoutRegistry& r);

} // namespace hs
