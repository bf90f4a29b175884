/*
 * Shows one timed video at a time and tells its starter how it ended. Play stores the callback,
 * resets the clock and wakes the component; OnUpdate then advances the clock and redraws until
 * kVideoSeconds is reached. Running out, closing and the console operations all finish in end,
 * which hides the window and calls the callback.
 */
#include "services/video_panel.hpp"

#include "engine/console_registry.hpp"
#include "engine/scene.hpp"
#include "engine/widgets.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace hs {

void VideoPanel::OnCreate() {
    // Checked once here because the later methods use these pointers without testing them.
    if (!m_Window || !m_lblCountdown || !m_sprProgress || !m_btnClose)
        throw engine::SceneError("scene '" + scene().name() + "': the video panel \"" + object().name() +
                                 "\" lacks its window, countdown, progress bar or close button");
    for (std::size_t i = 0; i < m_Frames.size(); ++i)
        if (!m_Frames[i])
            throw engine::SceneError("scene '" + scene().name() + "': the video panel \"" + object().name() +
                                     "\" lacks picture " + std::to_string(i));
    m_Window->setActive(false);
    RegisterConsole(scene().console());
}

void VideoPanel::RegisterConsole(engine::ConsoleRegistry& console) {
    auto c = console.scope(object().name());
    c.readOnly("m_bPlaying", &m_bPlaying);
    c.readOnly("m_strNetwork", &m_strNetwork);
    c.getter("TimeLeft", [this] { return TimeLeft(); });
    c.getter("m_lblCountdown", [this] { return m_lblCountdown->text; });
    c.operation("OnClickClose", [this] { OnClickClose(); });
    c.operation("FinishVideo", [this] { FinishVideo(); });
    c.operation("SkipVideo", [this] { SkipVideo(); });
}

bool VideoPanel::Play(std::string_view network, std::function<void(bool bFinished)> done) {
    if (m_bPlaying)
        return false;
    m_bPlaying = true;
    setNeedsUpdate(true);
    m_fTime = 0.0f;
    m_strNetwork = network;
    m_done = std::move(done);
    // No real second or picture index is negative, so -1 makes show refresh both, even if the last
    // video stopped on the same values.
    m_iShownSeconds = -1;
    m_iShownFrame = -1;
    m_Window->setActive(true);
    show();
    return true;
}

float VideoPanel::TimeLeft() const {
    return m_bPlaying ? std::max(0.0f, kVideoSeconds - m_fTime) : 0.0f;
}

void VideoPanel::OnUpdate(float dt) {
    if (!m_bPlaying) {
        // Nothing runs between videos: Play wakes the panel.
        setNeedsUpdate(false);
        return;
    }
    m_fTime += dt;
    if (m_fTime >= kVideoSeconds) {
        end(true);
        return;
    }
    show();
}

void VideoPanel::show() {
    // Rounds up, so the label reads 1 through the last second; 0.2 seconds in, the 14.8 left still
    // shows as 15.
    const int seconds = static_cast<int>(std::ceil(TimeLeft()));
    if (seconds != m_iShownSeconds) {
        m_lblCountdown->text = std::to_string(seconds);
        m_iShownSeconds = seconds;
    }
    m_sprProgress->fillAmount = std::min(1.0f, m_fTime / kVideoSeconds);
    // The pictures repeat every 6 seconds: at 7.0, 7.0 / 1.5 truncates to 4, and 4 % 4 gives
    // picture 0 again.
    const int frame = static_cast<int>(m_fTime / kFrameSeconds) % FRAMES;
    if (frame != m_iShownFrame) {
        for (int i = 0; i < FRAMES; ++i)
            m_Frames[static_cast<std::size_t>(i)]->setActive(i == frame);
        m_iShownFrame = frame;
    }
}

void VideoPanel::OnClickClose() {
    if (m_bPlaying)
        end(false);
}

void VideoPanel::FinishVideo() {
    if (m_bPlaying)
        end(true);
}

void VideoPanel::end(bool bFinished) {
    // Cleared before the callback runs, since Play refuses to start while this is set.
    m_bPlaying = false;
    m_Window->setActive(false);
    // The network may start the next video from its result.
    auto done = std::move(m_done);
    // Emptied before the call: a Play made inside done stores its own callback here, and clearing
    // afterwards would lose it.
    m_done = nullptr;
    if (done)
        done(bFinished);
}

} // namespace hs
