#include "services/configuration.hpp"

#include "economy/balance_controller.hpp"
#include "engine/console_registry.hpp"
#include "engine/scene.hpp"
#include "faces/faces.hpp"

namespace hs {

void Configuration::OnCreate() {
    setFrameRate(FRAME_RATE);
    if (engine::Device* device = scene().services().device)
        device->setNeverSleep(true);

    auto c = scene().console().scope(object().name());
    c.readOnly("m_bScreenSaverMode", &m_bScreenSaverMode);
    c.field("m_fScreenSaverTimer", &m_fScreenSaverTimer);
    c.operation("ScreenSaverOff", [this] { ScreenSaverOff(); });

    // While dim it waits for a new touch only: a frame with input or the touch layer's flag
    // raised (by a finger or by whoever writes it) wakes it.
    setWakesOnInput(true);
    UserInputState::s_bTouchBegin[0].addWaker(this, [this] { setNeedsUpdate(true); });
}

void Configuration::OnDestroy() {
    UserInputState::s_bTouchBegin[0].removeWakers(this);
}

void Configuration::OnStart() {
    m_Connection = &scene().require<ConnectionFace>(names::kConnection);
    m_BalanceController = &scene().require<BalanceController>(names::kBalance);
    m_fScreenSaverTimer = 0.0f;
    m_bScreenSaverMode = false;
}

bool Configuration::newTouch() {
    // The touch layer's flag for the first finger; a press that reached the UI without it
    // (the mouse before the touch layer saw it, a console click) wakes the screen too, and
    // so does a key of keyboard play.
    const engine::Input& input = scene().input();
    return UserInputState::s_bTouchBegin[0] || input.pointerDown || !input.keys.empty() || input.backKeyDown;
}

void Configuration::setFrameRate(int fps) {
    if (engine::Device* device = scene().services().device)
        device->setTargetFrameRate(fps);
}

void Configuration::OnUpdate(float dt) {
    const bool touched = newTouch();
    if (m_bScreenSaverMode) {
        if (touched)
            ScreenSaverOff();
        else
            setNeedsUpdate(false);
        return;
    }
    if (touched) {
        m_fScreenSaverTimer = 0.0f;
        return;
    }
    // A player who turned the saver off keeps the bright screen; the timer waits where it is.
    if (m_BalanceController->data.m_bDisableBatterySave)
        return;
    m_fScreenSaverTimer += dt;
    if (m_fScreenSaverTimer > SCREEN_SAVER_TIME) {
        m_Connection->SetBrightness(DIMMED_BRIGHTNESS);
        setFrameRate(SCREEN_SAVER_FRAME_RATE);
        m_bScreenSaverMode = true;
        m_fScreenSaverTimer = 0.0f;
    }
}

void Configuration::ScreenSaverOff() {
    if (!m_bScreenSaverMode)
        return;
    m_Connection->SetBrightness(SYSTEM_BRIGHTNESS);
    setFrameRate(FRAME_RATE);
    m_bScreenSaverMode = false;
    m_fScreenSaverTimer = 0.0f;
    // The bright screen's timer counts every frame again.
    setNeedsUpdate(true);
}

} // namespace hs
