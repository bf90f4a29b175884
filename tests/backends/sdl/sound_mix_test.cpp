#include "backends/sdl/mix_shaping.hpp"
#include "backends/sdl/mixer_audio.hpp"
#include "backends/sdl/sound_synth.hpp"
#include "backends/sdl/synth_core.hpp"
#include "sdl_test_env.hpp"
#include "support/sound_rig.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace hs::sdl {
namespace {

// The game's sound controller, its layout and the synthesized clips through SDL_mixer on
// the dummy driver: what the game asks for is what the mixer plays.
TEST(GameSound, PlaysItsSoundsAndMusicThroughTheMixerAndMutesThem) {
    test::useHeadlessDrivers();
    test::CapturedLog log;
    MixerAudio mixer;
    ASSERT_TRUE(mixer.open());
    EXPECT_EQ(log.count("silently"), 1) << "a silent run says so, once";
    mixer.waitForClips();
    hs::test::SoundRig rig(nullptr, &mixer);
    SoundController& s = *rig.sound;
    auto playing = [&](const engine::AudioSource* source) { return mixer.isPlaying(source->voice()); };

    EXPECT_TRUE(playing(s.m_BGM)) << "the background music starts with the scene";
    s.PlaySound(CLICK);
    s.PlaySound(MONSTER_CRITICAL);
    EXPECT_TRUE(playing(s.m_Click));
    EXPECT_TRUE(playing(s.m_HitCritical[0]) || playing(s.m_HitCritical[1]));
    s.PlaySound(CLICK); // again at once: the first fades out on its other channel
    EXPECT_TRUE(playing(s.m_Click));

    s.PlayEventBGM(SKILL);
    EXPECT_TRUE(playing(s.m_Skill));
    EXPECT_TRUE(playing(s.m_BGM)) << "silenced, the background keeps its place";

    s.MuteSound(true);
    EXPECT_FALSE(playing(s.m_Click));
    s.PlaySound(CLICK);
    EXPECT_FALSE(playing(s.m_Click));
    s.MuteBGM(true);
    EXPECT_FALSE(playing(s.m_BGM));
    EXPECT_FALSE(playing(s.m_Skill));
    s.MuteBGM(false);
    EXPECT_TRUE(playing(s.m_BGM));
}

// Sources come and go with their scenes; a quiet voice's channels go to a new one.
TEST(GameSound, NewVoicesTakeTheChannelsOfQuietOnes) {
    test::useHeadlessDrivers();
    MixerAudio mixer;
    ASSERT_TRUE(mixer.open());
    mixer.waitForClips();
    mixer.play(1, "bgm", true, 1.0f);
    for (std::uint64_t voice = 100; voice < 200; ++voice)
        mixer.setMuted(voice, true); // voices that never play
    mixer.play(7, "click", false, 1.0f);
    EXPECT_TRUE(mixer.isPlaying(7));
    EXPECT_TRUE(mixer.isPlaying(1)) << "a playing voice keeps its channels";
}

// The layout's clip lengths are what the sources count down to know they have finished:
// they must be the synthesized clips' own.
TEST(GameSound, TheLayoutNamesEveryClipWithItsLength) {
    hs::test::SoundRig rig;
    engine::AudioSource* sources[] = {rig.sound->m_BGM,       rig.sound->m_Click,       rig.sound->m_Money,
                                      rig.sound->m_MoneyFall, rig.sound->m_MoneySplash, rig.sound->m_Chest,
                                      rig.sound->m_ChestPick, rig.sound->m_GoldChest,   rig.sound->m_Treasure,
                                      rig.sound->m_Step,      rig.sound->m_Jump,        rig.sound->m_Good,
                                      rig.sound->m_Skill};
    std::vector<engine::AudioSource*> all(std::begin(sources), std::end(sources));
    for (const auto* pair :
         {&rig.sound->m_PetAttack, &rig.sound->m_Swing, &rig.sound->m_Hit, &rig.sound->m_HitCritical})
        all.insert(all.end(), pair->begin(), pair->end());
    constexpr int rate = 44100;
    for (const engine::AudioSource* source : all) {
        const auto clip = synthesizeClip(synthNameForClip(source->clip), rate);
        ASSERT_TRUE(clip) << source->clip;
        EXPECT_NEAR(source->clipLength, static_cast<double>(clip->size()) / rate, 0.001) << source->clip;
        EXPECT_EQ(source->loop, isMusicClip(source->clip)) << source->clip;
    }
}

// A loop's last sample runs into its first as any two neighbours do, so no click is heard
// where the music starts over.
TEST(GameSound, MusicLoopsJoinWithoutAStep) {
    for (const char* name : {"bgm", "skill"}) {
        const auto clip = synthesizeClip(name, 44100);
        ASSERT_TRUE(clip && clip->size() > 2) << name;
        float largest = 0.0f;
        for (std::size_t i = 1; i < clip->size(); ++i)
            largest = std::max(largest, std::fabs((*clip)[i] - (*clip)[i - 1]));
        EXPECT_LE(std::fabs(clip->front() - clip->back()), largest) << name;
        EXPECT_LT(std::fabs(clip->front()), 0.05f) << name << " starts with a jump from silence";
    }
}

// A naive square or saw jumps by its full height within one sample, which at high notes
// folds back as inharmonic whistles; the smoothed edge splits the jump over two samples.
TEST(GameSound, SquareAndSawEdgesAreSpreadOverASample) {
    for (const synth::Wave wave : {synth::Wave::Square, synth::Wave::Saw})
        for (const double step : {0.01, 0.05, 0.2}) {
            double naive = 0.0, smoothed = 0.0;
            double prevNaive = synth::waveAt(wave, 0.0, 0.25),
                   prevSmooth = synth::waveAt(wave, 0.0, 0.25, step);
            for (double phase = step * 0.37; phase < 3.0; phase += step) {
                const double n = synth::waveAt(wave, phase, 0.25), v = synth::waveAt(wave, phase, 0.25, step);
                naive = std::max(naive, std::fabs(n - prevNaive));
                smoothed = std::max(smoothed, std::fabs(v - prevSmooth));
                prevNaive = n;
                prevSmooth = v;
            }
            EXPECT_LT(smoothed, 0.75 * naive) << "step " << step;
        }
}

TEST(MixShaping, ALevelGlidesWithoutJumpsAndReportsSilenceAtTheEnd) {
    struct Case {
        float from, to, seconds;
    };
    for (const Case c : {Case{0.0f, 1.0f, 0.01f}, Case{1.0f, 0.0f, 0.5f}, Case{0.8f, 0.2f, 0.008f}}) {
        ChannelGain gain;
        constexpr int rate = 1000;
        gain.start(c.from, c.to, c.seconds, rate);
        std::vector<float> ones(static_cast<std::size_t>(rate), 1.0f); // one second, mono
        gain.apply(ones.data(), ones.size(), 1);
        const float step = 1.0f / (c.seconds * rate);
        EXPECT_NEAR(ones.front(), c.from, step + 1e-6f);
        for (std::size_t i = 1; i < ones.size(); ++i)
            ASSERT_LE(std::fabs(ones[i] - ones[i - 1]), step + 1e-6f) << "a jump at sample " << i;
        EXPECT_FLOAT_EQ(ones.back(), c.to);
        EXPECT_EQ(gain.silent(), c.to == 0.0f);
    }
}

TEST(MixShaping, TheLimiterHoldsLoudSumsUnderFullScaleAndLeavesQuietOnesAlone) {
    struct Case {
        float amplitude;
        bool untouched;
    };
    for (const Case c : {Case{0.3f, true}, Case{0.85f, true}, Case{1.6f, false}, Case{4.0f, false}}) {
        Limiter limiter(1000);
        std::vector<float> stereo;
        for (int i = 0; i < 1000; ++i) {
            const float v = c.amplitude * std::sin(static_cast<float>(i) * 0.3f);
            stereo.push_back(v);
            stereo.push_back(-v);
        }
        const std::vector<float> in = stereo;
        limiter.process(stereo.data(), stereo.size() / 2, 2);
        for (std::size_t i = 0; i < stereo.size(); ++i) {
            ASSERT_LE(std::fabs(stereo[i]), 1.0f) << "amplitude " << c.amplitude;
            if (c.untouched) {
                ASSERT_EQ(stereo[i], in[i]) << "amplitude " << c.amplitude;
            }
        }
    }
}

} // namespace
} // namespace hs::sdl
