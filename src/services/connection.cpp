/*
 * Keeps the device's connectivity status from text answers polled off the native bridge. OnCreate
 * looks up the collaborators before Init registers this object's name, and OnStart asks for the
 * first check. From then on OnUpdate polls the bridge, deliverResult routes an answer by object
 * name, and ConnectionResult turns it into a status. An online answer also runs sign-in, ad set-up
 * and the economy's notice, so those pointers must be set before an answer arrives.
 */
#include "services/connection.hpp"

#include "economy/balance_controller.hpp"
#include "engine/console_registry.hpp"
#include "engine/scene.hpp"
#include "faces/faces.hpp"
#include "platform/log.hpp"
#include "platform/native_connection.hpp"

#include <utility>

namespace hs {

Connection::Connection(std::shared_ptr<platform::NativeConnection> bridge)
    : m_Connectionjava(std::move(bridge)),
      m_DeliverResult([this](const std::string& receiver, const std::string& result) {
          // The callback holds a raw this, so it is valid only for this very object and must not
          // outlive it.
          deliverResult(receiver, result);
      }) {}

void Connection::OnCreate() {
    engine::Scene& s = scene();
    m_GooglePlayController = &s.require<GooglePlayControllerFace>(names::kGooglePlay);
    m_AdsController = &s.require<AdsControllerFace>(names::kAds);
    m_BalanceController = &s.require<BalanceController>(names::kBalance);
    Init();

    auto c = s.console().scope(object().name());
    c.readOnly("m_eStatus", &m_eStatus);
    c.getter("IsConnected", [this] { return IsConnected(); });
    c.operation("CheckConnection", [this] { CheckConnection(); });
    c.operation("ConnectionResult", [this](const std::string& message) { ConnectionResult(message); });
    c.operation("SetBrightness", [this](float fBrightness) { SetBrightness(fBrightness); });
}

void Connection::OnStart() {
    CheckConnection();
}

void Connection::OnUpdate(float dt) {
    // Tests the pointer directly instead of calling bridge(), which would log an error on every
    // frame of a device without one.
    if (m_Connectionjava)
        m_Connectionjava->Poll(dt, m_DeliverResult);
}

void Connection::deliverResult(const std::string& receiver, const std::string& result) {
    // Answers are addressed by object name, as the device side knows its receiver.
    if (receiver == object().name()) {
        ConnectionResult(result);
    } else if (auto* other = scene().Find<ConnectionFace>(receiver)) {
        other->ConnectionResult(result);
    } else {
        platform::log::warning("Connection: no object \"" + platform::printable(receiver) +
                               "\" for the result \"" + platform::printable(result) + "\"");
    }
}

platform::NativeConnection* Connection::bridge() {
    if (!m_Connectionjava)
        platform::log::error(std::string("안드로이드 ") + AndroidJavaConnectionClass + " 클래스 로딩 실패");
    return m_Connectionjava.get();
}

void Connection::Init() {
    if (auto* b = bridge())
        b->Init(object().name());
}

void Connection::CheckConnection() {
    if (auto* b = bridge())
        b->CheckConnection();
}

// The status is set first, so IsConnected() already answers true while sign-in, the ad networks
// and the economy run.
void Connection::goOnline(STATUS eStatus, const char* logLine) {
    m_eStatus = eStatus;
    platform::log::info(logLine);
    m_GooglePlayController->Login();
    m_AdsController->InitCorvaneAds();
    m_AdsController->InitBrimlet();
    m_AdsController->InitTovano();
    m_BalanceController->OnInternetConnected(true);
}

// Matches the message exactly; any other text leaves the status as it was and triggers nothing.
void Connection::ConnectionResult(const std::string& message) {
    // Every online answer repeats the whole sequence, even when already online: a sign-in
    // or an ad network that failed the first time gets another chance.
    if (message == "mobile") {
        goOnline(MOBILE, "모바일 연결됨");
    } else if (message == "wifi") {
        goOnline(WIFI, "wifi 연결됨");
    } else if (message == "disconnected") {
        m_eStatus = DISCONNECTED;
        platform::log::info("네트워크 연결안됨");
        m_BalanceController->OnInternetConnected(false);
    }
}

void Connection::SetBrightness(float fBrightness) {
    if (auto* b = bridge()) {
        b->SetBrightness(fBrightness);
        platform::log::info("밝기 설정" + engine::formatConsoleValue({fBrightness}));
    }
}

} // namespace hs
