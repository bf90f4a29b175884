/*
 * Lets the player change text size, palette and motion, and keeps the choices on the device. A
 * button runs a console operation, which plays the click and calls a setter; the setter changes
 * the Readability object, saves it to the prefs store and redraws the window from it. The
 * Readability object is the single source of truth, so the widgets are only ever written from it,
 * never read back. OnStart loads the saved values before the first redraw.
 */
#include "ui/options_controller.hpp"

#include "data/screen_text.hpp"
#include "economy/readability_store.hpp"
#include "engine/layout_registry.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "faces/faces.hpp"
#include "ui/story_texts.hpp"

#include <string>

namespace hs {

namespace {
constexpr std::string_view kScreen = "OptionsController";
} // namespace

// Looked up on each call, so callers share the host's object whenever there is one. m_ownSettings
// is mutable because this const method hands out a reference that the setters write through.
engine::Readability& OptionsController::readability() const {
    engine::Readability* host = scene().services().readability;
    return host ? *host : m_ownSettings;
}

void OptionsController::OnCreate() {
    // Only the panel is compulsory, because opening, closing and IsOptionsOpen use it unchecked. A
    // missing button or label is skipped in showSettings.
    if (!m_OptionsPanel)
        throw engine::SceneError("scene '" + scene().name() + "': " + names::kOptions +
                                 " needs its window wired (m_OptionsPanel)");
    registerConsole();
}

void OptionsController::OnStart() {
    m_SoundController = &scene().require<SoundControllerFace>(names::kSound);
    // The title reads them too; a scene started without the title still shows the saved ones.
    if (platform::PrefsStore* prefs = scene().services().prefs)
        LoadReadability(*prefs, readability());
    // The window starts closed whatever state the layout gave it.
    m_OptionsPanel->setActive(false);
    showSettings();
}

void OptionsController::registerConsole() {
    auto c = scene().console().scope(names::kOptions);
    c.operation("ShowOptions", [this] { ShowOptions(); });
    c.operation("CloseOptions", [this] { CloseOptions(); });
    c.getter("IsOptionsOpen", [this] { return IsOptionsOpen(); });
    // What the window's buttons run.
    c.operation("OnClickTextSize100", [this] { click(), SetTextSize(100); });
    c.operation("OnClickTextSize125", [this] { click(), SetTextSize(125); });
    c.operation("OnClickTextSize150", [this] { click(), SetTextSize(150); });
    // The buttons for palette and motion flip the present value, while the properties below set a
    // given one. The comma runs the click sound first, then the change.
    c.operation("OnClickPalette",
                [this] { click(), SetColourBlindPalette(!readability().colourBlindPalette()); });
    c.operation("OnClickMotion", [this] { click(), SetReducedMotion(!readability().reducedMotion()); });
    c.operation("OnClickClose", [this] { click(), CloseOptions(); });
    // The settings themselves, for scripts and headless runs.
    c.property(
        "TextSize", [this] { return readability().textPercent(); },
        [this](int percent) {
            // SetTextSize gives no sign when a size is not taken, so a script's mistake is
            // reported here: 110, for example, raises the error and changes nothing.
            if (!engine::Readability::isTextPercent(percent))
                throw engine::ConsoleError("OptionsController.TextSize: " + std::to_string(percent) +
                                           " is not a text size (100, 125 or 150)");
            SetTextSize(percent);
        });
    c.property(
        "ColourBlindPalette", [this] { return readability().colourBlindPalette(); },
        [this](bool on) { SetColourBlindPalette(on); });
    c.property(
        "ReducedMotion", [this] { return readability().reducedMotion(); },
        [this](bool on) { SetReducedMotion(on); });
}

void OptionsController::ShowOptions() {
    // Filled at each opening rather than once at start, so a language chosen in between is picked
    // up. The state words and sprites follow, and the panel appears only when both are done.
    FillLayoutTexts(*m_OptionsPanel, kScreen);
    showSettings();
    m_OptionsPanel->setActive(true);
}

void OptionsController::CloseOptions() {
    m_OptionsPanel->setActive(false);
}

bool OptionsController::IsOptionsOpen() const {
    return m_OptionsPanel->activeSelf();
}

void OptionsController::SetTextSize(int iPercent) {
    // Saves and redraws only when setTextPercent returns true; the two switches below do both on
    // each call, even for an unchanged value.
    if (readability().setTextPercent(iPercent)) {
        save();
        showSettings();
    }
}

void OptionsController::SetColourBlindPalette(bool bOn) {
    readability().setColourBlindPalette(bOn);
    save();
    showSettings();
}

void OptionsController::SetReducedMotion(bool bOn) {
    readability().setReducedMotion(bOn);
    save();
    showSettings();
}

void OptionsController::click() {
    // The console operations exist from OnCreate on, but the sound controller is found in OnStart;
    // a click before that is silent.
    if (m_SoundController)
        m_SoundController->PlaySound(CLICK);
}

void OptionsController::save() {
    // Without a prefs store the change still applies, but only in memory.
    if (platform::PrefsStore* prefs = scene().services().prefs)
        SaveReadability(*prefs, readability());
}

void OptionsController::showSettings() {
    const engine::Readability& r = readability();
    // Button i stands for kTextPercents[i], so the layout has to wire the buttons in the order of
    // that table.
    for (std::size_t i = 0; i < m_btnTextSize.size(); ++i) {
        engine::Button* b = m_btnTextSize[i];
        if (!b)
            continue;
        const char* sprite =
            r.textPercent() == engine::Readability::kTextPercents[i] ? CHOICE_ON : CHOICE_OFF;
        // The button's normal sprite and the name in its Sprite component are written together to
        // keep them in agreement, and only when the choice really changed.
        if (b->normalSprite != sprite) {
            b->setNormalSprite(sprite);
            if (auto* s = b->object().getComponent<engine::Sprite>())
                s->spriteName = sprite;
        }
    }
    // Button and label are checked separately, so either may be unwired. The state word is written
    // even when the sprite is already right, since it also depends on the language.
    const auto showSwitch = [](engine::Button* b, engine::Label* state, bool on) {
        const char* sprite = on ? SWITCH_ON : SWITCH_OFF;
        if (b && b->normalSprite != sprite) {
            b->setNormalSprite(sprite);
            if (auto* s = b->object().getComponent<engine::Sprite>())
                s->spriteName = sprite;
        }
        if (state)
            state->text = ScreenText(on ? TEXT_ON : TEXT_OFF, kScreen);
    };
    showSwitch(m_btnPalette, m_lblPaletteState, r.colourBlindPalette());
    showSwitch(m_btnMotion, m_lblMotionState, r.reducedMotion());
}

engine::LayoutInstance AddOptions(engine::Scene& scene, const engine::LayoutRegistry& types) {
    return engine::loadLayout(scene, kOptionsLayout, types);
}

void RegisterOptionsLayoutTypes(engine::LayoutRegistry& r) {
    using OC = OptionsController;
    // The strings are the field names a layout file uses for its wiring, so renaming one here
    // means changing the layout too.
    r.add<OC>("OptionsController")
        .wire("m_OptionsPanel", &OC::m_OptionsPanel)
        .wire("m_btnTextSize", &OC::m_btnTextSize)
        .wire("m_btnPalette", &OC::m_btnPalette)
        .wire("m_btnMotion", &OC::m_btnMotion)
        .wire("m_lblPaletteState", &OC::m_lblPaletteState)
        .wire("m_lblMotionState", &OC::m_lblMotionState);
}

} // namespace hs
