#pragma once
// Particle effects and swing trails: the game only switches them; renderers draw them.

#include "engine/component.hpp"

namespace hs::engine {

// A burst effect ("pet_attack", "hit"): plays for duration seconds, or forever when looping.
class ParticleEffect : public Component {
public:
    float duration = 0.5f;
    bool loop = false;

    ParticleEffect() { setNeedsUpdate(false); }

    UpdatePass updatePass() const override { return UpdatePass::Tween; }
    void OnUpdate(float dt) override;

    void play();
    void stop() {
        m_playing = false;
        setNeedsUpdate(false);
    }
    void clear() { m_time = 0.0f; }
    bool isPlaying() const { return m_playing; }
    float time() const { return m_time; }

private:
    bool m_playing = false;
    float m_time = 0.0f;
};

// A swing trail behind a moving point: on, off, or fading out over a time.
class TrailEffect : public Component {
public:
    TrailEffect() { setNeedsUpdate(false); }

    UpdatePass updatePass() const override { return UpdatePass::Tween; }
    void OnUpdate(float dt) override;

    void emit() {
        m_emitting = true;
        m_fadeLeft = 0.0f;
        m_opacity = 1.0f;
        setNeedsUpdate(false);
    }
    void stopNow() {
        m_emitting = false;
        m_opacity = 0.0f;
        fading();
    }
    void fadeOut(float seconds);
    bool emitting() const { return m_emitting; }
    // 1 while emitting, falling to 0 over a fade.
    float opacity() const { return m_opacity; }

private:
    bool m_emitting = false;
    float m_fadeLeft = 0.0f;
    float m_fadeTotal = 0.0f;
    float m_opacity = 0.0f;
    // Only a fade under way changes anything from frame to frame.
    void fading() { setNeedsUpdate(!m_emitting && m_fadeLeft > 0.0f); }
};

} // namespace hs::engine
