#pragma once
// Configuration: the frame rate, the screen kept awake, and the battery saver that dims the
// screen and halves the frame rate after half a minute without a new touch.

#include "engine/component.hpp"
#include "faces/configuration_face.hpp"

namespace hs {

class BalanceController;
class ConnectionFace;

class Configuration : public engine::Component, public ConfigurationFace {
public:
    // Seconds without a new touch before the screen dims; a timer of exactly this much
    // does not dim yet.
    static constexpr float SCREEN_SAVER_TIME = 30.0f;
    static constexpr int FRAME_RATE = 60;
    static constexpr int SCREEN_SAVER_FRAME_RATE = 30;
    static constexpr float DIMMED_BRIGHTNESS = 0.1f;
    static constexpr float SYSTEM_BRIGHTNESS = -1.0f;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float dt) override;
    void OnDestroy() override;

    void ScreenSaverOff() override;

    ConnectionFace* m_Connection = nullptr;
    BalanceController* m_BalanceController = nullptr;
    bool m_bScreenSaverMode = false;
    float m_fScreenSaverTimer = 0.0f;

private:
    bool newTouch();
    void setFrameRate(int fps);
};

} // namespace hs
