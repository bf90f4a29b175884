#include "backends/sdl/mixer_audio.hpp"

#include "backends/sdl/sound_synth.hpp"
#include "platform/log.hpp"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace hs::sdl {

namespace {

// How long level changes take. An effect starts at its level at once (its own attack is in
// the clip) and dies away in a few milliseconds when cut; the music fades in and out.
constexpr float kEffectFade = 0.008f;
constexpr float kMusicFade = 0.6f;
// Muting the background for the skill music crossfades the two.
constexpr float kMusicMuteGlide = 0.35f;

// The samples converted by SDL from float mono to the mixer's format (rate, sample type,
// channels): the one form the clip is kept in.
std::optional<std::vector<Uint8>> toMixerFormat(const std::vector<float>& samples, int rate, Uint16 format,
                                                int channels) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, rate, format, static_cast<Uint8>(channels), rate) < 0)
        return std::nullopt;
    const std::size_t bytes = samples.size() * sizeof(float);
    if (bytes > static_cast<std::size_t>(INT32_MAX / std::max(1, cvt.len_mult)))
        return std::nullopt;
    std::vector<Uint8> pcm(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float v = std::clamp(samples[i], -1.0f, 1.0f);
        std::memcpy(pcm.data() + sizeof(float) * i, &v, sizeof(float));
    }
    if (cvt.needed != 0) {
        cvt.buf = pcm.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0)
            return std::nullopt;
        pcm.resize(static_cast<std::size_t>(cvt.len_cvt));
    } else {
        pcm.resize(bytes);
    }
    pcm.shrink_to_fit();
    return pcm;
}

// The order the worker makes clips in: the game's music first (it starts with the first
// scene), the effects next, the skill music, heard only later, last.
std::vector<std::string_view> synthesisOrder() {
    std::vector<std::string_view> order{"bgm"};
    for (std::string_view name : synthClipNames())
        if (!isMusicClip(name))
            order.push_back(name);
    for (std::string_view name : synthClipNames())
        if (isMusicClip(name) && name != "bgm")
            order.push_back(name);
    return order;
}

bool isClipName(std::string_view name) {
    const auto names = synthClipNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Whether a sound system could be there at all. Asking SDL's drivers when there is none
// makes ALSA print pages of errors on standard error, so the game goes straight to the dummy
// driver instead. A driver the user names in SDL_AUDIODRIVER is always tried.
bool soundSystemLikely() {
    if (SDL_getenv("SDL_AUDIODRIVER") != nullptr || SDL_getenv("PULSE_SERVER") != nullptr)
        return true;
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec))
        return true;
    if (const char* run = SDL_getenv("XDG_RUNTIME_DIR"))
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (std::filesystem::exists(std::filesystem::path(run) / socket, ec))
                return true;
    return false;
}

// Floating point first: the channels then add up without clipping and the limiter has the
// whole sum to work on.
bool openMixer() {
    if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) == 0)
        return true;
    return Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
}

} // namespace

std::string_view synthNameForClip(std::string_view clip) {
    if (clip == "bgm_main" || clip == "music" || clip == "bgm_battle")
        return "bgm";
    if (clip == "bgm_skill" || clip == "skill_bgm")
        return "skill";
    return clip;
}

MixerAudio::MixerAudio(Synthesizer synthesize) {
    // Whatever the reason the game is silent, the log says so once.
    bool toldSilent = false;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && !soundSystemLikely()) {
        toldSilent = true;
        platform::log::info("audio: no sound system here; continuing silently with the dummy driver");
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            platform::log::warning(std::string("audio: cannot start SDL audio: ") + SDL_GetError());
        else
            m_ownsAudioSubsystem = true;
    }
    if (SDL_WasInit(SDL_INIT_AUDIO) != 0 && openMixer()) {
        m_open = true;
        if (!toldSilent && driver() == "dummy")
            platform::log::info("audio: SDL_AUDIODRIVER asks for the dummy driver; continuing silently");
    } else {
        // No sound device (a server, a container, a muted session): the dummy driver keeps
        // the mixer's timing and state working so the game behaves the same, just silent.
        platform::log::info(std::string("audio: no sound device (") + Mix_GetError() +
                            "); continuing silently with the dummy driver");
        if (SDL_WasInit(SDL_INIT_AUDIO) != 0)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            m_ownsAudioSubsystem = true;
            m_open = openMixer();
        }
        if (!m_open)
            platform::log::warning(std::string("audio: the dummy driver failed too (") + Mix_GetError() +
                                   "); sounds are off");
    }
    if (!m_open)
        return;
    MixerFormat mixer;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&freq, &format, &channels) != 0 && freq > 0 && channels > 0) {
        mixer.rate = freq;
        mixer.format = format;
        mixer.channels = channels;
    }
    m_channels = Mix_AllocateChannels(kChannels);
    m_format = mixer;
    m_shaping = mixer.format == AUDIO_F32SYS || mixer.format == AUDIO_S16SYS;
    m_limiter = Limiter(mixer.rate);
    if (mixer.format == AUDIO_F32SYS)
        Mix_SetPostMix(&MixerAudio::limitMix, this);
    if (!synthesize)
        synthesize = synthesizeClip;
    m_workerDone = false;
    try {
        m_worker = std::thread([this, synthesize, mixer] { makeClips(synthesize, mixer); });
    } catch (const std::system_error& e) {
        // No thread to spare: make the clips here, the slow way, rather than go silent.
        platform::log::warning(std::string("audio: cannot start the sound worker (") + e.what() +
                               "); making the sounds before the window opens");
        makeClips(synthesize, mixer);
        takeFinished();
    }
}

MixerAudio::~MixerAudio() {
    m_stopping = true;
    if (m_worker.joinable())
        m_worker.join();
    if (m_open) {
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        for (auto& [name, c] : m_clips)
            if (c.chunk != nullptr)
                Mix_FreeChunk(c.chunk);
        Mix_CloseAudio();
    }
    if (m_ownsAudioSubsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string MixerAudio::driver() const {
    if (!m_open)
        return {};
    const char* d = SDL_GetCurrentAudioDriver();
    return d != nullptr ? d : "";
}

void MixerAudio::makeClips(Synthesizer synthesize, MixerFormat mixer) {
    for (std::string_view name : synthesisOrder()) {
        if (m_stopping)
            break;
        std::optional<std::vector<Uint8>> pcm;
        if (auto samples = synthesize(name, mixer.rate))
            pcm = toMixerFormat(*samples, mixer.rate, mixer.format, mixer.channels);
        std::lock_guard lock(m_mutex);
        m_finished.emplace_back(std::string(name), std::move(pcm));
        m_hasFinished = true;
    }
    std::lock_guard lock(m_mutex);
    m_workerDone = true;
    m_allMade.notify_all();
}

void MixerAudio::takeFinished() {
    if (!m_hasFinished)
        return;
    std::vector<std::pair<std::string, std::optional<std::vector<Uint8>>>> finished;
    {
        std::lock_guard lock(m_mutex);
        finished.swap(m_finished);
        m_hasFinished = false;
    }
    adopt(std::move(finished));
}

void MixerAudio::adopt(std::vector<std::pair<std::string, std::optional<std::vector<Uint8>>>> finished) {
    for (auto& [name, pcm] : finished) {
        Clip clip;
        if (pcm && !pcm->empty()) {
            clip.pcm = std::move(*pcm);
            clip.chunk = Mix_QuickLoad_RAW(clip.pcm.data(), static_cast<Uint32>(clip.pcm.size()));
        }
        if (clip.chunk == nullptr)
            platform::log::warning("audio: cannot make the sound '" + name + "'" +
                                   (pcm ? std::string(": ") + Mix_GetError() : std::string()));
        // The chunk points into the vector's buffer, which moving the vector keeps in place.
        Mix_Chunk* chunk = m_clips.insert_or_assign(name, std::move(clip)).first->second.chunk;
        if (chunk == nullptr)
            continue;
        for (auto& [id, v] : m_voices)
            if (v.waitingLoop == name) {
                v.waitingLoop.clear();
                start(v, chunk, true);
            }
    }
}

void MixerAudio::update() {
    if (!m_open)
        return;
    takeFinished();
    haltFadedChannels();
}

void MixerAudio::haltFadedChannels() {
    for (int c = 0; c < kChannels; ++c) {
        const auto i = static_cast<std::size_t>(c);
        if (m_fadingOut[i] && m_gains[i].silent()) {
            m_fadingOut[i] = false;
            Mix_HaltChannel(c);
        }
    }
}

void MixerAudio::shapeChannel(int channel, void* stream, int len, void* self) {
    auto* audio = static_cast<MixerAudio*>(self);
    if (channel < 0 || channel >= kChannels || len <= 0)
        return;
    ChannelGain& gain = audio->m_gains[static_cast<std::size_t>(channel)];
    const int channels = std::max(1, audio->m_format.channels);
    if (audio->m_format.format == AUDIO_F32SYS)
        gain.apply(static_cast<float*>(stream),
                   static_cast<std::size_t>(len) / (sizeof(float) * static_cast<std::size_t>(channels)),
                   channels);
    else
        gain.apply(static_cast<short*>(stream),
                   static_cast<std::size_t>(len) / (sizeof(short) * static_cast<std::size_t>(channels)),
                   channels);
}

void MixerAudio::limitMix(void* self, Uint8* stream, int len) {
    auto* audio = static_cast<MixerAudio*>(self);
    const int channels = std::max(1, audio->m_format.channels);
    if (len > 0)
        audio->m_limiter.process(
            reinterpret_cast<float*>(stream),
            static_cast<std::size_t>(len) / (sizeof(float) * static_cast<std::size_t>(channels)), channels);
}

void MixerAudio::waitForClips() {
    if (!m_open)
        return;
    {
        std::unique_lock lock(m_mutex);
        m_allMade.wait(lock, [this] { return m_workerDone; });
    }
    takeFinished();
}

float MixerAudio::Voice::level() const {
    return muted ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

MixerAudio::Voice& MixerAudio::voiceOf(std::uint64_t voice) {
    auto it = m_voices.find(voice);
    if (it != m_voices.end())
        return it->second;
    Voice v;
    // Each voice keeps its pair of channels; the pair of a voice gone quiet is handed on, so
    // that a scene built anew (new sources, new voices) is heard as the first one was.
    std::array<bool, kChannels> taken{};
    for (const auto& [id, other] : m_voices)
        for (int c : other.channels)
            if (c >= 0)
                taken[static_cast<std::size_t>(c)] = true;
    const int usable = std::min(m_channels, kChannels);
    for (int first = 0; first + 1 < usable && v.channels[0] < 0; first += 2)
        if (!taken[static_cast<std::size_t>(first)])
            v.channels = {first, first + 1};
    if (v.channels[0] < 0)
        for (auto quiet = m_voices.begin(); quiet != m_voices.end(); ++quiet) {
            const Voice& q = quiet->second;
            if (q.channels[0] >= 0 && q.waitingLoop.empty() && Mix_Playing(q.channels[0]) == 0 &&
                Mix_Playing(q.channels[1]) == 0) {
                v.channels = q.channels;
                m_voices.erase(quiet);
                break;
            }
        }
    if (v.channels[0] < 0 && !m_toldFull) {
        m_toldFull = true;
        platform::log::warning("audio: more sounds at once than mixer channels; the later ones stay silent");
    }
    return m_voices.emplace(voice, v).first->second;
}

void MixerAudio::fadeOut(int channel, bool music) {
    if (channel < 0 || Mix_Playing(channel) == 0)
        return;
    if (!m_shaping) {
        Mix_HaltChannel(channel);
        return;
    }
    const auto i = static_cast<std::size_t>(channel);
    m_gains[i].glideTo(0.0f, music ? kMusicFade : kEffectFade, m_format.rate);
    m_fadingOut[i] = true;
}

void MixerAudio::start(Voice& v, Mix_Chunk* chunk, bool loop) {
    // What the voice still sounds dies away on its channel; the new sound takes the other.
    if (Mix_Playing(v.channel()) != 0) {
        fadeOut(v.channel(), v.loop);
        v.current ^= 1;
    }
    const int c = v.channel();
    const auto i = static_cast<std::size_t>(c);
    Mix_HaltChannel(c); // a sound still fading here is cut: the voice was restarted twice at once
    m_fadingOut[i] = false;
    v.loop = loop;
    if (m_shaping) {
        Mix_UnregisterAllEffects(c);
        m_gains[i].start(loop ? 0.0f : v.level(), v.level(), loop ? kMusicFade : kEffectFade, m_format.rate);
        Mix_RegisterEffect(c, &MixerAudio::shapeChannel, nullptr, this);
        Mix_Volume(c, MIX_MAX_VOLUME);
    } else {
        Mix_Volume(c, static_cast<int>(std::lround(v.level() * MIX_MAX_VOLUME)));
    }
    Mix_PlayChannel(c, chunk, loop ? -1 : 0);
}

void MixerAudio::play(std::uint64_t voice, std::string_view clip, bool loop, float volume) {
    if (!m_open)
        return;
    takeFinished();
    const std::string_view name = synthNameForClip(clip);
    const auto it = m_clips.find(name);
    const bool ready = it != m_clips.end();
    if ((ready && it->second.chunk == nullptr) || (!ready && !isClipName(name))) {
        if (m_unknown.emplace(clip).second)
            platform::log::warning("audio: no sound named '" + std::string(clip) + "'");
        return;
    }
    if (auto old = m_voices.find(voice); old != m_voices.end() && old->second.channel() < 0)
        m_voices.erase(old); // it found no channels last time; channels may have come free since
    Voice& v = voiceOf(voice);
    if (v.channel() < 0)
        return;
    v.volume = volume;
    v.waitingLoop.clear();
    if (!ready) {
        // Still being made: a loop starts when it is ready, an effect is skipped. What the
        // voice played before stops either way, as it would for the new clip.
        fadeOut(v.channel(), v.loop);
        if (loop)
            v.waitingLoop = std::string(name);
        return;
    }
    start(v, it->second.chunk, loop);
}

void MixerAudio::stop(std::uint64_t voice) {
    if (!m_open)
        return;
    auto it = m_voices.find(voice);
    if (it == m_voices.end())
        return;
    it->second.waitingLoop.clear();
    fadeOut(it->second.channel(), it->second.loop);
}

void MixerAudio::setMuted(std::uint64_t voice, bool muted) {
    if (!m_open)
        return;
    Voice& v = voiceOf(voice);
    if (v.muted == muted)
        return;
    v.muted = muted;
    const int c = v.channel();
    if (c < 0 || Mix_Playing(c) == 0 || m_fadingOut[static_cast<std::size_t>(c)])
        return;
    if (m_shaping)
        m_gains[static_cast<std::size_t>(c)].glideTo(v.level(), v.loop ? kMusicMuteGlide : kEffectFade,
                                                     m_format.rate);
    else
        Mix_Volume(c, static_cast<int>(std::lround(v.level() * MIX_MAX_VOLUME)));
}

bool MixerAudio::isPlaying(std::uint64_t voice) const {
    if (!m_open)
        return false;
    auto it = m_voices.find(voice);
    if (it == m_voices.end() || it->second.channel() < 0)
        return false;
    const int c = it->second.channel();
    return Mix_Playing(c) != 0 && !m_fadingOut[static_cast<std::size_t>(c)];
}

} // namespace hs::sdl
