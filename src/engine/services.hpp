#pragma once
// The outside world as the engine and the game see it, passed in by the host. Headless hosts
// use the do-nothing versions below instead of a global "headless" switch.

#include "engine/readability.hpp"
#include "platform/clock.hpp"
#include "platform/game_services.hpp"
#include "platform/memory_prefs_store.hpp"
#include "platform/prefs_store.hpp"
#include "platform/random.hpp"
#include "platform/settings.hpp"
#include "platform/system_language.hpp"
#include "platform/text_assets.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hs::engine {

// Where sounds go. A "voice" is one audio source of the scene (AudioSource::voice()); the
// sink plays one clip per voice at a time. Clip ids are the sound names of the scene content
// ("click", "bgm_main", ...).
class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual void play(std::uint64_t voice, std::string_view clip, bool loop, float volume) = 0;
    virtual void stop(std::uint64_t voice) = 0;
    virtual void setMuted(std::uint64_t voice, bool muted) = 0;
};

class NullAudioSink : public AudioSink {
public:
    void play(std::uint64_t, std::string_view, bool, float) override {}
    void stop(std::uint64_t) override {}
    void setMuted(std::uint64_t, bool) override {}
};

// Keeps every call as a line ("play 3 click", "stop 3", "mute 3 1"), for tests.
class RecordingAudioSink : public AudioSink {
public:
    void play(std::uint64_t voice, std::string_view clip, bool loop, float volume) override;
    void stop(std::uint64_t voice) override;
    void setMuted(std::uint64_t voice, bool muted) override;
    std::vector<std::string> calls;
};

using platform::SystemLanguage;

enum class RuntimePlatform { Desktop, Editor, Android, IPhone };

// Device facilities: language and platform queries, URL opening, quitting, frame rate and
// screen sleep. It is the data layer's SystemInfo too.
class Device : public platform::SystemInfo {
public:
    virtual RuntimePlatform platform() const = 0;
    virtual void openUrl(std::string_view url) = 0;
    virtual void quit() = 0;
    virtual void setTargetFrameRate(int fps) = 0;
    virtual int targetFrameRate() const = 0;
    // True keeps the screen on; false lets the system dim it.
    virtual void setNeverSleep(bool neverSleep) = 0;
};

// A device that only remembers what it was asked (headless runs and tests).
class HeadlessDevice : public Device {
public:
    SystemLanguage systemLanguage() const override { return language; }
    RuntimePlatform platform() const override { return runtimePlatform; }
    void openUrl(std::string_view url) override { openedUrls.emplace_back(url); }
    void quit() override { quitRequested = true; }
    void setTargetFrameRate(int fps) override { frameRate = fps; }
    int targetFrameRate() const override { return frameRate; }
    void setNeverSleep(bool v) override { neverSleep = v; }

    SystemLanguage language = SystemLanguage::English;
    RuntimePlatform runtimePlatform = RuntimePlatform::Desktop;
    std::vector<std::string> openedUrls;
    bool quitRequested = false;
    int frameRate = 60;
    bool neverSleep = false;
};

// The UI toolkit's own localization switch, by language name ("Korean", "English",
// "Japanese", "TChinese"). Lives across scenes.
struct Localization {
    std::string language = "English";
};

// Everything the game reaches outside itself. The host owns the pieces; every pointer is
// set (use HeadlessServices for do-nothing ones).
struct Services {
    platform::Random* random = nullptr;
    const platform::Clock* clock = nullptr;
    const platform::TextAssets* assets = nullptr;
    platform::PrefsStore* prefs = nullptr;
    const platform::Settings* settings = nullptr;
    AudioSink* audio = nullptr;
    Device* device = nullptr;
    Localization* localization = nullptr;
    // Text size, palette and motion; lives across scenes. nullptr: the defaults.
    Readability* readability = nullptr;
    // The game-services component; nullptr on a platform without one (the player stays
    // signed out and the gateway skips every call).
    platform::GameServices* gameServices = nullptr;
    // The application's version string ("0.1.0").
    std::string appVersion;
    // Where the game may keep user data (the prefs store lives there); empty headless.
    std::string dataDir;
    // Work a controller hands to a thread of its own is finished before the frame that
    // collects it: a headless run then sees each result at the same frame on every machine.
    // A window leaves it off, so a slow disk never holds a frame.
    bool settleBackgroundWork = false;
};

// Owns a full set of do-nothing / in-memory services; fields are public so a test can
// seed, preload or inspect them.
class HeadlessServices {
public:
    explicit HeadlessServices(std::uint64_t seed = 1) : random(seed) {}
    HeadlessServices(const HeadlessServices&) = delete;
    HeadlessServices& operator=(const HeadlessServices&) = delete;

    Services services() {
        Services s;
        s.random = &random;
        s.clock = &clock;
        s.assets = &assets;
        s.prefs = &prefs;
        s.settings = &settings;
        s.audio = &audio;
        s.device = &device;
        s.localization = &localization;
        s.readability = &readability;
        s.appVersion = appVersion;
        s.settleBackgroundWork = true;
        return s;
    }

    platform::Random random;
    platform::ManualClock clock;
    platform::MemoryTextAssets assets;
    platform::MemoryPrefsStore prefs;
    platform::Settings settings;
    NullAudioSink audio;
    HeadlessDevice device;
    Localization localization;
    Readability readability;
    std::string appVersion = "0.0.0";
};

} // namespace hs::engine
