#include "backends/sdl/mixer_audio.hpp"
#include "backends/sdl/sound_synth.hpp"
#include "sdl_test_env.hpp"

#include <cmath>
#include <gtest/gtest.h>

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

} // namespace
} // namespace hs::sdl
