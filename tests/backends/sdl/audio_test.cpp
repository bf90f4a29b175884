#include "backends/sdl/mixer_audio.hpp"
#include "backends/sdl/sound_synth.hpp"
#include "sdl_test_env.hpp"

#include <cmath>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace hs::sdl {
namespace {

TEST(SoundSynth, EveryClipIsAudibleAndInRange) {
    for (std::string_view name : synthClipNames()) {
        const auto clip = synthesizeClip(name, 22050);
        ASSERT_TRUE(clip) << name;
        ASSERT_FALSE(clip->empty()) << name;
        double energy = 0;
        float peak = 0;
        for (float s : *clip) {
            ASSERT_TRUE(std::isfinite(s)) << name;
            peak = std::max(peak, std::fabs(s));
            energy += static_cast<double>(s) * s;
        }
        EXPECT_LE(peak, 1.0f) << name;
        EXPECT_GT(std::sqrt(energy / static_cast<double>(clip->size())), 0.02) << name << " is nearly silent";
        const double seconds = static_cast<double>(clip->size()) / 22050.0;
        if (isMusicClip(name))
            EXPECT_GT(seconds, 8.0) << name;
        else
            EXPECT_LT(seconds, 2.0) << name << ": effects are short";
    }
    EXPECT_FALSE(synthesizeClip("no_such_sound", 22050));
    EXPECT_FALSE(synthesizeClip("click", 100));
}

TEST(MixerAudio, PlaysStopsAndMutesVoicesOnTheDummyDriver) {
    test::useHeadlessDrivers();
    test::CapturedLog log;
    MixerAudio audio;
    ASSERT_TRUE(audio.open()) << "the dummy driver should always open";
    audio.waitForClips();
    audio.play(7, "bgm_main", true, 1.0f);
    audio.play(8, "click", false, 0.5f);
    EXPECT_TRUE(audio.isPlaying(7));
    EXPECT_TRUE(audio.isPlaying(8));
    audio.setMuted(7, true); // keeps running silently
    EXPECT_TRUE(audio.isPlaying(7));
    audio.stop(7);
    EXPECT_FALSE(audio.isPlaying(7));
    audio.play(9, "no_such_sound", false, 1.0f);
    audio.play(9, "no_such_sound", false, 1.0f);
    EXPECT_FALSE(audio.isPlaying(9));
    EXPECT_EQ(log.count("no_such_sound"), 1);
}

// Holds the mixer's worker until the test lets it go, so "before the clip is ready" is a
// moment the test controls, not a race.
class HeldSynthesizer {
public:
    MixerAudio::Synthesizer synthesizer() {
        return [this](std::string_view name, int rate) -> std::optional<std::vector<float>> {
            std::unique_lock lock(m_mutex);
            m_released.wait(lock, [this] { return m_open; });
            if (name == "jump")
                return std::nullopt; // a clip the synthesizer cannot make
            // Five seconds, so that no clip ends on its own while the test looks at it.
            return std::vector<float>(static_cast<std::size_t>(rate) * 5, 0.25f);
        };
    }
    void release() {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_released.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_open = false;
};

TEST(MixerAudio, ALoopAskedForEarlyStartsWhenReadyAndAnEarlyEffectIsSkipped) {
    test::useHeadlessDrivers();
    test::CapturedLog log;
    HeldSynthesizer held;
    MixerAudio audio(held.synthesizer());
    // Declared after the mixer so it lets the worker go before the mixer waits for it.
    struct Release {
        HeldSynthesizer& held;
        ~Release() { held.release(); }
    } release{held};
    ASSERT_TRUE(audio.open());

    audio.play(1, "bgm_main", true, 1.0f);  // waits for its clip
    audio.play(2, "click", false, 1.0f);    // skipped: an effect heard late is worse
    audio.play(3, "skill_bgm", true, 1.0f); // waits, then is stopped before it is ready
    audio.stop(3);
    audio.play(4, "bgm_main", true, 1.0f); // waits, then the voice is given an effect
    audio.play(4, "swing_0", false, 1.0f);
    audio.play(5, "no_such_sound", false, 1.0f);
    audio.update();
    for (std::uint64_t voice : {1, 2, 3, 4, 5})
        EXPECT_FALSE(audio.isPlaying(voice)) << "voice " << voice << " plays before any clip is made";
    EXPECT_EQ(log.count("no_such_sound"), 1)
        << "an unknown name is reported at once, not when clips are ready";

    held.release();
    audio.waitForClips();
    EXPECT_TRUE(audio.isPlaying(1));
    EXPECT_FALSE(audio.isPlaying(2));
    EXPECT_FALSE(audio.isPlaying(3));
    EXPECT_FALSE(audio.isPlaying(4));

    audio.play(2, "click", false, 1.0f);
    EXPECT_TRUE(audio.isPlaying(2)) << "a ready effect plays at once";
    audio.play(6, "jump", false, 1.0f);
    EXPECT_FALSE(audio.isPlaying(6));
    EXPECT_GE(log.count("'jump'"), 1) << "a clip that could not be made is reported";
}

} // namespace
} // namespace hs::sdl
