#pragma once
// One audio source of the scene holding one clip; plays through the services' AudioSink.

#include "engine/component.hpp"

#include <cstdint>
#include <string>

namespace hs::engine {

// Keeps its own playing state from the clip length so that "is it playing" is the same in
// every host; looping sources play until stopped.
class AudioSource : public Component {
public:
    std::string clip;
    float clipLength = 1.0f;
    bool loop = false;
    float volume = 1.0f;

    AudioSource() { setNeedsUpdate(false); }

    UpdatePass updatePass() const override { return UpdatePass::Audio; }
    void OnUpdate(float dt) override;
    void OnDestroy() override;

    // Starts the clip from its beginning, also when it is already playing.
    void play();
    void stop();
    bool isPlaying() const { return m_playing; }
    // A muted source keeps running silently.
    void setMute(bool mute);
    bool mute() const { return m_mute; }
    float playbackTime() const { return m_time; }

    // The sink's id of this source.
    std::uint64_t voice() const { return reinterpret_cast<std::uintptr_t>(this); }

private:
    bool m_playing = false;
    bool m_mute = false;
    float m_time = 0.0f;
};

} // namespace hs::engine
