// The connection watcher and the battery saver on the real economy, with a bridge whose
// answers the test gives.

#include "economy/balance_controller.hpp"
#include "engine/scene.hpp"
#include "faces/faces.hpp"
#include "platform/log.hpp"
#include "platform/native_connection.hpp"
#include "scene/stand_ins.hpp"
#include "services/configuration.hpp"
#include "services/connection.hpp"
#include "services/device_services.hpp"
#include "support/economy_rig.hpp"
#include "support/recording_fakes.hpp"
#include "support/recording_log.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace hs::test {
namespace {

// Adds the sign-in to the inherited list of calls, so a test can count how often going online logs
// in.
class CountingGameService : public RecordingGameService {
public:
    void Login() override { calls.push_back("login"); }
};

// Records which networks were asked to get ready, in order, without starting any; it reports no
// video as ready.
class CountingAds : public engine::Component, public AdsControllerFace {
public:
    bool IsCorvaneAdsReady() override { return false; }
    void InitCorvaneAds() override { calls.push_back("corvane"); }
    void InitBrimlet() override { calls.push_back("brimlet"); }
    void InitTovano() override { calls.push_back("tovano"); }
    std::vector<std::string> calls;
};

// Puts the real Connection and Configuration in a scene with the test economy, and replaces the
// game service and ads with recorders. Both are in place before runSetUp, because an online answer
// calls them.
class DeviceRig {
public:
    // By default the bridge answers "disconnected"; a test that wants another first answer passes
    // its own bridge and can still reach it through the member.
    explicit DeviceRig(std::shared_ptr<platform::FixedConnection> b =
                           std::make_shared<platform::FixedConnection>("disconnected"))
        : bridge(std::move(b)) {
        platform::log::setMinLevel(platform::LogLevel::Error);
        services.clock.set(kSomeDayTicks);
        scene = std::make_unique<engine::Scene>(services.services(), 1, "device-test");
        engine::Scene& s = *scene;
        balance = &addTestEconomy(s, services);
        service = &s.createObject(names::kGooglePlay).addComponent<CountingGameService>();
        ads = &s.createObject(names::kAds).addComponent<CountingAds>();
        s.createObject(names::kPlayer).addComponent<FakeHero>();
        s.createObject(names::kPet).addComponent<FakePets>();
        s.createObject(names::kBattleUI).addComponent<FakeHud>();
        const DeviceServices d = AddDeviceServices(s, bridge);
        connection = d.connection;
        configuration = d.configuration;
        AddStandIns(s);
        s.runSetUp();
        balance->m_bShowOpening = false;
    }
    // Tears the scene down before restoring the shared log level, so lesser messages from the
    // teardown stay filtered.
    ~DeviceRig() {
        scene.reset();
        platform::log::setMinLevel(platform::LogLevel::Info);
    }
    void frame(float dt = 1.0f / 60.0f) { scene->Frame(dt); }
    // Joins two separate lists, the game service's calls first and then the ads'. The order is
    // true within each part but says nothing about how the two interleaved.
    std::vector<std::string> onlineCalls() {
        std::vector<std::string> all = service->calls;
        all.insert(all.end(), ads->calls.begin(), ads->calls.end());
        return all;
    }

    // Services and bridge are declared ahead of scene, so both are still there while the scene is
    // destroyed.
    engine::HeadlessServices services;
    std::shared_ptr<platform::FixedConnection> bridge;
    std::unique_ptr<engine::Scene> scene;
    BalanceController* balance = nullptr;
    CountingGameService* service = nullptr;
    CountingAds* ads = nullptr;
    Connection* connection = nullptr;
    Configuration* configuration = nullptr;
};

TEST(Connection, AsksTheBridgeAtSetUpAndTakesItsAnswerOnTheNextFrame) {
    DeviceRig rig(std::make_shared<platform::FixedConnection>("wifi"));
    // The bridge is given the name of the object its answers are meant for.
    EXPECT_EQ(rig.bridge->receiver(), names::kConnection);
    // The bridge already holds "wifi", but the status does not move until a frame delivers the
    // answer.
    EXPECT_EQ(rig.connection->m_eStatus, Connection::DISCONNECTED);
    rig.frame();
    EXPECT_EQ(rig.connection->m_eStatus, Connection::WIFI);
    EXPECT_TRUE(rig.connection->IsConnected());
    EXPECT_EQ(rig.balance->m_lStartTick, kSomeDayTicks);
}

// Every online answer repeats the whole sequence; the status is the last answer's.
TEST(Connection, MobileThenWifiSignsInAndReadiesTheAdsTwice) {
    DeviceRig rig;
    // Uses up the default "disconnected" answer, so that it cannot arrive later and overwrite the
    // status under test.
    rig.frame();
    ASSERT_EQ(rig.connection->m_eStatus, Connection::DISCONNECTED);
    const std::vector<std::string> once{"login", "corvane", "brimlet", "tovano"};
    // Calling ConnectionResult directly takes effect at once, while an answer given through Report
    // needs a frame.
    rig.connection->ConnectionResult("mobile");
    EXPECT_EQ(rig.connection->m_eStatus, Connection::MOBILE);
    EXPECT_EQ(rig.onlineCalls(), once);
    rig.bridge->Report("wifi");
    rig.frame();
    EXPECT_EQ(rig.connection->m_eStatus, Connection::WIFI);
    // The two logins stand together because onlineCalls lists the game service first; the networks
    // then show the full sequence twice.
    std::vector<std::string> twice = {"login",  "login",   "corvane", "brimlet",
                                      "tovano", "corvane", "brimlet", "tovano"};
    EXPECT_EQ(rig.onlineCalls(), twice);
}

// Answers are matched exactly, so upper case, a trailing space or a newline makes a text unknown.
// An unknown text must keep the status and must not repeat the sign-in.
TEST(Connection, AnyOtherTextChangesNothing) {
    DeviceRig rig;
    rig.connection->ConnectionResult("wifi");
    const auto calls = rig.onlineCalls();
    for (const char* junk : {"", "WIFI", "wifi ", "ethernet", "disconnected\n"}) {
        SCOPED_TRACE(junk);
        rig.connection->ConnectionResult(junk);
        EXPECT_EQ(rig.connection->m_eStatus, Connection::WIFI);
        EXPECT_EQ(rig.onlineCalls(), calls);
    }
    rig.connection->ConnectionResult("disconnected");
    EXPECT_EQ(rig.connection->m_eStatus, Connection::DISCONNECTED);
    EXPECT_FALSE(rig.connection->IsConnected());
}

// Starting offline, the disconnected answer clears the stored reading, so a later
// connection credits no away time.
TEST(Connection, AnOfflineStartCreditsNoAwayTimeLater) {
    DeviceRig rig;
    // The last save lies 600 s back, longer than the 500 s cooldown, so any credited away time
    // would show up as a smaller cooldown. Both values are set before the first frame, which
    // delivers the offline answer.
    rig.balance->data.m_lLastSaveTick = kSomeDayTicks - 600 * platform::kTicksPerSecond;
    rig.balance->data.m_fTowerCooltime = 500.0f;
    rig.frame();
    EXPECT_EQ(rig.balance->data.m_lLastSaveTick, 0);
    rig.connection->ConnectionResult("wifi");
    EXPECT_EQ(rig.balance->data.m_fTowerCooltime, 500.0f);
}

// A null bridge stands for a platform without the native class: calls log a failure and go on.
TEST(Connection, WithoutABridgeEveryCallFailsAndTheStatusStaysDisconnected) {
    engine::HeadlessServices services;
    RecordingSink log;
    platform::LogSink* previous = platform::log::setSink(&log);
    engine::Scene scene(services.services(), 1, "no-bridge");
    addTestEconomy(scene, services);
    scene.createObject(names::kPlayer).addComponent<FakeHero>();
    scene.createObject(names::kPet).addComponent<FakePets>();
    scene.createObject(names::kBattleUI).addComponent<FakeHud>();
    Connection* connection = AddDeviceServices(scene, nullptr).connection;
    AddStandIns(scene);
    scene.runSetUp();
    connection->SetBrightness(0.1f);
    scene.Frame(0.1f);
    platform::log::setSink(previous);
    EXPECT_EQ(connection->m_eStatus, Connection::DISCONNECTED);
    // Init, CheckConnection and SetBrightness each say so.
    int failures = 0;
    // Adds 1 for each line that equals the whole message, so a partial match is not counted.
    for (const std::string& line : log.lines)
        failures += line == "안드로이드 com.Vextaro.Hoardspire.Connection 클래스 로딩 실패";
    EXPECT_EQ(failures, 3) << log.all();
}

// The saver dims only once the timer is past 30 s: a run of exact half seconds reaches 30.0
// on its sixtieth frame.
TEST(Configuration, DimsTheFrameAfterThirtySecondsWithoutATouch) {
    DeviceRig rig;
    // Set up alone keeps the system from putting the screen to sleep; the saver dims it instead.
    EXPECT_TRUE(rig.services.device.neverSleep);
    // Half a second is exact in binary, so 60 frames add up to exactly 30.0 and the equality check
    // below is reliable.
    for (int i = 0; i < 60; ++i)
        rig.frame(0.5f);
    EXPECT_EQ(rig.configuration->m_fScreenSaverTimer, 30.0f);
    EXPECT_FALSE(rig.configuration->m_bScreenSaverMode);
    EXPECT_EQ(rig.bridge->brightness(), -1.0f);
    EXPECT_EQ(rig.services.device.frameRate, 60);

    // The sixty-first frame takes the timer to 30.5, past the limit. Dimming sets brightness to
    // 0.1, halves the frame rate and returns the timer to zero.
    rig.frame(0.5f);
    EXPECT_TRUE(rig.configuration->m_bScreenSaverMode);
    EXPECT_EQ(rig.bridge->brightness(), 0.1f);
    EXPECT_EQ(rig.services.device.frameRate, 30);
    EXPECT_EQ(rig.configuration->m_fScreenSaverTimer, 0.0f);

    // The next press anywhere wakes the screen.
    rig.scene->input().pointerDown = true;
    // One frame with the pointer down is enough to undo both brightness and frame rate.
    rig.frame(0.5f);
    EXPECT_FALSE(rig.configuration->m_bScreenSaverMode);
    EXPECT_EQ(rig.bridge->brightness(), -1.0f);
    EXPECT_EQ(rig.services.device.frameRate, 60);
}

TEST(Configuration, ATouchRestartsTheTimer) {
    DeviceRig rig;
    // 25 s pass before the touch. Without the restart, the 30 s that follow would go well past the
    // limit; with it the timer ends at exactly 30.0 and the screen stays bright.
    for (int i = 0; i < 50; ++i)
        rig.frame(0.5f);
    // The touch flags are static and outlive the rig, so the test clears them by hand; a flag left
    // set would hold back the timer in later tests.
    UserInputState::s_bTouchBegin[0] = true;
    rig.frame(0.5f);
    UserInputState::s_bTouchBegin[0] = false;
    EXPECT_EQ(rig.configuration->m_fScreenSaverTimer, 0.0f);
    for (int i = 0; i < 60; ++i)
        rig.frame(0.5f);
    EXPECT_FALSE(rig.configuration->m_bScreenSaverMode);
}

// With the saver turned off the timer waits where it is; a screen already dim stays dim
// until the next touch.
TEST(Configuration, TurnedOffTheSaverNeverDimsButLeavesADimScreenDim) {
    DeviceRig rig;
    for (int i = 0; i < 20; ++i)
        rig.frame(0.5f);
    rig.balance->data.m_bDisableBatterySave = true;
    // Another 100 s with the saver off must leave the timer at the 10.0 it had reached.
    for (int i = 0; i < 200; ++i)
        rig.frame(0.5f);
    EXPECT_EQ(rig.configuration->m_fScreenSaverTimer, 10.0f);
    EXPECT_FALSE(rig.configuration->m_bScreenSaverMode);

    rig.balance->data.m_bDisableBatterySave = false;
    // Counting resumes from 10.0, so 41 frames bring it to 30.5 and the last of them dims the
    // screen.
    for (int i = 0; i < 41; ++i)
        rig.frame(0.5f);
    ASSERT_TRUE(rig.configuration->m_bScreenSaverMode);
    rig.balance->data.m_bDisableBatterySave = true;
    rig.frame(0.5f);
    EXPECT_TRUE(rig.configuration->m_bScreenSaverMode);
    // Waking works while the saver is off, otherwise the screen could remain dim for good.
    UserInputState::s_bTouchBegin[0] = true;
    rig.frame(0.5f);
    UserInputState::s_bTouchBegin[0] = false;
    EXPECT_FALSE(rig.configuration->m_bScreenSaverMode);
}

// Going to the background while dim gives the system its brightness and 60 fps back.
TEST(Configuration, PausingWhileDimRestoresTheScreen) {
    DeviceRig rig;
    for (int i = 0; i < 61; ++i)
        rig.frame(0.5f);
    ASSERT_TRUE(rig.configuration->m_bScreenSaverMode);
    // The pause is sent to the balance controller, and the saver must be undone within that call,
    // as no frame follows it.
    rig.balance->OnApplicationPause(true);
    EXPECT_FALSE(rig.configuration->m_bScreenSaverMode);
    EXPECT_EQ(rig.bridge->brightness(), -1.0f);
    EXPECT_EQ(rig.services.device.frameRate, 60);

    // The bright screen's timer counts again from there, frame by frame.
    for (int i = 0; i < 60; ++i)
        rig.frame(0.5f);
    // The timer started from zero, so 60 frames reach 30.0 without dimming and the next one passes
    // it.
    EXPECT_FALSE(rig.configuration->m_bScreenSaverMode);
    EXPECT_EQ(rig.configuration->m_fScreenSaverTimer, 30.0f);
    rig.frame(0.5f);
    EXPECT_TRUE(rig.configuration->m_bScreenSaverMode);
}

} // namespace
} // namespace hs::test
