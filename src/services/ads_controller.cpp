/*
 * Runs rewarded videos on three ad networks behind one controller. Creation picks the ids and
 * makes two networks, while the third's native class waits for its first use in tovano(). A start
 * checks the connection and stores the amount in m_iRewardStones, which the result handlers read
 * later to pay and to cool the channel down. The first two networks answer through callbacks; the
 * third queues named events, which OnUpdate() polls and hands to the object they are addressed to.
 * OnStart() must have found the other controllers before a video is started.
 */
#include "services/ads_controller.hpp"

#include "data/screen_text.hpp"
#include "economy/balance_controller.hpp"
#include "engine/console_registry.hpp"
#include "engine/layout.hpp"
#include "engine/scene.hpp"
#include "engine/services.hpp"
#include "faces/faces.hpp"
#include "platform/log.hpp"
#include "services/google_igaworks.hpp"
#include "services/video_panel.hpp"

#include <cctype>
#include <utility>

namespace hs {

namespace {
// The notice that the device has no network.
constexpr int kTextNoNetwork = 79;
// The channel numbers double as indexes into the balance controller's m_fAdsTimer, so they cannot
// be renumbered on their own.
constexpr int kCorvaneChannel = 0;
constexpr int kBrimletChannel = 1;
constexpr int kTovanoChannel = 2;

// An empty view passes; idSetting() has compared the length before it calls this.
bool digits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool lowerHex(std::string_view s) {
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// An id of the form prefix + count characters that pass check, or empty after logging what
// is wrong with the setting.
std::string idSetting(const platform::Settings* settings, const std::string& key, std::string_view prefix,
                      std::size_t count, bool (*check)(std::string_view), std::string_view form) {
    const std::string source = settings ? settings->sourceName() : std::string("settings");
    const std::optional<std::string> value = settings ? settings->get(key) : std::nullopt;
    if (!value) {
        platform::log::error(source + ": " + key + " is missing; that video network stays off");
        return {};
    }
    const std::string_view v = *value;
    // The length test comes first, so substr(prefix.size()) stays in range and check sees exactly
    // count characters. Prefix "app" with count 18 accepts 21 characters in all.
    if (v.size() != prefix.size() + count || v.substr(0, prefix.size()) != prefix ||
        !check(v.substr(prefix.size()))) {
        platform::log::error(source + ": " + key + " must be " + std::string(form) + ", not \"" +
                             platform::printable(v) + "\"; that video network stays off");
        return {};
    }
    return *value;
}
} // namespace

// Only stores the factory; no native class is made until tovano() first needs one.
AdsController::AdsController()
    : AdsController([](VideoScreen& screen) { return std::make_unique<DesktopTovano>(screen); }) {}

AdsController::AdsController(TovanoFactory factory)
    : m_TovanoFactory(std::move(factory)),
      m_DeliverTovanoEvent([this](const TovanoEvent& e) { deliverTovanoEvent(e); }) {}

AdsController::~AdsController() = default;

// The video screen comes first because both networks are built on a reference to it. The ids are
// only stored here; the Init calls use them later.
void AdsController::OnCreate() {
    m_VideoScreen = &scene().require<VideoScreen>(names::kVideoPanel);
    pickIds();
    m_Corvane = std::make_unique<CorvaneAdsNetwork>(*m_VideoScreen);
    m_Brimlet = std::make_unique<BrimletNetwork>(*m_VideoScreen);
    m_Brimlet->onVideoStarted = [this] { OnBrimletVideoStarted(); };
    m_Brimlet->onVideoFinished = [this](bool ad_shown) { OnBrimletVideoFinished(ad_shown); };
    m_bTovanoEnabled = true;
    RegisterConsole(scene().console());
}

// The suffix selects a separate set of settings: an iPhone reads "ads.corvane.game_id.ios", while
// other platforms, or a scene without a device, read "ads.corvane.game_id". A rejected id stays
// empty, which the Init calls take as switched off.
void AdsController::pickIds() {
    const engine::Services& s = scene().services();
    const bool ios = s.device && s.device->platform() == engine::RuntimePlatform::IPhone;
    const std::string suffix = ios ? ".ios" : "";
    m_CorvaneAdsAppId =
        idSetting(s.settings, "ads.corvane.game_id" + suffix, "", 7, digits, "7 decimal digits");
    m_BrimletAppId = idSetting(s.settings, "ads.brimlet.app_id" + suffix, "app", 18, lowerHex,
                               "\"app\" and 18 lower-case hexadecimal digits");
    m_BrimletZoneString = idSetting(s.settings, "ads.brimlet.zone_id" + suffix, "vz", 18, lowerHex,
                                    "\"vz\" and 18 lower-case hexadecimal digits");
}

// offline(), reward() and coolDown() use these pointers without a null check, so this has to run
// before a video is started.
void AdsController::OnStart() {
    engine::Scene& s = scene();
    m_BalanceController = &s.require<BalanceController>(names::kBalance);
    m_PopupController = &s.require<PopupControllerFace>(names::kPopup);
    m_Connection = &s.require<ConnectionFace>(names::kConnection);
    m_SrollView = &s.require<TabStoneScrollViewFace>(names::kStoneList);
}

void AdsController::OnUpdate(float) {
    // Without the native class, or with its queue empty, there is nothing to hand on until
    // tovano() makes the class or the class queues an event; both wake the controller.
    if (Tovanojava)
        Tovanojava->Poll(m_DeliverTovanoEvent);
    // Asked after the poll, so events the class still reports keep the updates running. Sleeping
    // relies on the wake-up calls set in tovano().
    if (!Tovanojava || !Tovanojava->MayHaveEvents())
        setNeedsUpdate(false);
}

// The receiver may be another object's controller, which is looked up by name. An event with no
// receiver or an unknown operation is logged and dropped.
void AdsController::deliverTovanoEvent(const TovanoEvent& e) {
    // Events are addressed by object name, as the native side knows its receiver.
    AdsController* to = e.receiver == object().name() ? this : scene().Find<AdsController>(e.receiver);
    if (!to)
        platform::log::warning("AdsController: no object \"" + platform::printable(e.receiver) +
                               "\" for the event " + platform::printable(e.name));
    else if (!to->ReceiveTovanoEvent(e.name, e.argument))
        platform::log::warning("AdsController: no operation " + platform::printable(e.name));
}

// ---- readying the networks ----

void AdsController::InitCorvaneAds() {
    // A repeated call must not initialize the network a second time.
    if (m_Corvane->isInitialized())
        return;
    if (m_CorvaneAdsAppId.empty())
        return;
    m_Corvane->Initialize(m_CorvaneAdsAppId, false);
}

void AdsController::InitBrimlet() {
    // Both settings are needed; if either was rejected, the network is left unconfigured.
    if (m_BrimletAppId.empty() || m_BrimletZoneString.empty())
        return;
    m_Brimlet->Configure(BRIMLET_APP_VERSION, m_BrimletAppId, {m_BrimletZoneString});
}

// The object's name goes along because events come back addressed by it, and deliverTovanoEvent()
// compares against it.
void AdsController::InitTovano() {
    platform::log::info("Tovano Initializing");
    if (TovanoNative* native = tovano())
        native->Init(object().name());
}

// Makes the class on demand. When the factory gives nothing, the pointer stays null, so the next
// call tries again and logs again; callers must test the result.
TovanoNative* AdsController::tovano() {
    if (!Tovanojava && m_TovanoFactory) {
        Tovanojava = m_TovanoFactory(*m_VideoScreen);
        if (Tovanojava) {
            // The callback wakes the controller for later events. The direct wake below is needed
            // as well, since OnUpdate() may have put it to sleep while there was no class, and
            // events could be queued before the callback was set.
            Tovanojava->SetOnEventQueued([this] { setNeedsUpdate(true); });
            setNeedsUpdate(true);
        }
    }
    if (!Tovanojava)
        platform::log::error(std::string("안드로이드 ") + AndroidJavaTovanoClass + " 클래스 로딩 실패");
    return Tovanojava.get();
}

// Before OnCreate() there is no network yet, and the answer is false.
bool AdsController::IsCorvaneAdsReady() {
    return m_Corvane && m_Corvane->IsReady();
}

// ---- starting a video ----

bool AdsController::offline() {
    if (m_Connection->IsConnected())
        return false;
    m_PopupController->ShowPopup(GENERIC_NOTICE, 0, ScreenText(kTextNoNetwork, names::kAds));
    return true;
}

// Channel views always pay CHANNEL_STONES, the amount by which OnShowResult() recognizes them. An
// unknown channel number does nothing.
void AdsController::ShowRewardVideo(int iChannel) {
    if (iChannel == kCorvaneChannel)
        ShowCorvaneAds(CHANNEL_STONES);
    else if (iChannel == kBrimletChannel)
        ShowBrimlet(CHANNEL_STONES);
    else if (iChannel == kTovanoChannel)
        ShowTovano(CHANNEL_STONES);
}

void AdsController::ShowCorvaneAds(int iStones) {
    if (offline())
        return;
    // Stored before showing, because the result arrives later and carries no amount. If the
    // network is not ready, nothing is shown, paid or cooled down.
    m_iRewardStones = iStones;
    if (m_Corvane->IsReady())
        m_Corvane->Show([this](CorvaneAdsNetwork::ShowResult ret) { OnShowResult(ret); });
}

void AdsController::ShowBrimlet(int iStones) {
    if (offline())
        return;
    m_iRewardStones = iStones;
    if (m_Brimlet->IsVideoAvailable(m_BrimletZoneString)) {
        platform::log::info(object().name() + " triggered playing a video ad.");
        // The result comes back through the onVideoFinished callback set in OnCreate().
        m_Brimlet->ShowZone(m_BrimletZoneString);
    } else {
        platform::log::info(object().name() +
                            " tried to trigger playing an ad, but the video is not available yet.");
    }
}

void AdsController::ShowTovano(int iStones) {
    if (offline())
        return;
    m_iRewardStones = iStones;
    platform::log::info("Tovano Play");
    // The outcome is not known here: it arrives as an onTovanoFinishedEvent through the queue.
    if (TovanoNative* native = tovano())
        native->Play();
}

// ---- results ----

void AdsController::reward(const char* network) {
    // Pays whatever the last start stored: after a channel view, 5 stones are added and the popup
    // shows 5 with the network's name.
    m_BalanceController->AddRewardStone(m_iRewardStones);
    m_PopupController->ShowPopup(AD_REWARD, m_iRewardStones, network);
}

// The index is not checked, so pass one of the three channel numbers. For channel 1 the list is
// told and m_fAdsTimer[1] becomes 300.
void AdsController::coolDown(int iChannel) {
    m_SrollView->SetAdsShown(iChannel);
    m_BalanceController->m_fAdsTimer[static_cast<std::size_t>(iChannel)] = ADS_COOL_TIME;
}

// An unfinished view pays nothing, yet a channel view still cools down. The two kinds are told
// apart by amount alone, so the chest's reward must differ from 5: a start with 20 stones pays 20
// and leaves the timer as it was.
void AdsController::OnShowResult(CorvaneAdsNetwork::ShowResult ret) {
    if (ret == CorvaneAdsNetwork::ShowResult::Finished)
        reward(kCorvaneNetwork);
    // The golden chest has no channel to cool down.
    if (m_iRewardStones == CHANNEL_STONES)
        coolDown(kCorvaneChannel);
}

void AdsController::OnBrimletVideoStarted() {
    platform::log::info("Brimlet playing");
}

void AdsController::OnBrimletVideoFinished(bool ad_shown) {
    if (ad_shown) {
        reward(kBrimletNetwork);
        platform::log::info("Brimlet Finished");
    }
    // Outside the if: the channel cools down even when no ad was shown, and whatever the amount
    // was.
    coolDown(kBrimletChannel);
    platform::log::info("Brimlet End");
}

void AdsController::onTovanoPlayableEvent(const std::string& strAdAvailable) {
    platform::log::info(strAdAvailable == "true" ? "Tovano Ad Available" : "Tovano Ad not Available");
}

void AdsController::onTovanoStartEvent() {
    platform::log::info("Tovano Start");
}

void AdsController::onTovanoEndEvent(const std::string& strCallToActionClicked) {
    platform::log::info("Tovano End: " + strCallToActionClicked);
}

void AdsController::onTovanoFinishedEvent(const std::string& strFinished) {
    // Only the exact text "true" pays; "false" or "True" just cools the channel down.
    if (strFinished == "true") {
        reward(kTovanoNetwork);
        platform::log::info("Tovano Watch Finished");
    }
    coolDown(kTovanoChannel);
    platform::log::info("Tovano Watch End");
}

void AdsController::onTovanoLogEvent(const std::string& log) {
    platform::log::info("Tovano Log: " + log);
}

void AdsController::onTovanoError(const std::string& log) {
    platform::log::info("Tovano Error: " + log);
    // An outdated native library: the channel stays off for the rest of the game.
    if (log == "version")
        m_bTovanoEnabled = false;
}

// Names must match exactly, including case. The start event ignores its argument, and false makes
// deliverTovanoEvent() log the unknown name.
bool AdsController::ReceiveTovanoEvent(const std::string& name, const std::string& argument) {
    if (name == "onTovanoPlayableEvent")
        onTovanoPlayableEvent(argument);
    else if (name == "onTovanoStartEvent")
        onTovanoStartEvent();
    else if (name == "onTovanoEndEvent")
        onTovanoEndEvent(argument);
    else if (name == "onTovanoFinishedEvent")
        onTovanoFinishedEvent(argument);
    else if (name == "onTovanoLogEvent")
        onTovanoLogEvent(argument);
    else if (name == "onTovanoError")
        onTovanoError(argument);
    else
        return false;
    return true;
}

// Does nothing in a scene without the panel.
void AdsController::FinishVideo() {
    if (auto* panel = scene().Find<VideoPanel>(names::kVideoPanel))
        panel->FinishVideo();
}

void AdsController::SkipVideo() {
    if (auto* panel = scene().Find<VideoPanel>(names::kVideoPanel))
        panel->SkipVideo();
}

// Fields are registered by address and the lambdas capture this, so the entries are valid only
// while this controller lives.
void AdsController::RegisterConsole(engine::ConsoleRegistry& console) {
    auto c = console.scope(object().name());
    c.readOnly("m_iRewardStones", &m_iRewardStones);
    c.readOnly("m_bTovanoEnabled", &m_bTovanoEnabled);
    c.readOnly("m_CorvaneAdsAppId", &m_CorvaneAdsAppId);
    c.getter("IsCorvaneAdsReady", [this] { return IsCorvaneAdsReady(); });
    c.operation("InitCorvaneAds", [this] { InitCorvaneAds(); });
    c.operation("InitBrimlet", [this] { InitBrimlet(); });
    c.operation("InitTovano", [this] { InitTovano(); });
    c.operation("ShowRewardVideo", [this](int iChannel) { ShowRewardVideo(iChannel); });
    c.operation("ShowCorvaneAds", [this](int iStones) { ShowCorvaneAds(iStones); });
    c.operation("ShowBrimlet", [this](int iStones) { ShowBrimlet(iStones); });
    c.operation("ShowTovano", [this](int iStones) { ShowTovano(iStones); });
    c.operation("FinishVideo", [this] { FinishVideo(); });
    c.operation("SkipVideo", [this] { SkipVideo(); });
    // Lets the console play the native side: the argument "version" turns m_bTovanoEnabled off.
    c.operation("onTovanoError", [this](const std::string& log) { onTovanoError(log); });
}

// ---- building ----

engine::LayoutInstance AddAds(engine::Scene& scene, const engine::LayoutRegistry& types) {
    return engine::loadLayout(scene, kVideoLayout, types);
}

void AddAnalytics(engine::Scene& scene) {
    scene.createObject(names::kAnalytics).addComponent<GoogleIGAWorks>();
}

} // namespace hs
