#pragma once
// ConfigurationFace ("Configuration"): screen brightness and frame rate.

namespace hs {

class ConfigurationFace {
public:
    virtual ~ConfigurationFace() = default;
    virtual void ScreenSaverOff() = 0;
};

} // namespace hs
