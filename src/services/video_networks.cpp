/*
 * Plays the videos of three networks on a VideoScreen, each reporting the outcome in its own form.
 * Two pass it on through callbacks, straight from the screen's done call; the third queues named
 * events that go out only when Poll is called. While the screen is playing, none of them starts
 * another video.
 */
#include "services/video_networks.hpp"

#include <algorithm>
#include <utility>

namespace hs {

// ---- CorvaneAdsNetwork ----

void CorvaneAdsNetwork::Initialize(std::string gameId, bool bTestMode) {
    (void)bTestMode; // the desktop network has no test videos
    ++m_iInitializeCalls;
    m_gameId = std::move(gameId);
    m_bInitialized = true;
}

bool CorvaneAdsNetwork::IsReady() const {
    return m_bInitialized && !m_screen.IsPlaying();
}

void CorvaneAdsNetwork::Show(std::function<void(ShowResult)> resultCallback) {
    // Copies the callback instead of moving it, since the Failed path below still needs
    // resultCallback.
    auto done = [cb = resultCallback](bool bFinished) {
        if (cb)
            cb(bFinished ? ShowResult::Finished : ShowResult::Skipped);
    };
    if (!IsReady() || !m_screen.Play(kCorvaneNetwork, std::move(done))) {
        if (resultCallback)
            resultCallback(ShowResult::Failed);
    }
}

// ---- BrimletNetwork ----

void BrimletNetwork::Configure(std::string appVersion, std::string appId, std::vector<std::string> zones) {
    ++m_iConfigureCalls;
    m_appVersion = std::move(appVersion);
    m_appId = std::move(appId);
    m_zones = std::move(zones);
}

// A zone that Configure did not list has no video, even with the screen free; before Configure the
// list is empty, so every zone is refused.
bool BrimletNetwork::IsVideoAvailable(std::string_view zone) const {
    return !m_screen.IsPlaying() && std::find(m_zones.begin(), m_zones.end(), zone) != m_zones.end();
}

void BrimletNetwork::ShowZone(std::string_view zone) {
    if (!IsVideoAvailable(zone))
        return;
    // The callback captures this, so the network has to outlive the video.
    const bool started = m_screen.Play(kBrimletNetwork, [this](bool bFinished) {
        if (onVideoFinished)
            onVideoFinished(bFinished);
    });
    if (started && onVideoStarted)
        onVideoStarted();
}

// ---- DesktopTovano ----

void DesktopTovano::Init(std::string_view receiver) {
    m_receiver = receiver;
    send("onTovanoPlayableEvent", "true");
}

void DesktopTovano::Play() {
    // Before Init there is nobody to tell: no video.
    if (m_receiver.empty())
        return;
    if (m_screen.IsPlaying()) {
        send("onTovanoPlayableEvent", "false");
        return;
    }
    const bool started = m_screen.Play(kTovanoNetwork, [this](bool bFinished) {
        // The native side reports a closed video as not finished, then that it ended.
        send("onTovanoEndEvent", "false");
        send("onTovanoFinishedEvent", bFinished ? "true" : "false");
    });
    if (started)
        send("onTovanoStartEvent", "");
}

void DesktopTovano::Poll(const std::function<void(const TovanoEvent&)>& deliver) {
    // Every frame asks; an empty deque would still allocate.
    if (m_events.empty())
        return;
    // With the queue swapped out first, events queued by deliver wait for the next Poll and do not
    // disturb this loop.
    std::deque<TovanoEvent> due;
    due.swap(m_events);
    for (const TovanoEvent& e : due)
        deliver(e);
}

void DesktopTovano::send(std::string name, std::string argument) {
    // The receiver is stored with the event, so a later Init does not redirect what already waits.
    // Queuing comes before the notice, so MayHaveEvents is already true inside it.
    m_events.push_back({m_receiver, std::move(name), std::move(argument)});
    eventQueued();
}

} // namespace hs
