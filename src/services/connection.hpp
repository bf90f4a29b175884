#pragma once
// Connection: keeps the device's connectivity as reported by its native bridge and, on every
// online report, signs in, readies the ad networks and lets the economy take its clock reading.

#include "engine/component.hpp"
#include "faces/connection_face.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace hs {

namespace platform {
class NativeConnection;
}

class AdsControllerFace;
class BalanceController;
class GooglePlayControllerFace;

class Connection : public engine::Component, public ConnectionFace {
public:
    enum STATUS : std::int32_t {
        DISCONNECTED = 0,
        MOBILE = 1,
        WIFI = 2,
    };
    static constexpr const char* AndroidJavaConnectionClass = "com.Vextaro.Hoardspire.Connection";

    // The bridge to the device; nullptr when the device has none, which every call then
    // reports as an error while the status stays DISCONNECTED.
    explicit Connection(std::shared_ptr<platform::NativeConnection> bridge);

    void OnCreate() override;
    void OnStart() override;
    // Hands the bridge's answers to ConnectionResult between the frame's other work.
    void OnUpdate(float dt) override;

    bool IsConnected() const override { return m_eStatus != DISCONNECTED; }
    void Init();
    void CheckConnection() override;
    void ConnectionResult(const std::string& message) override;
    void SetBrightness(float fBrightness) override;

    STATUS m_eStatus = DISCONNECTED;
    GooglePlayControllerFace* m_GooglePlayController = nullptr;
    AdsControllerFace* m_AdsController = nullptr;
    BalanceController* m_BalanceController = nullptr;

private:
    // The bridge, or nullptr after logging that there is none.
    platform::NativeConnection* bridge();
    void goOnline(STATUS eStatus, const char* logLine);
    void deliverResult(const std::string& receiver, const std::string& result);

    std::shared_ptr<platform::NativeConnection> m_Connectionjava;
    // Made once, not per frame: the bridge is polled every frame and answers once in a while.
    std::function<void(const std::string&, const std::string&)> m_DeliverResult;
};

} // namespace hs
