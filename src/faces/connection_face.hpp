#pragma once
// ConnectionFace ("Connection"): the device's connectivity state and its native bridge.

#include <string>

namespace hs {

class ConnectionFace {
public:
    virtual ~ConnectionFace() = default;
    // m_eStatus is not DISCONNECTED.
    virtual bool IsConnected() const = 0;
    // Asks the device for its state; the answer arrives as ConnectionResult.
    virtual void CheckConnection() {}
    // "mobile", "wifi" or "disconnected"; any other text changes nothing.
    virtual void ConnectionResult(const std::string&) {}
    // 0.1 dims the screen, -1 returns it to the system's brightness.
    virtual void SetBrightness(float) {}
};

} // namespace hs
