#include "backends/sdl/mixer_audio.hpp"

#include "backends/sdl/sound_synth.hpp"
#include "platform/log.hpp"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

namespace hs::sdl {

namespace {

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void putU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// A mono 16-bit WAV image of the samples; SDL_mixer converts it to the device's format.
std::vector<std::uint8_t> wavImage(const std::vector<float>& samples, int rate) {
    std::vector<std::uint8_t> out;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.reserve(44 + dataBytes);
    for (char c : std::string_view("RIFF"))
        out.push_back(static_cast<std::uint8_t>(c));
    putU32(out, 36 + dataBytes);
    for (char c : std::string_view("WAVEfmt "))
        out.push_back(static_cast<std::uint8_t>(c));
    putU32(out, 16);
    putU16(out, 1); // PCM
    putU16(out, 1); // mono
    putU32(out, static_cast<std::uint32_t>(rate));
    putU32(out, static_cast<std::uint32_t>(rate * 2));
    putU16(out, 2);
    putU16(out, 16);
    for (char c : std::string_view("data"))
        out.push_back(static_cast<std::uint8_t>(c));
    putU32(out, dataBytes);
    for (float s : samples) {
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        putU16(out, static_cast<std::uint16_t>(v));
    }
    return out;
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

MixerAudio::MixerAudio() {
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
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&freq, &format, &channels) != 0 && freq > 0)
        m_rate = freq;
    m_channels = Mix_AllocateChannels(32);
    for (std::string_view name : synthClipNames())
        chunk(name);
}

MixerAudio::~MixerAudio() {
    if (m_open) {
        Mix_HaltChannel(-1);
        for (auto& [name, c] : m_chunks)
            if (c != nullptr)
                Mix_FreeChunk(c);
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

Mix_Chunk* MixerAudio::chunk(std::string_view clip) {
    const std::string_view name = synthNameForClip(clip);
    if (auto it = m_chunks.find(name); it != m_chunks.end())
        return it->second;
    Mix_Chunk* c = nullptr;
    if (auto samples = synthesizeClip(name, m_rate)) {
        const std::vector<std::uint8_t> wav = wavImage(*samples, m_rate);
        SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
        c = rw != nullptr ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (c == nullptr)
            platform::log::warning("audio: cannot load the sound '" + std::string(name) +
                                   "': " + Mix_GetError());
    }
    m_chunks.emplace(std::string(name), c);
    return c;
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

void MixerAudio::play(std::uint64_t voice, std::string_view clip, bool loop, float volume) {
    if (!m_open)
        return;
    Mix_Chunk* c = chunk(clip);
    if (c == nullptr) {
        if (m_unknown.emplace(clip).second)
            platform::log::warning("audio: no sound named '" + std::string(clip) + "'");
        return;
    }
    Voice& v = voiceOf(voice);
    if (v.channel < 0)
        return;
    v.volume = volume;
    applyVolume(v);
    Mix_PlayChannel(v.channel, c, loop ? -1 : 0);
}

void MixerAudio::stop(std::uint64_t voice) {
    if (!m_open)
        return;
    auto it = m_voices.find(voice);
    if (it != m_voices.end() && it->second.channel >= 0)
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
