// BalanceController: the play clock and the credit of time spent away from the game.
//
// The clock is a reading taken at a known moment (m_lStartTick, 100 ns ticks) plus the
// seconds played since (m_fPlayTime). Readings are taken only while the device is
// online: the cool-downs must not be shortened by a device clock nobody can vouch for
// being in step with the last stored reading. Only the cool-downs gain from time away.

#include "economy/balance_controller.hpp"
#include "engine/console_registry.hpp"
#include "engine/scene.hpp"
#include "faces/faces.hpp"
#include "platform/clock.hpp"
#include "platform/log.hpp"

#include <algorithm>
#include <string>

namespace hs {

namespace {

// A timer that is running loses the away time but never goes below zero.
void creditAwayTime(float& timer, float elapsed) {
    if (timer > 0.0f)
        timer = std::max(timer - elapsed, 0.0f);
}

} // namespace

void BalanceController::OnApplicationPause(bool pause) {
    if (pause) {
        // Roll the reading forward to this moment so the resume measures from here.
        std::int64_t now = GetClockNowTicks();
        data.m_lLastSaveTick = now;
        m_lStartTick = now;
        m_fPlayTime = 0.0f;
        SavePlayData(true);
        m_Configuration->ScreenSaverOff();
        return;
    }

    if (m_Connection->IsConnected()) {
        m_lStartTick = GetDeviceTicks();
        m_fPlayTime = 0.0f;
        CalcOffTimes();
    } else {
        // No trustworthy reading until the connection result arrives.
        m_lStartTick = 0;
    }
    SavePlayData(true);
}

void BalanceController::QuitGame() {
    SavePlayData(true);
    if (engine::Device* device = scene().services().device)
        device->quit();
}

void BalanceController::OnInternetConnected(bool bConnected) {
    if (m_lStartTick > 0)
        return;
    if (bConnected) {
        m_lStartTick = GetDeviceTicks();
        m_fPlayTime = 0.0f;
        CalcOffTimes();
        m_fInternetRetryTimer = 0.0f;
    } else {
        // A run that started offline must not credit the earlier away time later on.
        data.m_lLastSaveTick = 0;
        platform::log::info("LastSaveTick(Reset)");
    }
}

void BalanceController::SetStartTick(std::int64_t lTicks) {
    m_lStartTick = lTicks;
    m_fPlayTime = 0.0f;
    if (m_CalcTimeRequest) {
        CalcOffTimes();
        m_CalcTimeRequest = false;
    }
    platform::log::info("StartTick: " + std::to_string(m_lStartTick));
}

void BalanceController::CalcOffTimes() {
    // A missing reading on either side, or a clock that went backwards, credits nothing.
    if (m_lStartTick == 0 || data.m_lLastSaveTick == 0 || m_lStartTick <= data.m_lLastSaveTick)
        return;

    // The gap is taken unsigned: two readings from opposite ends of the range are more than
    // a signed 64-bit difference holds, though their gap in seconds fits easily.
    const std::uint64_t gap =
        static_cast<std::uint64_t>(m_lStartTick) - static_cast<std::uint64_t>(data.m_lLastSaveTick);
    const auto seconds =
        static_cast<std::int64_t>(gap / static_cast<std::uint64_t>(platform::kTicksPerSecond));
    float elapsed = static_cast<float>(seconds);
    platform::log::info(std::to_string(seconds) + "초 경과 (Tick: " + std::to_string(m_lStartTick) + " - " +
                        std::to_string(data.m_lLastSaveTick) + ")");

    creditAwayTime(data.m_fTowerCooltime, elapsed);
    if (data.m_fTowerCooltime < 0.0f || data.m_fTowerCooltime > TOWER_COOLTIME)
        data.m_fTowerCooltime = TOWER_COOLTIME;

    for (float& timer : m_fAdsTimer)
        creditAwayTime(timer, elapsed);

    if (data.m_fBDTimeLeft > 0.0f) {
        creditAwayTime(data.m_fBDTimeLeft, elapsed);
        if (data.m_fBDTimeLeft == 0.0f)
            RefreshPotionList();
    }
    if (data.m_fBDTimeLeft > BLACKDRAGON_COOLTIME)
        data.m_fBDTimeLeft = BLACKDRAGON_COOLTIME;
    // Skill timers only run while the game is played.
}

void BalanceController::CalcOfflineReward(std::int64_t /*timeelapsed*/) {}

void BalanceController::GetOfflineReward() {}

void BalanceController::RegisterClockConsole(engine::ConsoleRegistry& console) {
    auto c = console.scope("BalanceController");
    // The fields may already be offered with the rest of the controller's state.
    auto field = [&](std::string_view name, auto* target) {
        if (!console.hasField("BalanceController." + std::string(name)))
            c.field(name, target);
    };
    field("m_lStartTick", &m_lStartTick);
    field("m_fPlayTime", &m_fPlayTime);
    field("m_fInternetRetryTimer", &m_fInternetRetryTimer);
    field("m_CalcTimeRequest", &m_CalcTimeRequest);
    c.operation("OnApplicationPause", [this](bool pause) { OnApplicationPause(pause); });
    c.operation("QuitGame", [this]() { QuitGame(); });
    c.operation("OnInternetConnected", [this](bool bConnected) { OnInternetConnected(bConnected); });
    c.operation("SetStartTick", [this](std::int64_t lTicks) { SetStartTick(lTicks); });
    c.operation("CalcOffTimes", [this]() { CalcOffTimes(); });
}

} // namespace hs
