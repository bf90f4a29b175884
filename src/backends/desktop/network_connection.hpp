#pragma once
// The desktop's connectivity and brightness bridge: the machine counts as on "wifi" while a
// network interface other than loopback is up with an address, and is looked at again every
// 30 seconds, reporting only changes. Brightness is kept for the window to draw.

#include "platform/native_connection.hpp"

#include <atomic>
#include <functional>
#include <string>

namespace hs::desktop {

// "wifi" when an interface other than loopback is up with an IPv4 or IPv6 address,
// "disconnected" otherwise (also when the interfaces cannot be listed).
std::string probeNetworkInterfaces();

class NetworkConnection : public platform::NativeConnection {
public:
    // Watch: the machine's interfaces; the fixed modes answer "disconnected" or "wifi"
    // whatever the machine has (--offline, --online).
    enum class Mode { Watch, Offline, Online };
    static constexpr float kRecheckSeconds = 30.0f;

    // The probe may be replaced (tests).
    explicit NetworkConnection(Mode mode, std::function<std::string()> probe = probeNetworkInterfaces);

    void Init(std::string_view receiver) override;
    void CheckConnection() override;
    void SetBrightness(float fBrightness) override;
    void Poll(float dt, const platform::ConnectionDelivery& deliver) override;

    // The last brightness asked for: -1 the system's own, otherwise 0..1.
    float brightness() const { return m_brightness.load(std::memory_order_relaxed); }

private:
    std::string answer();

    Mode m_mode;
    std::function<std::string()> m_probe;
    std::string m_receiver;
    platform::ConnectionResults m_results;
    // What was last reported; empty before the first check.
    std::string m_lastReported;
    float m_fSinceCheck = 0.0f;
    std::atomic<float> m_brightness{-1.0f};
};

} // namespace hs::desktop
