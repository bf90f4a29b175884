#pragma once
// Plays the scene's audio sources through SDL_mixer: one mixer channel per voice, clips made
// by the sound synthesizer. Without a sound device it falls back to SDL's dummy driver and
// carries on silently, so the game never fails for lack of speakers.
//
// Synthesizing every clip takes a third of a second, so it happens on a worker thread while
// the window opens; each clip is converted there to the mixer's own format and kept only in
// that form. A clip asked for before it is ready: a loop (the music) starts as soon as it is
// ready, unless its voice was stopped or given another clip meanwhile; a one-shot effect is
// skipped, since a click or a hit heard late is worse than not heard at all.
//
// The mix is kept clean: each voice owns two mixer channels, so that a sound started again
// fades the old one out on one channel while the new one starts on the other; every level
// change (a start, a stop, muting) glides instead of jumping; the music fades in and out;
// and the mixer works in floating point with a limiter on the sum, so that loud moments
// are held under full scale instead of clipping.

#include "backends/sdl/mix_shaping.hpp"
#include "engine/services.hpp"

#include <SDL_mixer.h>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace hs::sdl {

class MixerAudio : public engine::AudioSink {
public:
    // Mono samples in -1..1 of a clip at a sample rate, or nothing for a name it cannot make.
    using Synthesizer =
        std::function<std::optional<std::vector<float>>(std::string_view name, int sampleRate)>;

    // Opens the device (or the dummy driver) and starts making every clip on a worker
    // thread with `synthesize` (the game's synthesizer unless a test gives another). Never
    // throws.
    explicit MixerAudio(Synthesizer synthesize = {});
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void play(std::uint64_t voice, std::string_view clip, bool loop, float volume) override;
    void stop(std::uint64_t voice) override;
    void setMuted(std::uint64_t voice, bool muted) override;

    // Takes the clips the worker has finished and starts the loops that were waiting for
    // them. Call once per frame on the thread that plays sounds; play() does it too.
    void update();
    // Blocks until the worker has made every clip, then takes them as update() does.
    void waitForClips();

    // False when neither the device nor the dummy driver could be opened.
    bool open() const { return m_open; }
    // The SDL audio driver in use ("pulseaudio", "dummy", ...), empty when closed.
    std::string driver() const;
    bool isPlaying(std::uint64_t voice) const;

private:
    // Channels 2i and 2i + 1 belong to voice i; the rest of the mixer's are not used.
    static constexpr int kChannels = 64;
    struct Voice {
        std::array<int, 2> channels{-1, -1};
        int current = 0; // which of the two the voice plays on now
        float volume = 1.0f;
        bool muted = false;
        bool loop = false;
        std::string waitingLoop; // a loop asked for before its clip was ready
        int channel() const { return channels[static_cast<std::size_t>(current)]; }
        float level() const;
    };
    // One clip in the mixer's format; the chunk points into `pcm`, which nothing else copies.
    struct Clip {
        std::vector<Uint8> pcm;
        Mix_Chunk* chunk = nullptr; // null: the clip could not be made
    };
    struct MixerFormat {
        int rate = 44100;
        Uint16 format = AUDIO_S16SYS;
        int channels = 2;
    };
    void makeClips(Synthesizer synthesize, MixerFormat format);
    void adopt(std::vector<std::pair<std::string, std::optional<std::vector<Uint8>>>> finished);
    void takeFinished();
    Voice& voiceOf(std::uint64_t voice);
    void start(Voice& v, Mix_Chunk* chunk, bool loop);
    // Lets a channel's sound die away quickly (or, for music, gently), then halts it.
    void fadeOut(int channel, bool music);
    void haltFadedChannels();
    bool shaping() const { return m_shaping; }
    static void shapeChannel(int channel, void* stream, int len, void* self);
    static void limitMix(void* self, Uint8* stream, int len);

    bool m_open = false;
    bool m_ownsAudioSubsystem = false;
    std::map<std::string, Clip, std::less<>> m_clips;
    std::set<std::string, std::less<>> m_unknown;
    std::map<std::uint64_t, Voice> m_voices;
    int m_channels = 0;
    MixerFormat m_format;
    // Gains and the limiter work on float or 16-bit mixes; another format plays unshaped.
    bool m_shaping = false;
    std::array<ChannelGain, kChannels> m_gains;
    std::array<bool, kChannels> m_fadingOut{};
    bool m_toldFull = false;
    Limiter m_limiter;

    // Shared with the worker: the clips it finished and not yet taken, under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_allMade;
    std::vector<std::pair<std::string, std::optional<std::vector<Uint8>>>> m_finished;
    bool m_workerDone = true;
    std::atomic<bool> m_hasFinished{false};
    std::atomic<bool> m_stopping{false};
    std::thread m_worker;
};

// The synthesizer's name for a clip id of the scene content: the names themselves, plus the
// longer forms scenes use for the two music tracks ("bgm_main", "bgm_skill").
std::string_view synthNameForClip(std::string_view clip);

} // namespace hs::sdl
