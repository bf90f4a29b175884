#pragma once
// ConnectionFace ("Connection"): the device's connectivity state.

namespace hs {

class ConnectionFace {
public:
    virtual ~ConnectionFace() = default;
    // m_eStatus is not DISCONNECTED.
    virtual bool IsConnected() const = 0;
};

} // namespace hs
