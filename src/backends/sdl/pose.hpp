#pragma once
// How the renderer brings the game's flat pictures to life: from a model's kind (its visual
// id), the state and normalized time of its animator and the strength of its hit flash, the
// offset, tilt and squash of the whole picture, and for the hero the swing of the weapon
// about its grip with the trail it leaves. Also how effects pop and fade, how ground
// shadows shrink with height, and which pictures are backgrounds drawn behind everything.
//
// Pure functions of what the scene already holds: the renderer asks every frame and never
// writes anything back, so a picture of the same moment always looks the same.

#include "platform/math.hpp"

#include <optional>
#include <string_view>

namespace hs::sdl {

// The line the hero and the monsters stand on (their z in the battle); the map strips are
// painted so that their path lies there.
inline constexpr float kActorLineZ = 1.53f;

// What a visual id is, as far as posing goes.
enum class ModelKind { Prop, Hero, Monster, Pet };
ModelKind modelKindOf(std::string_view visual);
// Fliers bob in the air instead of stepping: the bat, the ghost and the owl.
bool hoversInPlace(std::string_view visual);
// Weapons swing about their grip (their anchor).
bool isWeapon(std::string_view visual);
// The picture drawn over a weapon at the hand of a model that holds one, if any.
std::optional<std::string_view> handPictureOf(std::string_view holderVisual);

// What an animator state shows, whatever a graph calls it.
enum class Motion { Still, Walk, Idle, Fight, Death };
Motion motionOf(std::string_view state);

struct PoseInput {
    std::string_view visual;
    std::string_view state;
    float normalizedTime = 0.0f; // of the state; looping clips count on past 1
    float hit = 0.0f;            // the hit flash's strength, 0.5 right after a strike, falling to 0
};

struct Pose {
    platform::Vec2 offset;       // world units, x right, y up
    float tilt = 0.0f;           // degrees clockwise on screen, about the model's anchor
    platform::Vec2 squash{1, 1}; // scale about the anchor
    float weapon = 0.0f;         // degrees clockwise, the weapon about its grip
    float trailFrom = 0.0f;      // weapon angles the swing trail spans (from the oldest)
    float trailTo = 0.0f;
    float trailStrength = 0.0f; // 0: no trail in this part of the clip
};
Pose poseOf(const PoseInput& in);

// A burst effect (hit star, pet action) at `time` of its `duration`: it pops open and fades.
struct EffectLook {
    float scale = 1.0f;
    float alpha = 1.0f;
};
EffectLook effectLookAt(float time, float duration);

// A ground shadow under something `height` units up: smaller and fainter the higher it is.
struct ShadowLook {
    float scale = 1.0f;
    float alpha = 1.0f;
};
ShadowLook shadowAt(float height);

// Draw bands, back to front: the battle's fixed backdrop, the far layers, the maps, and then
// everything else by depth. Maps and far layers are strips that tile sideways.
enum class DrawBand { Backdrop, FarLayer, Map, World };
DrawBand drawBandOf(std::string_view visual);

} // namespace hs::sdl
