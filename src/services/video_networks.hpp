#pragma once
// The three rewarded-video networks as the game calls them, in their desktop form: each
// plays its videos on the game's own video screen, and reports the view as its library
// does (a result callback, two events, or named events for the receiver object).

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace hs {

// Where a desktop network shows a video: one at a time, played to its end or closed early.
class VideoScreen {
public:
    virtual ~VideoScreen() = default;
    // Starts a video for `network` (its name, shown with the video). done(true) once it ran
    // to the end, done(false) when the player closed it first; always from a later frame.
    // False, and done never called, when a video is already showing.
    virtual bool Play(std::string_view network, std::function<void(bool bFinished)> done) = 0;
    virtual bool IsPlaying() const = 0;
};

// The first network: initialized once with the game id; a video is ready as soon as it is
// initialized and the screen is free.
class CorvaneAdsNetwork {
public:
    enum class ShowResult { Failed, Skipped, Finished };

    explicit CorvaneAdsNetwork(VideoScreen& screen) : m_screen(screen) {}

    bool isInitialized() const { return m_bInitialized; }
    void Initialize(std::string gameId, bool bTestMode);
    bool IsReady() const;
    // The default placement; resultCallback gets Failed at once when no video can start.
    void Show(std::function<void(ShowResult)> resultCallback);

    const std::string& gameId() const { return m_gameId; }
    int initializeCalls() const { return m_iInitializeCalls; }

private:
    VideoScreen& m_screen;
    bool m_bInitialized = false;
    std::string m_gameId;
    int m_iInitializeCalls = 0;
};

// The second network: configured with the app's version, its id and zones (again on every
// call); a zone has a video while the screen is free. Its two events are set by the game.
class BrimletNetwork {
public:
    explicit BrimletNetwork(VideoScreen& screen) : m_screen(screen) {}

    void Configure(std::string appVersion, std::string appId, std::vector<std::string> zones);
    bool IsVideoAvailable(std::string_view zone) const;
    // Plays the zone's video: onVideoStarted now, onVideoFinished(shown) at the end.
    void ShowZone(std::string_view zone);

    std::function<void()> onVideoStarted;
    std::function<void(bool bAdShown)> onVideoFinished;

    int configureCalls() const { return m_iConfigureCalls; }
    const std::string& appVersion() const { return m_appVersion; }

private:
    VideoScreen& m_screen;
    std::string m_appVersion;
    std::string m_appId;
    std::vector<std::string> m_zones;
    int m_iConfigureCalls = 0;
};

// One event of the third network for its receiver object: the operation's name
// ("onTovanoFinishedEvent") and its text argument.
struct TovanoEvent {
    std::string receiver;
    std::string name;
    std::string argument;
};

// The third network's native class: two static calls by name, its events sent later to the
// object named at Init.
class TovanoNative {
public:
    virtual ~TovanoNative() = default;
    // "Init": later events go to the scene object of this name.
    virtual void Init(std::string_view receiver) = 0;
    // "Play": plays a video when one is available.
    virtual void Play() = 0;
    // Hands over, oldest first, the events that are due.
    virtual void Poll(const std::function<void(const TovanoEvent&)>& deliver) = 0;
    // Whether a Poll now could hand anything over. A class that cannot tell keeps this
    // answer, and its poller asks every frame.
    virtual bool MayHaveEvents() const { return true; }
    // Called each time an event is queued, so that a poller may rest while none waits.
    void SetOnEventQueued(std::function<void()> onQueued) { m_onQueued = std::move(onQueued); }

protected:
    void eventQueued() const {
        if (m_onQueued)
            m_onQueued();
    }

private:
    std::function<void()> m_onQueued;
};

// The desktop native class: ready after Init (nothing plays before it), a video on the
// game's screen on Play.
class DesktopTovano : public TovanoNative {
public:
    explicit DesktopTovano(VideoScreen& screen) : m_screen(screen) {}
    void Init(std::string_view receiver) override;
    void Play() override;
    void Poll(const std::function<void(const TovanoEvent&)>& deliver) override;
    bool MayHaveEvents() const override { return !m_events.empty(); }

private:
    void send(std::string name, std::string argument);

    VideoScreen& m_screen;
    std::string m_receiver;
    std::deque<TovanoEvent> m_events;
};

// The network names the video screen shows and the reward popup reports.
inline constexpr const char* kCorvaneNetwork = "corvaneads";
inline constexpr const char* kBrimletNetwork = "brimlet";
inline constexpr const char* kTovanoNetwork = "tovano";

} // namespace hs
