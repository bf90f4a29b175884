#pragma once
// AdsController ("AdsController"): the rewarded videos of the three ad networks. It readies
// the networks when the device goes online, starts a video for a stone channel or the golden
// chest, pays the stones of a finished view and cools the channel down after any view.

#include "engine/component.hpp"
#include "faces/ads_controller_face.hpp"
#include "services/video_networks.hpp"

#include <functional>
#include <memory>
#include <string>

namespace hs {

namespace engine {
class ConsoleRegistry;
class LayoutInstance;
class LayoutRegistry;
class Scene;
} // namespace engine

class BalanceController;
class ConnectionFace;
class PopupControllerFace;
class TabStoneScrollViewFace;

class AdsController : public engine::Component, public AdsControllerFace {
public:
    static constexpr const char* AndroidJavaTovanoClass = "com.Vextaro.Hoardspire.Tovano";
    // A stone channel's reward; the golden chest pays more, and only channel views cool down
    // on the first network.
    static constexpr int CHANNEL_STONES = 5;
    static constexpr float ADS_COOL_TIME = 300.0f;
    // The second network's app version.
    static constexpr const char* BRIMLET_APP_VERSION = "1.1";

    // Makes the third network's native class on the video screen; nullptr when the platform
    // has none.
    using TovanoFactory = std::function<std::unique_ptr<TovanoNative>(VideoScreen&)>;

    // On the desktop's own native class.
    AdsController();
    explicit AdsController(TovanoFactory factory);
    // Another platform's native class (tests); takes effect if the class is not made yet.
    void SetTovanoFactory(TovanoFactory factory) { m_TovanoFactory = std::move(factory); }
    ~AdsController() override;

    // Picks the network ids of the platform from the settings and makes the networks.
    void OnCreate() override;
    void OnStart() override;
    // Hands the third network's events to their receivers.
    void OnUpdate(float dt) override;

    void InitCorvaneAds() override;
    void InitBrimlet() override;
    void InitTovano() override;
    bool IsCorvaneAdsReady() override;
    void ShowRewardVideo(int iChannel) override;
    void ShowCorvaneAds(int iStones) override;
    void ShowBrimlet(int iStones);
    void ShowTovano(int iStones);
    bool IsTovanoEnabled() const override { return m_bTovanoEnabled; }

    void OnShowResult(CorvaneAdsNetwork::ShowResult ret);
    void OnBrimletVideoStarted();
    void OnBrimletVideoFinished(bool ad_shown);
    void onTovanoPlayableEvent(const std::string& strAdAvailable);
    void onTovanoStartEvent();
    void onTovanoEndEvent(const std::string& strCallToActionClicked);
    void onTovanoFinishedEvent(const std::string& strFinished);
    void onTovanoLogEvent(const std::string& log);
    void onTovanoError(const std::string& log);
    // One event of the third network by its operation's name; false for a name it lacks.
    bool ReceiveTovanoEvent(const std::string& name, const std::string& argument);

    // The console's ends of the video being shown.
    void FinishVideo();
    void SkipVideo();

    void RegisterConsole(engine::ConsoleRegistry& console);

    TabStoneScrollViewFace* m_SrollView = nullptr;
    BalanceController* m_BalanceController = nullptr;
    PopupControllerFace* m_PopupController = nullptr;
    ConnectionFace* m_Connection = nullptr;
    int m_iRewardStones = 1;
    std::string m_CorvaneAdsAppId;
    std::string m_BrimletAppId;
    std::string m_BrimletZoneString;
    bool m_bTovanoEnabled = true;

    // The networks, for tests.
    CorvaneAdsNetwork* corvane() { return m_Corvane.get(); }
    BrimletNetwork* brimlet() { return m_Brimlet.get(); }

private:
    bool offline();
    void reward(const char* network);
    void coolDown(int iChannel);
    // The native class, made on first use; nullptr (logged) when it cannot be.
    TovanoNative* tovano();
    void pickIds();
    void deliverTovanoEvent(const TovanoEvent& e);

    TovanoFactory m_TovanoFactory;
    VideoScreen* m_VideoScreen = nullptr;
    std::unique_ptr<CorvaneAdsNetwork> m_Corvane;
    std::unique_ptr<BrimletNetwork> m_Brimlet;
    std::unique_ptr<TovanoNative> Tovanojava;
    // Made once: the controller polls the native class whenever it has events.
    std::function<void(const TovanoEvent&)> m_DeliverTovanoEvent;
};

// Builds the video panel and the ads controller from layouts/video.xml.
inline constexpr const char* kVideoLayout = "layouts/video.xml";
engine::LayoutInstance AddAds(engine::Scene& scene, const engine::LayoutRegistry& types);
// Builds "GoogleIGAWorks".
void AddAnalytics(engine::Scene& scene);
// The layout types of the video panel and the ads controller.
void RegisterAdsLayoutTypes(engine::LayoutRegistry& r);

} // namespace hs
