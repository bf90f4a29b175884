#pragma once
// What keeps the mix clean between the clips and the speakers: a gain per mixer channel that
// glides to each new level instead of jumping (a jump is heard as a click), and a limiter on
// the summed output so that several loud sounds at once never clip. Both run on the audio
// thread; the levels are set from the game's thread through atomics.

#include <atomic>
#include <cstddef>

namespace hs::sdl {

// One channel's level. The game sets the target and how fast to reach it; the audio thread
// moves the gain sample by sample.
class ChannelGain {
public:
    // Jumps to `gain` now and glides from there (for a sound that starts).
    void start(float gain, float target, float glideSeconds, int rate);
    void glideTo(float target, float glideSeconds, int rate);
    float target() const { return m_target.load(std::memory_order_relaxed); }
    // True once a glide to zero has arrived: the channel is silent and may be halted.
    bool silent() const { return m_silent.load(std::memory_order_acquire); }

    // Audio thread: scales interleaved frames of `channels` samples.
    void apply(float* samples, std::size_t frames, int channels);
    void apply(short* samples, std::size_t frames, int channels);

private:
    template <class T> void scale(T* samples, std::size_t frames, int channels);

    std::atomic<float> m_target{1.0f};
    std::atomic<float> m_step{1.0f};
    // A start asks the audio thread to jump to this level first (NaN: no jump pending).
    std::atomic<float> m_jump{0.0f};
    std::atomic<bool> m_jumpPending{false};
    std::atomic<bool> m_silent{false};
    float m_gain = 0.0f; // audio thread only
};

// Keeps the summed mix under full scale: the gain drops at once to what the loudest sample
// allows and recovers over a fifth of a second; what still goes over is rounded off softly.
class Limiter {
public:
    explicit Limiter(int rate = 44100, float ceiling = 0.89f);
    void process(float* samples, std::size_t frames, int channels);
    // The gain it applies now (1 when nothing was too loud lately).
    float gain() const { return m_gain; }

private:
    float m_ceiling;
    float m_release;
    float m_gain = 1.0f;
};

} // namespace hs::sdl
