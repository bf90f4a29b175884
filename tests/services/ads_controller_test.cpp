// The rewarded videos on the real economy: the shipped video panel and ads controller, a
// stone tab that records which channel went off, and popups that record what was shown.

#include "economy/balance_controller.hpp"
#include "engine/layout.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"
#include "faces/faces.hpp"
#include "platform/log.hpp"
#include "scene/layout_types.hpp"
#include "scene/stand_ins.hpp"
#include "services/ads_controller.hpp"
#include "services/video_panel.hpp"
#include "support/economy_rig.hpp"
#include "support/recording_fakes.hpp"
#include "support/recording_log.hpp"
#include "support/shipped_layouts.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace hs::test {
namespace {

// Keeps the channel number of each SetAdsShown call in order, so a test can tell a missing call, a
// repeated one and a wrong channel apart.
class RecordingStoneTab : public engine::Component, public TabStoneScrollViewFace {
public:
    void SetAdsShown(int iIndex) override { shown.push_back(iIndex); }
    std::vector<int> shown;
};

// Builds a scene with the real ads controller, video panel and economy, and fakes for the rest.
// Settings and layouts go in before the scene is built, and the objects are created before
// runSetUp, because the controllers are looked up and used as soon as that returns.
class AdsRig {
public:
    // Without a factory the controller keeps its own way of making the third network; a test
    // passes one to control what is created.
    explicit AdsRig(AdsController::TovanoFactory tovano = nullptr) {
        // The log level is shared by the whole process, so the destructor has to put it back for
        // the tests that follow.
        platform::log::setMinLevel(platform::LogLevel::Error);
        services.clock.set(kSomeDayTicks);
        addShippedLayouts(services.assets);
        // This id has the seven decimal digits the controller asks for; the malformed-id test
        // shows what other shapes lead to.
        services.settings.set("ads.corvane.game_id", "1234567");
        services.settings.set("ads.brimlet.app_id", "app0123456789abcdef01");
        services.settings.set("ads.brimlet.zone_id", "vz0123456789abcdef01");
        scene = std::make_unique<engine::Scene>(services.services(), 1, "ads-test");
        engine::Scene& s = *scene;
        balance = &addTestEconomy(s, services);
        popups = &s.createObject(names::kPopup).addComponent<FakePopups>();
        connection = &s.createObject(names::kConnection).addComponent<FakeConnection>();
        // Starts connected, so that requests are not turned down as offline; a test clears the
        // flag to lose the connection.
        connection->connected = true;
        stones = &s.createObject(names::kStoneList).addComponent<RecordingStoneTab>();
        s.createObject(names::kPlayer).addComponent<FakeHero>();
        s.createObject(names::kPet).addComponent<FakePets>();
        s.createObject(names::kBattleUI).addComponent<FakeHud>();
        s.createObject("PopupLayer");
        AddAds(s, gameLayoutTypes());
        AddStandIns(s);
        s.runSetUp();
        ads = &s.require<AdsController>(names::kAds);
        // The factory is replaced after set up but before any InitTovano call, which is early
        // enough for the native object to come from it.
        if (tovano)
            ads->SetTovanoFactory(std::move(tovano));
        panel = &s.require<VideoPanel>(names::kVideoPanel);
        balance->m_bShowOpening = false;
    }
    // The scene goes first, while the level is still Error, so messages below that level during
    // its teardown stay out of the test output.
    ~AdsRig() {
        scene.reset();
        platform::log::setMinLevel(platform::LogLevel::Info);
    }
    void frame(float dt = 1.0f / 60.0f) { scene->Frame(dt); }
    // Readies the three networks as a connection would, then runs a frame. A rig that skips this
    // has no network ready, which the not-ready case below relies on.
    void online() {
        ads->InitCorvaneAds();
        ads->InitBrimlet();
        ads->InitTovano();
        frame();
    }

    // Declared before scene, which is built from it, so it is constructed earlier and destroyed
    // later.
    engine::HeadlessServices services;
    std::unique_ptr<engine::Scene> scene;
    // Borrowed pointers to components of the scene; they must not be used once scene has been
    // reset.
    BalanceController* balance = nullptr;
    FakePopups* popups = nullptr;
    FakeConnection* connection = nullptr;
    RecordingStoneTab* stones = nullptr;
    AdsController* ads = nullptr;
    VideoPanel* panel = nullptr;
};

// Each channel is run to both endings. Finishing pays 5 stones and shows one reward popup, while
// closing early pays nothing and shows none. The cooldown and the report to the stone tab happen
// either way, so skipping a video does not make its channel available again at once.
TEST(AdsController, ChannelVideosPayWhenFinishedAndCoolDownEitherWay) {
    struct Case {
        int channel;
        bool finished;
        const char* network;
    };
    for (const Case& c : {Case{0, true, "corvaneads"}, Case{0, false, "corvaneads"}, Case{1, true, "brimlet"},
                          Case{1, false, "brimlet"}, Case{2, true, "tovano"}, Case{2, false, "tovano"}}) {
        SCOPED_TRACE(std::string(c.network) + (c.finished ? " finished" : " skipped"));
        // A fresh rig per case keeps timers, stones and recorded popups from one case out of the
        // next.
        AdsRig rig;
        rig.online();
        const int before = rig.balance->data.m_iStones;
        rig.ads->ShowRewardVideo(c.channel);
        rig.frame();
        ASSERT_TRUE(rig.panel->IsPlaying());
        EXPECT_EQ(rig.panel->m_strNetwork, c.network);
        // The two ways a video can end: FinishVideo reports it as watched, OnClickClose as
        // skipped.
        if (c.finished)
            rig.panel->FinishVideo();
        else
            rig.panel->OnClickClose();
        rig.frame();
        EXPECT_FALSE(rig.panel->IsPlaying());
        EXPECT_EQ(rig.balance->data.m_iStones, before + (c.finished ? 5 : 0));
        if (c.finished) {
            // An ASSERT, because the lines below index the first popup and would read past the end
            // of an empty list.
            ASSERT_EQ(rig.popups->shown.size(), 1u);
            EXPECT_EQ(rig.popups->shown[0].type, AD_REWARD);
            EXPECT_EQ(rig.popups->shown[0].param, 5);
            EXPECT_EQ(rig.popups->shown[0].message, c.network);
        } else {
            EXPECT_TRUE(rig.popups->shown.empty());
        }
        // Comparing the whole vector proves there was exactly one report, for this channel and no
        // other.
        EXPECT_EQ(rig.stones->shown, std::vector<int>{c.channel});
        // Just the channel played gets 300; the other two must stay at 0. For channel 1 the timers
        // read 0, 300, 0.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(rig.balance->m_fAdsTimer[static_cast<std::size_t>(i)], i == c.channel ? 300.0f : 0.0f)
                << "timer " << i;
    }
}

// The chest uses the first network directly through ShowCorvaneAds with its own reward, bypassing
// the channel bookkeeping: no timer starts and the stone tab hears nothing.
TEST(AdsController, GoldenChestPaysFifteenOnlyWhenFinishedAndCoolsNoChannel) {
    for (bool finished : {true, false}) {
        SCOPED_TRACE(finished ? "finished" : "skipped");
        AdsRig rig;
        rig.online();
        ASSERT_TRUE(rig.ads->IsCorvaneAdsReady());
        const int before = rig.balance->data.m_iStones;
        // The 15 here is the number of stones to pay, not the length of the video.
        rig.ads->ShowCorvaneAds(15);
        // Halfway through, no second chest can be offered: the network's one video is on.
        for (int i = 0; i < 7; ++i)
            rig.frame(1.0f);
        EXPECT_FALSE(rig.ads->IsCorvaneAdsReady());
        if (finished) {
            // Seven frames have run, so eight more make 15 s, the full countdown, and the panel
            // finishes the video by itself without a FinishVideo call.
            for (int i = 0; i < 8; ++i)
                rig.frame(1.0f);
        } else {
            rig.panel->OnClickClose();
        }
        EXPECT_FALSE(rig.panel->IsPlaying());
        EXPECT_EQ(rig.balance->data.m_iStones, before + (finished ? 15 : 0));
        EXPECT_EQ(rig.popups->shown.size(), finished ? 1u : 0u);
        if (finished) {
            EXPECT_EQ(rig.popups->shown[0].param, 15);
        }
        EXPECT_TRUE(rig.stones->shown.empty());
        EXPECT_EQ(rig.balance->m_fAdsTimer, (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
        // Once the video is over, finished or skipped, the network can offer another one.
        EXPECT_TRUE(rig.ads->IsCorvaneAdsReady());
    }
}

// Two different refusals are compared. The first rig readied its networks and then lost the
// connection; the second is connected but its networks were never initialized.
TEST(AdsController, OfflineOrNotReadyShowsNoVideoAndChangesNothing) {
    AdsRig offline;
    offline.online();
    offline.connection->connected = false;
    AdsRig notReady;
    for (AdsRig* rig : {&offline, &notReady}) {
        const int before = rig->balance->data.m_iStones;
        // Three channel requests and the chest below make four requests per rig, which is the
        // popup count expected of the offline one.
        for (int channel = 0; channel < 3; ++channel)
            rig->ads->ShowRewardVideo(channel);
        rig->ads->ShowCorvaneAds(15);
        rig->frame();
        EXPECT_FALSE(rig->panel->IsPlaying());
        EXPECT_EQ(rig->balance->data.m_iStones, before);
        EXPECT_TRUE(rig->stones->shown.empty());
        EXPECT_EQ(rig->balance->m_fAdsTimer, (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
    }
    // Offline, each of the four requests is told so.
    ASSERT_EQ(offline.popups->shown.size(), 4u);
    EXPECT_EQ(offline.popups->shown[0].type, GENERIC_NOTICE);
    // With a connection but no ready video the request is dropped silently, unlike the offline
    // case.
    EXPECT_TRUE(notReady.popups->shown.empty());
    EXPECT_FALSE(notReady.ads->IsCorvaneAdsReady());
}

// Going online can happen repeatedly in one run. The first network must be initialized a single
// time, whereas the second is configured again on each occasion.
TEST(AdsController, OnlineTwiceInitializesTheFirstNetworkOnceAndConfiguresTheSecondTwice) {
    AdsRig rig;
    rig.online();
    rig.online();
    EXPECT_EQ(rig.ads->corvane()->initializeCalls(), 1);
    EXPECT_EQ(rig.ads->corvane()->gameId(), "1234567");
    EXPECT_EQ(rig.ads->brimlet()->configureCalls(), 2);
    EXPECT_EQ(rig.ads->brimlet()->appVersion(), "1.1");
}

TEST(AdsController, MalformedIdsLeaveTheirNetworksOff) {
    // One digit short, one too many, a letter among the digits, and empty.
    for (const char* id : {"123456", "12345678", "12345a7", ""}) {
        SCOPED_TRACE(id);
        engine::HeadlessServices services;
        addShippedLayouts(services.assets);
        services.settings.set("ads.corvane.game_id", id);
        // Differs from the rig's valid id in having upper-case letters, which is enough to be
        // refused. The zone id is left unset on purpose to get the missing message.
        services.settings.set("ads.brimlet.app_id", "app0123456789ABCDEF01");
        RecordingSink sink;
        // The sink is process-wide and this one is local, so the previous sink is kept and put
        // back before this one goes out of scope.
        platform::LogSink* old = platform::log::setSink(&sink);
        // Assembled by hand because AdsRig would put valid ids in the settings.
        engine::Scene scene(services.services(), 1, "ads-ids");
        scene.createObject("PopupLayer");
        AddAds(scene, gameLayoutTypes());
        scene.createObject(names::kStoneList).addComponent<RecordingStoneTab>();
        addTestEconomy(scene, services);
        scene.createObject(names::kPlayer).addComponent<FakeHero>();
        scene.createObject(names::kPet).addComponent<FakePets>();
        scene.createObject(names::kBattleUI).addComponent<FakeHud>();
        AddStandIns(scene);
        scene.runSetUp();
        auto& ads = scene.require<AdsController>(names::kAds);
        ads.InitCorvaneAds();
        ads.InitBrimlet();
        platform::log::setSink(old);
        EXPECT_FALSE(ads.IsCorvaneAdsReady());
        EXPECT_EQ(ads.brimlet()->configureCalls(), 0);
        // Each bad setting must be named in the log; a bad app id does not hide the message about
        // the missing zone id.
        EXPECT_NE(sink.all().find("ads.corvane.game_id must be 7 decimal digits"), std::string::npos);
        EXPECT_NE(sink.all().find("ads.brimlet.app_id must be"), std::string::npos);
        EXPECT_NE(sink.all().find("ads.brimlet.zone_id is missing"), std::string::npos);
    }
}

// A factory that returns null stands for a device without the native class. Neither call may
// crash, start the panel or report a channel.
TEST(AdsController, WithoutTheNativeClassEveryThirdNetworkCallFailsAndLogsIt) {
    RecordingSink sink;
    platform::LogSink* old = platform::log::setSink(&sink);
    {
        AdsRig rig([](VideoScreen&) { return std::unique_ptr<TovanoNative>(); });
        // AdsRig has just raised the level to Error, which would keep the Initializing and Play
        // lines from the sink.
        platform::log::setMinLevel(platform::LogLevel::Info);
        rig.ads->InitTovano();
        rig.ads->ShowTovano(5);
        rig.frame();
        EXPECT_FALSE(rig.panel->IsPlaying());
        EXPECT_TRUE(rig.stones->shown.empty());
    }
    platform::log::setSink(old);
    const std::string failure = "안드로이드 com.Vextaro.Hoardspire.Tovano 클래스 로딩 실패";
    std::vector<std::string> lines;
    // The failure text contains the class name, so this filter keeps it along with the plain
    // lines. The comparison below then fixes the order: each call logs itself first and its
    // failure second.
    for (const std::string& l : sink.lines)
        if (l.find("Tovano") != std::string::npos)
            lines.push_back(l);
    EXPECT_EQ(lines, (std::vector<std::string>{"Tovano Initializing", failure, "Tovano Play", failure}));
}

// The error text is compared exactly: "version" disables the network, while "Version" with a
// capital, an ordinary no-fill and an empty text leave it on.
TEST(AdsController, OnlyAVersionErrorTurnsTheThirdNetworkOff) {
    struct Case {
        const char* error;
        bool enabled;
    };
    for (const Case& c :
         {Case{"version", false}, Case{"Version", true}, Case{"no fill", true}, Case{"", true}}) {
        // A new rig for each error, since a network switched off by one would stay off for the
        // next.
        AdsRig rig;
        rig.ads->ReceiveTovanoEvent("onTovanoError", c.error);
        EXPECT_EQ(rig.ads->IsTovanoEnabled(), c.enabled) << c.error;
    }
    AdsRig rig;
    // An unrecognised event name is reported back as false.
    EXPECT_FALSE(rig.ads->ReceiveTovanoEvent("onTovanoUnknown", "true"));
}

// Follows the 15 s countdown through its rounding: after 0.5 s there are 14.5 s left, shown as 15;
// after 13.5 s there are 1.5 s left, shown as 2. The result arrives when the time reaches zero, at
// exactly 15 s.
TEST(VideoPanel, TheCountdownEndsTheVideoAsFinishedAndShowsTheSecondsLeft) {
    AdsRig rig;
    std::vector<bool> results;
    ASSERT_TRUE(rig.panel->Play("brimlet", [&](bool finished) { results.push_back(finished); }));
    // A second Play during a video is refused and its callback dropped; had it been kept, a false
    // would turn up in results.
    EXPECT_FALSE(rig.panel->Play("tovano", [&](bool) { results.push_back(false); }));
    EXPECT_TRUE(rig.scene->findObject("VideoWindow")->activeSelf());
    rig.frame(0.5f);
    EXPECT_EQ(rig.panel->m_lblCountdown->text, "15");
    for (int i = 0; i < 13; ++i)
        rig.frame(1.0f);
    EXPECT_EQ(rig.panel->m_lblCountdown->text, "2");
    EXPECT_TRUE(results.empty());
    rig.frame(1.0f);
    rig.frame(0.5f);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(rig.scene->findObject("VideoWindow")->activeSelf());
    // Closing a panel that shows nothing does nothing.
    rig.panel->OnClickClose();
    // Still one result, so the close after the end did not call the callback a second time.
    EXPECT_EQ(results.size(), 1u);
    // After idle frames the next video counts down from its start again.
    rig.frame(1.0f);
    rig.frame(1.0f);
    ASSERT_TRUE(rig.panel->Play("corvaneads", [&](bool finished) { results.push_back(finished); }));
    // One second of the new video leaves 14. Had the idle frames above been counted, the label
    // would show less.
    rig.frame(1.0f);
    EXPECT_EQ(rig.panel->m_lblCountdown->text, "14");
    EXPECT_EQ(rig.panel->TimeLeft(), 14.0f);
}

} // namespace
} // namespace hs::test
