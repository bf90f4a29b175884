/*
 * Keeps a source's playing state on its own clock and passes play, stop and mute on to the scene's
 * audio sink when there is one. Per-frame updates run only between play() and the stop or the
 * clip's end.
 */
#include "engine/audio_source.hpp"

#include "engine/scene.hpp"

namespace hs::engine {

void AudioSource::play() {
    m_playing = true;
    m_time = 0.0f;
    setNeedsUpdate(true);
    if (AudioSink* sink = scene().services().audio) {
        sink->play(voice(), clip, loop, volume);
        // setMute() returns early when nothing changes, so a mute set earlier is handed to the
        // sink again here.
        if (m_mute)
            sink->setMuted(voice(), true);
    }
}

void AudioSource::stop() {
    if (!m_playing)
        return;
    m_playing = false;
    m_time = 0.0f;
    setNeedsUpdate(false);
    if (AudioSink* sink = scene().services().audio)
        sink->stop(voice());
}

void AudioSource::setMute(bool mute) {
    if (mute == m_mute)
        return;
    m_mute = mute;
    if (AudioSink* sink = scene().services().audio)
        sink->setMuted(voice(), mute);
}

void AudioSource::OnUpdate(float dt) {
    if (!m_playing)
        return;
    m_time += dt;
    if (!loop && m_time >= clipLength) {
        m_playing = false;
        m_time = 0.0f;
        setNeedsUpdate(false);
    }
}

void AudioSource::OnDestroy() {
    stop();
}

} // namespace hs::engine
