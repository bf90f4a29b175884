#include "backends/sdl/pose.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

namespace hs::sdl {

namespace {

constexpr float kPi = 3.14159265f;

struct Key {
    float t;
    float v;
};

// The value at t of keys sorted by time, eased in and out between neighbours.
float sample(std::span<const Key> keys, float t) {
    if (t <= keys.front().t)
        return keys.front().v;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].t) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            const float u = (t - a.t) / (b.t - a.t);
            const float s = u * u * (3.0f - 2.0f * u);
            return a.v + (b.v - a.v) * s;
        }
    }
    return keys.back().v;
}

// Position within a looping clip, 0..1.
float loopPhase(float normalizedTime) {
    if (!std::isfinite(normalizedTime))
        return 0.0f;
    const float f = normalizedTime - std::floor(normalizedTime);
    return std::clamp(f, 0.0f, 1.0f);
}

// Position within a clip that plays once and holds its last pose.
float oncePhase(float normalizedTime) {
    if (!std::isfinite(normalizedTime))
        return 1.0f;
    return std::clamp(normalizedTime, 0.0f, 1.0f);
}

float easeOutCubic(float u) {
    const float v = 1.0f - u;
    return 1.0f - v * v * v;
}

// The hero's swing, one strike period long: wind up behind the head, chop down through
// the monster, and come back to the ready pose. Degrees clockwise from the weapon's
// authored 45 degrees (positive swings it forward and down).
constexpr std::array<Key, 6> kSwing{
    {{0.0f, 25.0f}, {0.30f, -50.0f}, {0.42f, -55.0f}, {0.58f, 105.0f}, {0.70f, 95.0f}, {1.0f, 25.0f}}};
constexpr float kSwingStart = 0.42f;  // where the chop begins
constexpr float kSwingEnd = 0.58f;    // where the blade stops
constexpr float kTrailLength = 0.14f; // how far back in the clip the trail reaches
constexpr float kTrailGone = 0.80f;   // the trail has faded by here
// The body leans back on the wind-up and lunges into the chop.
constexpr std::array<Key, 5> kLungeX{
    {{0.0f, 0.0f}, {0.35f, -0.06f}, {0.55f, 0.16f}, {0.75f, 0.10f}, {1.0f, 0.0f}}};
constexpr std::array<Key, 5> kLungeTilt{
    {{0.0f, 0.0f}, {0.35f, -3.0f}, {0.55f, 6.0f}, {0.80f, 3.0f}, {1.0f, 0.0f}}};
constexpr std::array<Key, 4> kLungeY{{{0.0f, 0.0f}, {0.35f, 0.02f}, {0.58f, -0.05f}, {1.0f, 0.0f}}};

Pose heroPose(Motion motion, float t) {
    Pose p;
    switch (motion) {
    case Motion::Walk: {
        // Two steps per run cycle, a little hop on each; the body leans into the run and the
        // weapon, held up, rocks with the steps.
        const float t2 = loopPhase(t * 2.0f);
        const float hop = std::sin(kPi * t2);
        p.offset.y = 0.12f * hop;
        p.squash = {1.02f - 0.03f * hop, 0.97f + 0.04f * hop};
        p.tilt = 3.0f;
        p.weapon = -12.0f + 6.0f * std::sin(2.0f * kPi * loopPhase(t));
        break;
    }
    case Motion::Fight: {
        const float u = loopPhase(t);
        p.weapon = sample(kSwing, u);
        p.offset = {sample(kLungeX, u), sample(kLungeY, u)};
        p.tilt = sample(kLungeTilt, u);
        if (u >= kSwingStart && u < kTrailGone) {
            p.trailFrom = sample(kSwing, std::max(kSwingStart, u - kTrailLength));
            p.trailTo = sample(kSwing, std::min(u, kSwingEnd));
            p.trailStrength = u < kSwingEnd ? 1.0f : 1.0f - (u - kSwingEnd) / (kTrailGone - kSwingEnd);
        }
        break;
    }
    case Motion::Idle:
    case Motion::Still:
    case Motion::Death: {
        const float b = std::sin(2.0f * kPi * loopPhase(t));
        p.squash = {1.0f - 0.008f * b, 1.0f + 0.015f * b};
        p.weapon = 10.0f + 3.0f * b;
        break;
    }
    }
    return p;
}

Pose monsterPose(Motion motion, float t, bool hovers, float hit) {
    Pose p;
    switch (motion) {
    case Motion::Walk:
        if (hovers) {
            p.offset.y = 0.18f * std::sin(2.0f * kPi * loopPhase(t));
            p.tilt = -4.0f; // leaning into the flight, toward the hero
        } else {
            const float hop = std::sin(kPi * loopPhase(t * 2.0f));
            p.offset.y = 0.10f * hop;
            p.squash = {1.02f - 0.03f * hop, 0.97f + 0.04f * hop};
            p.tilt = 3.0f * std::sin(2.0f * kPi * loopPhase(t)); // a waddle
        }
        break;
    case Motion::Fight:
    case Motion::Idle:
    case Motion::Still: {
        // Breathing (squash only: a still picture is the cheapest to draw).
        const float b = std::sin(2.0f * kPi * loopPhase(t));
        if (hovers)
            p.offset.y = 0.15f * b;
        p.squash = {1.0f - 0.012f * b, 1.0f + 0.025f * b};
        break;
    }
    case Motion::Death: {
        // Knocked backwards (away from the hero, to the right) and sinking; fliers drop.
        const float e = easeOutCubic(oncePhase(t));
        p.tilt = (hovers ? 35.0f : 24.0f) * e;
        p.offset = {0.25f * e, hovers ? -0.9f * e * e : -0.2f * e};
        p.squash = {1.0f, 1.0f - 0.1f * e};
        break;
    }
    }
    // The recoil of a strike follows the hit flash: pushed back and squeezed, fading with it.
    if (motion != Motion::Death && hit > 0.0f) {
        const float k = std::clamp(hit / 0.5f, 0.0f, 1.0f);
        p.offset.x += 0.18f * k;
        p.tilt += 5.0f * k;
        p.squash.x += 0.04f * k;
        p.squash.y -= 0.04f * k;
    }
    return p;
}

Pose petPose(Motion motion, float t, bool hovers) {
    Pose p;
    switch (motion) {
    case Motion::Walk:
        if (hovers) {
            p.offset.y = 0.15f * std::sin(2.0f * kPi * loopPhase(t));
        } else {
            // One hop per cycle, squashed on landing, stretched in the air.
            const float hop = std::sin(kPi * loopPhase(t));
            p.offset.y = 0.28f * hop;
            p.squash = {1.05f - 0.07f * hop, 0.94f + 0.09f * hop};
        }
        break;
    case Motion::Fight: {
        // The action: a pounce up and forward.
        const float j = std::sin(kPi * oncePhase(t));
        p.offset = {0.2f * j, 0.55f * j};
        p.tilt = 8.0f * j;
        p.squash = {1.0f - 0.05f * j, 1.0f + 0.06f * j};
        break;
    }
    case Motion::Idle:
    case Motion::Still:
    case Motion::Death: {
        const float b = std::sin(2.0f * kPi * loopPhase(t));
        if (hovers)
            p.offset.y = 0.12f * b;
        p.squash = {1.0f - 0.01f * b, 1.0f + 0.02f * b};
        break;
    }
    }
    return p;
}

// The tower's two figures, from the diver's graph: the jump arcs from the rim over the
// middle of the shaft with a somersault and sinks into the gold behind the front wall
// (0.9 of the clip is the splash); the rests stretch and hop; the get-item poses bob.
constexpr float kDiveAcross = 5.5f; // world units from the rim to the middle of the shaft
constexpr float kDiveSink = 7.0f;   // deep enough to be hidden by the wall
Pose diverPose(std::string_view state, float t) {
    Pose p;
    if (!std::isfinite(t))
        t = 0.0f;
    if (state.starts_with("jump")) {
        const float u = std::clamp(t / 0.9f, 0.0f, 1.0f);
        const float sink = std::clamp((t - 0.75f) / 0.45f, 0.0f, 1.0f);
        p.offset = {kDiveAcross * u, 2.4f * std::sin(kPi * u) - kDiveSink * sink * sink};
        p.tilt = 200.0f * easeOutCubic(u);
    } else if (state.starts_with("rest")) {
        const float u = oncePhase(t);
        const float b = std::sin(kPi * u);
        if (state.ends_with("02")) {
            p.offset = {0.0f, 0.6f * std::fabs(std::sin(2.0f * kPi * u))};
        } else {
            p.squash = {1.0f - 0.05f * b, 1.0f + 0.08f * b};
            p.tilt = 8.0f * std::sin(2.0f * kPi * u);
        }
    } else if (state.starts_with("getitem")) {
        const float u = loopPhase(t);
        p.offset = {0.0f, 0.35f * std::fabs(std::sin(2.0f * kPi * u))};
        p.tilt = 4.0f * std::sin(2.0f * kPi * u);
    } else {
        const float b = std::sin(2.0f * kPi * loopPhase(t));
        p.squash = {1.0f - 0.01f * b, 1.0f + 0.02f * b};
    }
    return p;
}

} // namespace

ModelKind modelKindOf(std::string_view visual) {
    if (visual == "hero")
        return ModelKind::Hero;
    if (visual.starts_with("monster") || visual.starts_with("elite") || visual.starts_with("boss"))
        return ModelKind::Monster;
    if (visual.starts_with("pet_") && visual != "pet_attack")
        return ModelKind::Pet;
    return ModelKind::Prop;
}

bool hoversInPlace(std::string_view visual) {
    return visual == "monster_03" || visual == "monster/03" || visual == "monster_09" ||
           visual == "monster/09" || visual == "pet_2" || visual == "pet/2";
}

bool isWeapon(std::string_view visual) {
    return visual.starts_with("weapon_") || visual.starts_with("weapon/");
}

std::optional<std::string_view> handPictureOf(std::string_view holderVisual) {
    if (holderVisual == "hero")
        return std::string_view("world/hero_hand");
    return std::nullopt;
}

Motion motionOf(std::string_view state) {
    if (state.starts_with("move") || state.starts_with("walk") || state.starts_with("run"))
        return Motion::Walk;
    if (state.starts_with("attack") || state.starts_with("fight"))
        return Motion::Fight;
    if (state.starts_with("die") || state.starts_with("death"))
        return Motion::Death;
    if (state.starts_with("idle") || state.starts_with("wait"))
        return Motion::Idle;
    return Motion::Still;
}

Pose poseOf(const PoseInput& in) {
    if (in.visual.starts_with("diver"))
        return diverPose(in.state, in.normalizedTime);
    const Motion motion = motionOf(in.state);
    switch (modelKindOf(in.visual)) {
    case ModelKind::Hero:
        return heroPose(motion, in.normalizedTime);
    case ModelKind::Monster:
        return monsterPose(motion, in.normalizedTime, hoversInPlace(in.visual), in.hit);
    case ModelKind::Pet:
        return petPose(motion, in.normalizedTime, hoversInPlace(in.visual));
    case ModelKind::Prop:
        break;
    }
    return {};
}

EffectLook effectLookAt(float time, float duration) {
    if (!(duration > 0.0f) || !std::isfinite(time))
        return {};
    const float u = std::clamp(time / duration, 0.0f, 1.0f);
    const float open = std::min(1.0f, u / 0.4f);
    EffectLook look;
    look.scale = 0.55f + 0.65f * (1.0f - (1.0f - open) * (1.0f - open));
    look.alpha = u < 0.5f ? 1.0f : (1.0f - u) / 0.5f;
    return look;
}

ShadowLook shadowAt(float height) {
    const float h = std::isfinite(height) ? std::max(0.0f, height) : 0.0f;
    return {1.0f / (1.0f + 0.18f * h), std::clamp(1.0f - h / 7.0f, 0.25f, 1.0f)};
}

DrawBand drawBandOf(std::string_view visual) {
    if (visual == "battle_backdrop" || visual == "tower_backdrop")
        return DrawBand::Backdrop;
    if (visual.starts_with("map_") || visual.starts_with("map/"))
        return visual.ends_with("_far") ? DrawBand::FarLayer : DrawBand::Map;
    return DrawBand::World;
}

} // namespace hs::sdl
