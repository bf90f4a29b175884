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

// The samples as 16-bit mono, rounded as they always were, then converted by SDL to the
// mixer's format (rate, sample type, channels): the one form the clip is kept in.
std::optional<std::vector<Uint8>> toMixerFormat(const std::vector<float>& samples, int rate, Uint16 format,
                                                int channels) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, rate, format, static_cast<Uint8>(channels), rate) < 0)
        return std::nullopt;
    const std::size_t bytes = samples.size() * 2;
    if (bytes > static_cast<std::size_t>(INT32_MAX / std::max(1, cvt.len_mult)))
        return std::nullopt;
    std::vector<Uint8> pcm(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto v = static_cast<Sint16>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
        std::memcpy(pcm.data() + 2 * i, &v, 2);
    }
    if (cvt.needed != 0) {
        cvt.buf = pcm.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0)
            return std::nullopt;
        pcm.resize(static_cast<std::size_t>(cvt.len_cvt));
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

bool openMixer() {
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
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && !soundSystemLikely()) {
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
    m_channels = Mix_AllocateChannels(32);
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
    if (m_open)
        takeFinished();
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

MixerAudio::Voice& MixerAudio::voiceOf(std::uint64_t voice) {
    auto it = m_voices.find(voice);
    if (it != m_voices.end())
        return it->second;
    Voice v;
    const int index = static_cast<int>(m_voices.size());
    if (index >= m_channels)
        m_channels = Mix_AllocateChannels(m_channels * 2);
    v.channel = index < m_channels ? index : -1;
    return m_voices.emplace(voice, v).first->second;
}

void MixerAudio::applyVolume(const Voice& v) const {
    if (v.channel >= 0)
        Mix_Volume(
            v.channel,
            v.muted ? 0 : static_cast<int>(std::lround(std::clamp(v.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void MixerAudio::start(Voice& v, Mix_Chunk* chunk, bool loop) {
    applyVolume(v);
    Mix_PlayChannel(v.channel, chunk, loop ? -1 : 0);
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
    Voice& v = voiceOf(voice);
    if (v.channel < 0)
        return;
    v.volume = volume;
    v.waitingLoop.clear();
    if (!ready) {
        // Still being made: a loop starts when it is ready, an effect is skipped. What the
        // voice played before stops either way, as it would for the new clip.
        Mix_HaltChannel(v.channel);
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
    if (it->second.channel >= 0)
        Mix_HaltChannel(it->second.channel);
}

void MixerAudio::setMuted(std::uint64_t voice, bool muted) {
    if (!m_open)
        return;
    Voice& v = voiceOf(voice);
    v.muted = muted;
    applyVolume(v);
}

bool MixerAudio::isPlaying(std::uint64_t voice) const {
    if (!m_open)
        return false;
    auto it = m_voices.find(voice);
    return it != m_voices.end() && it->second.channel >= 0 && Mix_Playing(it->second.channel) != 0;
}

} // namespace hs::sdl
