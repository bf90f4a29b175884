// The world half of SceneRenderer: backdrop, tiled map strips, ground shadows, and the
// posed models with the hero's weapon, its swing trail and his hand.

#include "backends/sdl/pose.hpp"
#include "backends/sdl/render_util.hpp"
#include "backends/sdl/scene_renderer.hpp"
#include "engine/animator.hpp"
#include "engine/camera.hpp"
#include "engine/effects.hpp"
#include "platform/log.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace hs::sdl {

namespace {

using platform::Colour;
using platform::Vec2;
using platform::Vec3;

constexpr float kDegrees = 3.14159265f / 180.0f;
// A hit flash weaker than this is the faint remainder the monster leaves behind when its
// flash runs out; drawing it would only cost a second pass.
constexpr float kVisibleFlash = 0.12f;

float zRotationOf(const engine::SceneObject& o) {
    float z = 0.0f;
    for (const engine::SceneObject* p = &o; p != nullptr; p = p->parent())
        z += p->localEulerAngles().z;
    return z;
}

// The nearest object from o upward that has an animator: the model o is a part of.
const engine::SceneObject* posedRootOf(const engine::SceneObject& o) {
    for (const engine::SceneObject* p = &o; p != nullptr; p = p->parent())
        if (p->getComponent<engine::Animator>() != nullptr)
            return p;
    return nullptr;
}

// stillHits: reduced motion, where a strike neither flashes nor pushes the monster back.
Pose poseOfModel(const engine::SceneObject& root, bool stillHits) {
    const auto* animator = root.getComponent<engine::Animator>();
    if (animator == nullptr)
        return {};
    PoseInput in;
    in.visual = root.visual;
    in.state = animator->currentStateName();
    in.normalizedTime = animator->normalizedTime();
    const auto hit = root.material.colours.find("_HitColor");
    if (!stillHits && hit != root.material.colours.end() && hit->second.a > 0.0f)
        in.hit = std::max({hit->second.r, hit->second.g, hit->second.b});
    return poseOf(in);
}

// A UI offset turned clockwise on screen (UI y points up).
Vec2 turnClockwise(Vec2 d, float degrees) {
    const float a = degrees * kDegrees;
    const float c = std::cos(a), s = std::sin(a);
    return {d.x * c + d.y * s, -d.x * s + d.y * c};
}

} // namespace

struct SceneRenderer::Placement {
    Vec2 ui;              // the picture's anchor, in UI units
    float sx = 1, sy = 1; // UI units per picture pixel
    float angle = 0;      // clockwise degrees of the whole model
    Pose pose;            // of the model the object belongs to
    const engine::SceneObject* root = nullptr;
    float alpha = 1;    // what an effect's fade leaves
    float squashed = 1; // the squash already in sx and sy (stretched, not rasterized)
};

SDL_Texture* SceneRenderer::shadowTexture() {
    if (m_shadow != nullptr)
        return m_shadow;
    // The shadow's colour with an alpha that falls off from the middle: full to 0.7 of the
    // radius, then fading to nothing at the edge, as the art's own shadows were drawn.
    constexpr int w = 96, h = 48;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr)
        return nullptr;
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / (w / 2.0f) - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / (h / 2.0f) - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = r < 0.7f ? 1.0f - 0.3f * r / 0.7f : r < 1.0f ? 0.7f * (1.0f - r) / 0.3f : 0.0f;
            px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, 0x2B, 0x1D, 0x14, colourByte(a));
        }
    m_shadow = SDL_CreateTextureFromSurface(m_renderer, s);
    SDL_FreeSurface(s);
    if (m_shadow != nullptr) {
        SDL_SetTextureBlendMode(m_shadow, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(m_shadow, SDL_ScaleModeLinear);
    }
    return m_shadow;
}

void SceneRenderer::drawWorld(const engine::Scene& scene, const engine::Camera& camera) {
    using Item = WorldItem;
    std::vector<Item>& items = m_worldItems;
    items.clear();
    const engine::SceneObject* ui = &scene.uiRoot();
    std::vector<const engine::SceneObject*>& stack = m_worldStack;
    stack.clear();
    const auto roots = scene.roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        stack.push_back(*it);
    while (!stack.empty()) {
        const engine::SceneObject* o = stack.back();
        stack.pop_back();
        if (o == ui || !o->activeSelf())
            continue;
        const int layer = o->layer();
        if (!o->visual.empty() && layer >= 0 && layer < 32 && ((camera.cullingMask >> layer) & 1u) != 0) {
            // A trail has no picture of its own: its weapon draws it. A burst that is not
            // playing shows nothing.
            const auto* burst = o->getComponent<engine::ParticleEffect>();
            if (o->getComponent<engine::TrailEffect>() == nullptr &&
                (burst == nullptr || burst->isPlaying())) {
                if (auto file = artFileForVisual(o->visual))
                    items.push_back({o, o->position().z, drawBandOf(o->visual), std::move(*file)});
                else if (m_badVisuals.insert(o->visual).second)
                    platform::log::warning("art: visual id '" + o->visual + "' of " + o->path() +
                                           " is not a picture name; not drawn");
            }
        }
        const auto children = o->children();
        for (auto c = children.rbegin(); c != children.rend(); ++c)
            stack.push_back(*c);
    }
    // Backgrounds first whatever their depth; then far (larger z) first, equal depths in
    // tree order.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.band != b.band)
            return a.band < b.band;
        return a.z > b.z;
    });

    // The backdrop only shows where no opaque strip covers the view.
    bool covered = false;
    for (const Item& item : items)
        if (item.band == DrawBand::FarLayer || item.band == DrawBand::Map)
            covered = covered || m_art.get(item.file, m_box.scale).opaque;

    bool shadowsDrawn = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        switch (item.band) {
        case DrawBand::Backdrop:
            if (!covered)
                drawModel(camera, *item.object, item.file);
            break;
        case DrawBand::FarLayer:
        case DrawBand::Map:
            drawStrip(camera, *item.object, item.file);
            break;
        case DrawBand::World:
            if (!shadowsDrawn) {
                // Every shadow lies on the ground, under every model.
                for (std::size_t j = i; j < items.size(); ++j)
                    drawShadow(camera, *items[j].object, items[j].file);
                shadowsDrawn = true;
            }
            drawModel(camera, *item.object, item.file);
            break;
        }
    }
}

void SceneRenderer::drawStrip(const engine::Camera& camera, const engine::SceneObject& o,
                              const std::string& file) {
    // Drawn one to one with the UI, its path on the actors' line, and repeated side by side
    // across the whole view: a scrolling map never shows its end.
    const std::optional<ArtInfo> info = m_art.info(file);
    if (!info) {
        drawModel(camera, o, file); // the placeholder shows where the missing strip is
        return;
    }
    const float w = info->size.x, h = info->size.y;
    const Vec2 anchor = info->anchor ? *info->anchor : Vec2{w / 2.0f, h};
    const Vec2 at = camera.worldToUi(o.position());
    const float feet = camera.worldToUi({0.0f, 0.0f, kActorLineZ}).y;
    const float top = feet + anchor.y;
    const float left = at.x - anchor.x;
    const float viewLeft = -kUiWidth / 2.0f, viewRight = kUiWidth / 2.0f;
    const float first = left - w * std::ceil((left - viewLeft) / w);
    const ArtCache::Art art = m_art.get(file, m_box.scale);
    for (float x = first; x < viewRight; x += w) {
        const SDL_FRect dst = windowRect(x, top - h, x + w, top);
        drawPicture(art, dst, m_box.scale, 1.0f, SDL_Color{255, 255, 255, 255}, 1.0f, 0.0, SDL_FLIP_NONE,
                    SDL_BLENDMODE_BLEND);
    }
}

SceneRenderer::Placement SceneRenderer::place(const engine::Camera& camera,
                                              const engine::SceneObject& o) const {
    Placement at;
    const engine::Projection& p = camera.projection;
    const float unitsPerWorldUnit = std::hypot(p.axisX.x, p.axisX.y);
    const Vec3 wp = o.position();
    const Vec3 ls = o.lossyScale();
    const float k = camera.scaleAt(wp) * unitsPerWorldUnit / kWorldArtPixelsPerUnit;
    at.ui = camera.worldToUi(wp);
    at.sx = k * std::fabs(ls.x);
    at.sy = k * std::fabs(ls.y);
    at.angle = -zRotationOf(o);
    at.root = posedRootOf(o);
    if (at.root != nullptr) {
        at.pose = poseOfModel(*at.root, m_reducedMotion);
        // The software renderer leaves the squash out: stretching a picture anew every frame
        // is the slowest thing it does, and a few percent of squash is not worth it there.
        if (m_software)
            at.pose.squash = {1, 1};
        // The model turns and squashes about its anchor; its parts go with it, but only the
        // body squashes (a sword does not breathe).
        const Vec3 rp = at.root->position();
        const Vec2 origin = camera.worldToUi(rp);
        Vec2 d = at.ui - origin;
        d = {d.x * at.pose.squash.x, d.y * at.pose.squash.y};
        d = turnClockwise(d, at.pose.tilt);
        at.ui = origin + d + at.pose.offset * (camera.scaleAt(rp) * unitsPerWorldUnit);
        if (at.root == &o) {
            at.sx *= at.pose.squash.x;
            at.sy *= at.pose.squash.y;
            at.squashed = std::max(at.pose.squash.x, at.pose.squash.y);
        }
        at.angle += at.pose.tilt;
    }
    if (const auto* burst = o.getComponent<engine::ParticleEffect>()) {
        const EffectLook look = effectLookAt(burst->time(), burst->duration);
        at.sx *= look.scale;
        at.sy *= look.scale;
        at.alpha = look.alpha;
    }
    return at;
}

void SceneRenderer::drawPlaced(const std::string& file, const Placement& at, float angle, SDL_Color tint,
                               float alpha, std::optional<Colour> flash, bool flip) {
    const std::optional<ArtInfo> info = m_art.info(file);
    const Vec2 size = info ? info->size : Vec2{100.0f, 100.0f};
    Vec2 anchor = info && info->anchor ? *info->anchor : Vec2{size.x / 2.0f, size.y};
    if (flip)
        anchor.x = size.x - anchor.x;
    const float left = at.ui.x - anchor.x * at.sx, top = at.ui.y + anchor.y * at.sy;
    const SDL_FRect dst = windowRect(left, top - size.y * at.sy, left + size.x * at.sx, top);
    // Rasterized without the pose's squash, which only stretches the copy: a breathing model
    // must not make a new texture every frame.
    const float pixelScale = std::max(at.sx, at.sy) / std::max(at.squashed, 0.01f) * m_box.scale;
    const ArtCache::Art art = m_art.get(file, pixelScale);
    const SDL_FPoint centre{anchor.x * at.sx * m_box.scale, anchor.y * at.sy * m_box.scale};
    // Tilts too small to see are not worth a rotated copy.
    const double turn = std::fabs(angle) < 0.3f ? 0.0 : static_cast<double>(angle);
    const SDL_RendererFlip f = flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    drawPicture(art, dst, pixelScale, 1.0f, tint, alpha, turn, f, SDL_BLENDMODE_BLEND, &centre);
    if (flash && (flash->r + flash->g + flash->b) > kVisibleFlash && flash->a > 0.0f)
        drawPicture(art, dst, pixelScale, 1.0f, toSdlColor(*flash), alpha * flash->a, turn, f,
                    SDL_BLENDMODE_ADD, &centre);
}

void SceneRenderer::drawShadow(const engine::Camera& camera, const engine::SceneObject& o,
                               const std::string& file) {
    const std::optional<ArtInfo> info = m_art.info(file);
    if (!info || !info->shadow)
        return;
    const float alpha = std::clamp(o.material.getFloat("_Alpha", 1.0f), 0.0f, 1.0f);
    if (alpha <= 0.0f)
        return;
    // The shadow is part of the model's look, so it fades with the model's _Alpha instead of
    // vanishing when a fading model stops casting real shadows.
    const Placement at = place(camera, o);
    const Vec3 wp = o.position();
    const float height = wp.y + at.pose.offset.y;
    const ShadowLook look = shadowAt(height);
    const engine::Projection& p = camera.projection;
    const Vec3 ground{wp.x, 0.0f, wp.z};
    const float unitsPerWorldUnit = std::hypot(p.axisX.x, p.axisX.y);
    const float k = camera.scaleAt(ground) * unitsPerWorldUnit / kWorldArtPixelsPerUnit;
    const Vec3 ls = o.lossyScale();
    const Vec2 centre = camera.worldToUi(ground) + Vec2{at.pose.offset.x * k * kWorldArtPixelsPerUnit, 0.0f} +
                        Vec2{info->shadow->centre.x * k * std::fabs(ls.x), -info->shadow->centre.y * k};
    const float rx = info->shadow->radii.x * k * std::fabs(ls.x) * look.scale;
    const float ry = info->shadow->radii.y * k * std::fabs(ls.y) * look.scale;
    SDL_Texture* t = shadowTexture();
    if (t == nullptr || rx <= 0.0f || ry <= 0.0f)
        return;
    const Uint8 a = colourByte(info->shadow->opacity * look.alpha * alpha * at.alpha);
    if (a == 0)
        return;
    SDL_SetTextureAlphaMod(t, a);
    const SDL_FRect dst = windowRect(centre.x - rx, centre.y - ry, centre.x + rx, centre.y + ry);
    SDL_RenderCopyF(m_renderer, t, nullptr, &dst);
}

void SceneRenderer::drawSwingTrail(const engine::SceneObject& weapon, const Placement& at,
                                   const ArtInfo& info) {
    if (!info.trail || at.pose.trailStrength <= 0.0f)
        return;
    // The trail object sits beside the weapon in the hand; it says whether the trail is on
    // and how far it has faded.
    float opacity = 0.0f;
    if (const engine::SceneObject* hand = weapon.parent())
        for (const engine::SceneObject* c : hand->children())
            if (const auto* trail = c->getComponent<engine::TrailEffect>();
                trail != nullptr && c->activeSelf())
                opacity = std::max(opacity, trail->opacity());
    const float strength = opacity * at.pose.trailStrength;
    if (strength <= 0.01f)
        return;
    // A crescent swept by the blade segment from the oldest angle to the newest, clear at
    // its old end and bright at the blade.
    constexpr int kSteps = 10;
    const Vec2 grip = m_box.uiToWindow(at.ui);
    const float kx = at.sx * m_box.scale, ky = at.sy * m_box.scale;
    const platform::Vec4 seg = *info.trail;
    std::array<SDL_Vertex, 2 * (kSteps + 1)> v{};
    for (int i = 0; i <= kSteps; ++i) {
        const float u = static_cast<float>(i) / kSteps;
        const float a = (at.angle + at.pose.trailFrom + (at.pose.trailTo - at.pose.trailFrom) * u) * kDegrees;
        const float c = std::cos(a), s = std::sin(a);
        // Picture pixels (y down) turned clockwise on screen.
        const auto point = [&](float x, float y) {
            return SDL_FPoint{grip.x + (x * c - y * s) * kx, grip.y + (x * s + y * c) * ky};
        };
        const Uint8 alpha = colourByte(strength * 0.8f * u * u);
        v[static_cast<std::size_t>(2 * i)] = {point(seg.x, seg.y), SDL_Color{255, 250, 232, alpha}, {0, 0}};
        v[static_cast<std::size_t>(2 * i + 1)] = {
            point(seg.z, seg.w), SDL_Color{255, 230, 170, colourByte(strength * 0.25f * u)}, {0, 0}};
    }
    std::array<int, 6 * kSteps> index{};
    for (int i = 0; i < kSteps; ++i) {
        const int o = 2 * i;
        const std::array<int, 6> quad{o, o + 1, o + 2, o + 1, o + 3, o + 2};
        std::copy(quad.begin(), quad.end(), index.begin() + 6 * i);
    }
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(m_renderer, nullptr, v.data(), static_cast<int>(v.size()), index.data(),
                       static_cast<int>(index.size()));
}

void SceneRenderer::drawModel(const engine::Camera& camera, const engine::SceneObject& o,
                              const std::string& file) {
    const engine::Material& m = o.material;
    const float alpha = std::clamp(m.getFloat("_Alpha", 1.0f), 0.0f, 1.0f);
    if (alpha <= 0.0f)
        return;
    Placement at = place(camera, o);
    if (!m_art.info(file)) {
        // A missing model still shows where it is, at the size of its bounds (in world
        // units, of a 100-pixel placeholder).
        at.sx *= std::max(0.2f, o.bounds.x) * kWorldArtPixelsPerUnit / 100.0f;
        at.sy *= std::max(0.2f, o.bounds.y) * kWorldArtPixelsPerUnit / 100.0f;
    }
    const Colour tint = m.getColour("_Color", {1, 1, 1, 1});
    std::optional<Colour> flash;
    if (auto hit = m.colours.find("_HitColor"); hit != m.colours.end() && !m_reducedMotion)
        flash = hit->second;
    const bool flip = o.lossyScale().x < 0.0f;
    const float shown = alpha * tint.a * at.alpha;

    if (!isWeapon(o.visual) || at.root == nullptr) {
        drawPlaced(file, at, at.angle, toSdlColor(tint), shown, flash, flip);
        return;
    }
    // A weapon in a hand: the trail behind it, the weapon swung about its grip, and the hand
    // closed over the grip on top.
    if (const std::optional<ArtInfo> info = m_art.info(file))
        drawSwingTrail(o, at, *info);
    drawPlaced(file, at, at.angle + at.pose.weapon, toSdlColor(tint), shown, flash, flip);
    if (const auto hand = handPictureOf(at.root->visual)) {
        const float rootAlpha = std::clamp(at.root->material.getFloat("_Alpha", 1.0f), 0.0f, 1.0f);
        drawPlaced(std::string(*hand), at, at.angle, SDL_Color{255, 255, 255, 255}, rootAlpha, std::nullopt,
                   false);
    }
}

} // namespace hs::sdl
