#pragma once
// Plays the scene's audio sources through SDL_mixer: one mixer channel per voice, clips made
// by the sound synthesizer. Without a sound device it falls back to SDL's dummy driver and
// carries on silently, so the game never fails for lack of speakers.

#include "engine/services.hpp"

#include <SDL_mixer.h>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace hs::sdl {

class MixerAudio : public engine::AudioSink {
public:
    // Opens the device (or the dummy driver) and makes every clip. Never throws.
    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void play(std::uint64_t voice, std::string_view clip, bool loop, float volume) override;
    void stop(std::uint64_t voice) override;
    void setMuted(std::uint64_t voice, bool muted) override;

    // False when neither the device nor the dummy driver could be opened.
    bool open() const { return m_open; }
    // The SDL audio driver in use ("pulseaudio", "dummy", ...), empty when closed.
    std::string driver() const;
    bool isPlaying(std::uint64_t voice) const;

private:
    struct Voice {
        int channel = -1;
        float volume = 1.0f;
        bool muted = false;
    };
    Mix_Chunk* chunk(std::string_view clip);
    Voice& voiceOf(std::uint64_t voice);
    void applyVolume(const Voice& v) const;

    bool m_open = false;
    bool m_ownsAudioSubsystem = false;
    int m_rate = 44100;
    std::map<std::string, Mix_Chunk*, std::less<>> m_chunks;
    std::set<std::string, std::less<>> m_unknown;
    std::map<std::uint64_t, Voice> m_voices;
    int m_channels = 0;
};

// The synthesizer's name for a clip id of the scene content: the names themselves, plus the
// longer forms scenes use for the two music tracks ("bgm_main", "bgm_skill").
std::string_view synthNameForClip(std::string_view clip);

} // namespace hs::sdl
