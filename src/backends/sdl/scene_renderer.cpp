#include "backends/sdl/scene_renderer.hpp"

#include "backends/sdl/render_util.hpp"
#include "engine/camera.hpp"
#include "engine/recycling_list.hpp"
#include "engine/widgets.hpp"
#include "platform/log.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

namespace hs::sdl {

namespace {

using platform::Colour;
using platform::Vec2;
using platform::Vec3;

Uint8 byte(float v) {
    return colourByte(v);
}
SDL_Color toColor(Colour c) {
    return toSdlColor(c);
}

// Decodes one UTF-8 code point at i (advancing i); invalid bytes read as U+FFFD.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80)
        return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0)
        return 0xFFFD;
    char32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

// Draw order of a child among its siblings: its first widget's depth.
int depthOf(const engine::SceneObject& o) {
    if (auto* w = o.getComponent<engine::Widget>())
        return w->depth;
    return 0;
}

float zRotation(const engine::SceneObject& o) {
    float z = 0.0f;
    for (const engine::SceneObject* p = &o; p != nullptr; p = p->parent())
        z += p->localEulerAngles().z;
    return z;
}

// A rounded band between a box and the box inset by `thick`, filled in one colour. Fixed
// storage: the focus ring is drawn every frame the keys' focus shows.
void fillRoundedBand(SDL_Renderer* r, const SDL_FRect& box, float radius, float thick, SDL_Color colour) {
    constexpr int kSteps = 6;                 // segments per corner
    constexpr int kPoints = 4 * (kSteps + 1); // around the box
    constexpr float kQuarter = 1.5707963267948966f;
    std::array<SDL_Vertex, 2 * kPoints> v{};
    std::array<int, 6 * kPoints> index{};
    const float inner = std::max(0.0f, radius - thick);
    for (int corner = 0; corner < 4; ++corner) {
        // Corners clockwise on the screen from the top right; y grows downwards.
        const bool right = corner == 0 || corner == 1;
        const bool bottom = corner == 1 || corner == 2;
        const float cxOut = right ? box.x + box.w - radius : box.x + radius;
        const float cyOut = bottom ? box.y + box.h - radius : box.y + radius;
        for (int k = 0; k <= kSteps; ++k) {
            const float a = kQuarter * (static_cast<float>(corner) - 1.0f + static_cast<float>(k) / kSteps);
            const float c = std::cos(a);
            const float sn = std::sin(a);
            const auto i = static_cast<std::size_t>(corner * (kSteps + 1) + k);
            v[2 * i] = {{cxOut + c * radius, cyOut + sn * radius}, colour, {0, 0}};
            v[2 * i + 1] = {{cxOut + c * inner, cyOut + sn * inner}, colour, {0, 0}};
        }
    }
    for (int i = 0; i < kPoints; ++i) {
        const int a = 2 * i;
        const int b = 2 * ((i + 1) % kPoints);
        const std::array<int, 6> quad{a, a + 1, b, a + 1, b + 1, b};
        std::copy(quad.begin(), quad.end(), index.begin() + 6 * i);
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), index.data(),
                       static_cast<int>(index.size()));
}

} // namespace

int languageForText(std::string_view utf8, int current) {
    bool han = false;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = nextCodePoint(utf8, i);
        if ((cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0x1100 && cp <= 0x11FF) ||
            (cp >= 0x3130 && cp <= 0x318F))
            return 0;
        if (cp >= 0x3040 && cp <= 0x30FF)
            return 2;
        if ((cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3400 && cp <= 0x4DBF))
            han = true;
    }
    if (han && current != 2 && current != 3)
        return 3;
    return current;
}

int languageFromLocalization(std::string_view name) {
    if (name == "Korean")
        return 0;
    if (name == "Japanese")
        return 2;
    if (name == "TChinese")
        return 3;
    return 1;
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, std::filesystem::path artRoot, FontLibrary& fonts)
    : m_renderer(renderer), m_art(renderer, std::move(artRoot)), m_text(renderer, fonts) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
        m_software = true;
        m_art.setExactSizes(true);
    }
}

SceneRenderer::~SceneRenderer() {
    clearComposites();
    if (m_shadow != nullptr)
        SDL_DestroyTexture(m_shadow);
}

void SceneRenderer::clearComposites() {
    for (auto& [key, texture] : m_composites)
        if (texture != nullptr)
            SDL_DestroyTexture(texture);
    m_composites.clear();
    for (auto& [key, turned] : m_turned)
        if (turned.texture != nullptr)
            SDL_DestroyTexture(turned.texture);
    m_turned.clear();
    m_turnedBytes = 0;
}

namespace {
// Turned copies are made every few degrees: finer than a swing moves in one frame, and few
// enough that a whole swing fits in the cache.
constexpr double kTurnStep = 4.0;
constexpr std::size_t kTurnedBudget = 64u << 20; // bytes of turned copies kept at most
} // namespace

bool SceneRenderer::copyTurned(SDL_Texture* t, int tw, int th, const SDL_FRect& d, double angle,
                               const SDL_FPoint* center, SDL_RendererFlip flip, SDL_BlendMode blend) {
    // The software renderer turns a picture by scaling and rotating a copy of all of it on
    // every call; a few turned copies made once cost a plain copy each frame instead.
    if (tw <= 0 || th <= 0 || d.w <= 0.0f || d.h <= 0.0f)
        return false;
    const float kx = static_cast<float>(tw) / d.w, ky = static_cast<float>(th) / d.h;
    const SDL_FPoint c = center != nullptr ? *center : SDL_FPoint{d.w / 2.0f, d.h / 2.0f};
    const int px = static_cast<int>(std::lround(c.x * kx)), py = static_cast<int>(std::lround(c.y * ky));
    const int step = static_cast<int>(std::lround(angle / kTurnStep));
    const auto key = std::make_tuple(static_cast<const void*>(t), step, px, py, static_cast<int>(flip));
    auto it = m_turned.find(key);
    if (it == m_turned.end()) {
        const double a = static_cast<double>(step) * kTurnStep * 3.14159265358979 / 180.0;
        const double ca = std::cos(a), sa = std::sin(a);
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
        bool first = true;
        for (const auto& [cx, cy] :
             {std::pair{0, 0}, std::pair{tw, 0}, std::pair{0, th}, std::pair{tw, th}}) {
            const double x = cx - px, y = cy - py;
            const double rx = x * ca - y * sa, ry = x * sa + y * ca; // clockwise, y down
            minX = first ? rx : std::min(minX, rx);
            maxX = first ? rx : std::max(maxX, rx);
            minY = first ? ry : std::min(minY, ry);
            maxY = first ? ry : std::max(maxY, ry);
            first = false;
        }
        Turned turned;
        turned.w = static_cast<int>(std::ceil(maxX) - std::floor(minX)) + 2;
        turned.h = static_cast<int>(std::ceil(maxY) - std::floor(minY)) + 2;
        turned.pivotX = static_cast<float>(1.0 - std::floor(minX));
        turned.pivotY = static_cast<float>(1.0 - std::floor(minY));
        const std::size_t bytes =
            static_cast<std::size_t>(turned.w) * static_cast<std::size_t>(turned.h) * 4u;
        if (m_turnedBytes + bytes > kTurnedBudget) {
            for (auto& [k, old] : m_turned)
                if (old.texture != nullptr)
                    SDL_DestroyTexture(old.texture);
            m_turned.clear();
            m_turnedBytes = 0;
        }
        turned.texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                           turned.w, turned.h);
        if (turned.texture != nullptr) {
            SDL_Texture* previous = SDL_GetRenderTarget(m_renderer);
            SDL_Rect clip{};
            const bool clipped = SDL_RenderIsClipEnabled(m_renderer) == SDL_TRUE;
            if (clipped)
                SDL_RenderGetClipRect(m_renderer, &clip);
            Uint8 r = 255, g = 255, b = 255, alpha = 255;
            SDL_GetTextureColorMod(t, &r, &g, &b);
            SDL_GetTextureAlphaMod(t, &alpha);
            SDL_SetRenderTarget(m_renderer, turned.texture);
            SDL_RenderSetClipRect(m_renderer, nullptr);
            SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
            SDL_RenderClear(m_renderer);
            SDL_SetTextureColorMod(t, 255, 255, 255);
            SDL_SetTextureAlphaMod(t, 255);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
            const SDL_FRect at{turned.pivotX - static_cast<float>(px), turned.pivotY - static_cast<float>(py),
                               static_cast<float>(tw), static_cast<float>(th)};
            const SDL_FPoint pivot{static_cast<float>(px), static_cast<float>(py)};
            SDL_RenderCopyExF(m_renderer, t, nullptr, &at, static_cast<double>(step) * kTurnStep, &pivot,
                              flip);
            SDL_SetTextureColorMod(t, r, g, b);
            SDL_SetTextureAlphaMod(t, alpha);
            SDL_SetTextureBlendMode(t, blend);
            SDL_SetRenderTarget(m_renderer, previous);
            if (clipped)
                SDL_RenderSetClipRect(m_renderer, &clip);
            SDL_SetTextureBlendMode(turned.texture, SDL_BLENDMODE_BLEND);
            m_turnedBytes += bytes;
        }
        it = m_turned.emplace(key, turned).first;
    }
    const Turned& turned = it->second;
    if (turned.texture == nullptr)
        return false;
    Uint8 r = 255, g = 255, b = 255, alpha = 255;
    SDL_GetTextureColorMod(t, &r, &g, &b);
    SDL_GetTextureAlphaMod(t, &alpha);
    SDL_SetTextureColorMod(turned.texture, r, g, b);
    SDL_SetTextureAlphaMod(turned.texture, alpha);
    SDL_SetTextureBlendMode(turned.texture, blend == SDL_BLENDMODE_NONE ? SDL_BLENDMODE_BLEND : blend);
    const float sx = d.w / static_cast<float>(tw), sy = d.h / static_cast<float>(th);
    SDL_FRect out{d.x + c.x - turned.pivotX * sx, d.y + c.y - turned.pivotY * sy,
                  static_cast<float>(turned.w) * sx, static_cast<float>(turned.h) * sy};
    if (std::fabs(sx - 1.0f) * static_cast<float>(tw) <= 1.01f &&
        std::fabs(sy - 1.0f) * static_cast<float>(th) <= 1.01f)
        out = {std::round(out.x), std::round(out.y), static_cast<float>(turned.w),
               static_cast<float>(turned.h)};
    SDL_RenderCopyF(m_renderer, turned.texture, nullptr, &out);
    return true;
}

void SceneRenderer::drawPlaceholder(const SDL_FRect& dst, float alpha) {
    // Magenta and black checks in a white frame, filled rather than stretched from a texture
    // so that even a placeholder the size of the screen costs next to nothing.
    const SDL_FRect r{std::floor(dst.x), std::floor(dst.y), std::ceil(dst.w), std::ceil(dst.h)};
    const float frame = std::clamp(std::min(r.w, r.h) / 16.0f, 1.0f, 6.0f);
    SDL_SetRenderDrawBlendMode(m_renderer, alpha >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_renderer, 255, 255, 255, byte(alpha));
    SDL_RenderFillRectF(m_renderer, &r);
    const SDL_FRect inner{r.x + frame, r.y + frame, r.w - 2 * frame, r.h - 2 * frame};
    if (inner.w <= 0 || inner.h <= 0)
        return;
    const float cw = inner.w / 4.0f, ch = inner.h / 4.0f;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            if ((x + y) % 2 == 0)
                SDL_SetRenderDrawColor(m_renderer, 255, 0, 200, byte(alpha));
            else
                SDL_SetRenderDrawColor(m_renderer, 20, 0, 20, byte(alpha));
            const SDL_FRect c{inner.x + cw * static_cast<float>(x), inner.y + ch * static_cast<float>(y), cw,
                              ch};
            SDL_RenderFillRectF(m_renderer, &c);
        }
}

SDL_FRect SceneRenderer::windowRect(float left, float bottom, float right, float top) const {
    const Vec2 a = m_box.uiToWindow({left, top});
    const Vec2 b = m_box.uiToWindow({right, bottom});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

void SceneRenderer::render(const engine::Scene& scene, const Letterbox& box) {
    m_box = box;
    if (std::fabs(box.scale - m_lastScale) > 1e-4f) {
        // Textures rasterized for the old window size would only pile up.
        clearComposites();
        m_art.clear();
        m_text.clear();
        m_lastScale = box.scale;
    }
    if (const engine::Readability* r = scene.services().readability) {
        if (r->textPercent() != m_textPercent) {
            // Every line was laid out at the old size: lay them out again once.
            m_text.clear();
            m_textPercent = r->textPercent();
        }
        m_reducedMotion = r->reducedMotion();
    }
    m_language = scene.services().localization != nullptr
                     ? languageFromLocalization(scene.services().localization->language)
                     : 1;

    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, 9, 12, 26, 255); // the bars beside the UI root
    SDL_RenderClear(m_renderer);

    const SDL_Rect viewport{
        static_cast<int>(std::floor(box.offsetX)), static_cast<int>(std::floor(box.offsetY)),
        static_cast<int>(std::ceil(box.viewportWidth())), static_cast<int>(std::ceil(box.viewportHeight()))};
    SDL_SetRenderDrawColor(m_renderer, 20, 26, 51, 255);
    SDL_RenderFillRect(m_renderer, &viewport);
    SDL_RenderSetClipRect(m_renderer, &viewport);

    // Cameras first, lower depth first; each sees the layers of its mask.
    m_cameras.clear();
    for (engine::SceneObject* root : scene.roots())
        for (engine::Camera* c : root->getComponentsInChildren<engine::Camera>(false))
            if (c->isActiveAndEnabled())
                m_cameras.push_back(c);
    std::stable_sort(m_cameras.begin(), m_cameras.end(),
                     [](const engine::Camera* a, const engine::Camera* b) { return a->depth < b->depth; });
    for (const engine::Camera* c : m_cameras)
        drawWorld(scene, *c);

    m_uiOrder.clear();
    drawUiObject(scene.uiRoot(), viewport);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    m_text.endFrame();
}

void SceneRenderer::drawPicture(const ArtCache::Art& art, const SDL_FRect& dst, float pixelScale, float fill,
                                SDL_Color mod, float alpha, double angle, SDL_RendererFlip flip,
                                SDL_BlendMode blend, const SDL_FPoint* center) {
    if (byte(alpha) == 0 || dst.w <= 0.0f || dst.h <= 0.0f)
        return; // nothing would show; a fade at its end costs nothing
    if (art.missing) {
        if (blend != SDL_BLENDMODE_ADD) // a hit flash on a placeholder would only hide it
            drawPlaceholder(dst, alpha);
        return;
    }
    if (art.texture == nullptr)
        return;
    SDL_Texture* t = art.texture;
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    // An opaque picture drawn at full strength needs no blending; in the software renderer
    // that makes a full-screen picture several times cheaper.
    if (blend == SDL_BLENDMODE_BLEND && art.opaque && alpha >= 1.0f)
        blend = SDL_BLENDMODE_NONE;
    SDL_SetTextureBlendMode(t, blend);
    SDL_SetTextureColorMod(t, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(t, byte(alpha));

    if (art.info.slice && std::fabs(angle) < 0.01 && fill >= 1.0f) {
        drawNineSlice(art, t, tw, th, dst, pixelScale, blend);
        return;
    }
    SDL_Rect src{0, 0, tw, th};
    SDL_FRect d = dst;
    if (m_software && fill >= 1.0f && std::fabs(d.w - static_cast<float>(tw)) <= 1.01f &&
        std::fabs(d.h - static_cast<float>(th)) <= 1.01f) {
        // Rasterized for this very size: land on whole pixels so the copy needs no stretching.
        d = {std::round(d.x), std::round(d.y), static_cast<float>(tw), static_cast<float>(th)};
    }
    if (fill < 1.0f) {
        const float f = std::max(0.0f, fill);
        src.w = static_cast<int>(std::lround(static_cast<float>(tw) * f));
        d.w = dst.w * f;
        if (src.w <= 0 || d.w <= 0.0f)
            return;
    }
    // The plain copy is clipped before scaling; the rotating one (in the software renderer)
    // first scales the whole picture, which is slow for anything large.
    if (std::fabs(angle) < 0.01 && flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(m_renderer, t, &src, &d);
    else if (!(m_software && fill >= 1.0f && copyTurned(t, tw, th, d, angle, center, flip, blend)))
        SDL_RenderCopyExF(m_renderer, t, &src, &d, angle, center, flip);
}

void SceneRenderer::drawNineSlice(const ArtCache::Art& art, SDL_Texture* t, int tw, int th,
                                  const SDL_FRect& dst, float pixelScale, SDL_BlendMode blend) {
    // Nine patches: corners at their authored size, edges and middle stretched. In software
    // the patches are put together once per size and then copied whole: stretching blended
    // patches every frame is the slowest thing the software renderer does.
    SDL_FRect target = dst;
    SDL_Texture* composite = nullptr;
    if (m_software) {
        const int w = static_cast<int>(std::lround(dst.w)), h = static_cast<int>(std::lround(dst.h));
        const auto key = std::make_tuple(static_cast<const void*>(t), w, h);
        auto it = m_composites.find(key);
        if (it == m_composites.end()) {
            SDL_Texture* c =
                SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
            if (c != nullptr) {
                SDL_Texture* previous = SDL_GetRenderTarget(m_renderer);
                SDL_Rect clip{};
                const bool clipped = SDL_RenderIsClipEnabled(m_renderer) == SDL_TRUE;
                if (clipped)
                    SDL_RenderGetClipRect(m_renderer, &clip);
                SDL_SetRenderTarget(m_renderer, c);
                SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 0);
                SDL_RenderClear(m_renderer);
                const Uint8 alphaMod = [&] {
                    Uint8 a = 255;
                    SDL_GetTextureAlphaMod(t, &a);
                    return a;
                }();
                Uint8 r = 255, g = 255, b = 255;
                SDL_GetTextureColorMod(t, &r, &g, &b);
                SDL_SetTextureColorMod(t, 255, 255, 255);
                SDL_SetTextureAlphaMod(t, 255);
                SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
                drawNineSlicePatches(art, t, tw, th, {0, 0, static_cast<float>(w), static_cast<float>(h)},
                                     pixelScale);
                SDL_SetTextureColorMod(t, r, g, b);
                SDL_SetTextureAlphaMod(t, alphaMod);
                SDL_SetTextureBlendMode(t, blend);
                SDL_SetRenderTarget(m_renderer, previous);
                if (clipped)
                    SDL_RenderSetClipRect(m_renderer, &clip);
                SDL_SetTextureBlendMode(c, SDL_BLENDMODE_BLEND);
            }
            it = m_composites.emplace(key, c).first;
        }
        composite = it->second;
        target = {std::round(dst.x), std::round(dst.y), static_cast<float>(w), static_cast<float>(h)};
    }
    if (composite == nullptr) {
        drawNineSlicePatches(art, t, tw, th, dst, pixelScale);
        return;
    }
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureColorMod(t, &r, &g, &b);
    SDL_GetTextureAlphaMod(t, &a);
    SDL_SetTextureColorMod(composite, r, g, b);
    SDL_SetTextureAlphaMod(composite, a);
    SDL_SetTextureBlendMode(composite, blend);
    SDL_RenderCopyF(m_renderer, composite, nullptr, &target);
}

void SceneRenderer::drawNineSlicePatches(const ArtCache::Art& art, SDL_Texture* t, int tw, int th,
                                         const SDL_FRect& dst, float pixelScale) {
    // Nine patches: corners at their authored size, edges and middle stretched.
    const platform::Vec4 s = *art.info.slice;
    const float tx = static_cast<float>(tw) / art.info.size.x;
    const float ty = static_cast<float>(th) / art.info.size.y;
    float dl = s.x * pixelScale, dt = s.y * pixelScale, dr = s.z * pixelScale, db = s.w * pixelScale;
    if (dl + dr > dst.w) {
        const float k = dst.w / (dl + dr);
        dl *= k;
        dr *= k;
    }
    if (dt + db > dst.h) {
        const float k = dst.h / (dt + db);
        dt *= k;
        db *= k;
    }
    const int sx[4] = {0, static_cast<int>(std::lround(s.x * tx)),
                       tw - static_cast<int>(std::lround(s.z * tx)), tw};
    const int sy[4] = {0, static_cast<int>(std::lround(s.y * ty)),
                       th - static_cast<int>(std::lround(s.w * ty)), th};
    float dx[4] = {dst.x, dst.x + dl, dst.x + dst.w - dr, dst.x + dst.w};
    float dy[4] = {dst.y, dst.y + dt, dst.y + dst.h - db, dst.y + dst.h};
    if (m_software) {
        // The software renderer copies whole pixels: patches that meet between two pixels
        // would leave a one-pixel seam at window scales that are not whole numbers.
        for (float& x : dx)
            x = std::round(x);
        for (float& y : dy)
            y = std::round(y);
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const SDL_Rect src{sx[c], sy[r], sx[c + 1] - sx[c], sy[r + 1] - sy[r]};
            const SDL_FRect d{dx[c], dy[r], dx[c + 1] - dx[c], dy[r + 1] - dy[r]};
            if (src.w > 0 && src.h > 0 && d.w > 0 && d.h > 0)
                SDL_RenderCopyF(m_renderer, t, &src, &d);
        }
}

void SceneRenderer::drawUiObject(const engine::SceneObject& o, const SDL_Rect& clip) {
    if (!o.activeSelf())
        return;
    const auto* button = o.getComponent<engine::Button>();
    if (auto* sprite = o.getComponent<engine::Sprite>(); sprite != nullptr && sprite->isShown())
        drawSprite(o, *sprite, button);
    if (auto* input = o.getComponent<engine::TextInput>(); input != nullptr && input->isShown())
        drawTextInput(*input);
    if (auto* label = o.getComponent<engine::Label>(); label != nullptr && label->isShown())
        drawLabel(*label);
    drawChildren(o, clip);
    // Over the button's own labels and pictures, clipped as they are.
    if (button != nullptr && button->keyFocus && button->isShown())
        drawFocusRing(*button);
}

void SceneRenderer::drawFocusRing(const engine::Button& button) {
    // Gold with a dark rim, a little outside the button, in step with the art's outlines.
    constexpr float kGap = 8.0f;
    constexpr float kRim = 15.0f;
    constexpr float kGold = 9.0f;
    const engine::Widget::Rect r = button.rect();
    const float alpha = button.effectiveAlpha();
    // Kept inside the UI root, so a ring on the bottom row is not cut by the bars.
    constexpr float kHalfW = engine::Scene::kUiWidth * 0.5f;
    constexpr float kHalfH = engine::Scene::kUiHeight * 0.5f;
    const float pad = kGap + kRim;
    const SDL_FRect outer = windowRect(std::max(r.left - pad, -kHalfW), std::max(r.bottom - pad, -kHalfH),
                                       std::min(r.right + pad, kHalfW), std::min(r.top + pad, kHalfH));
    const float unit = m_box.scale;
    const float radius = std::min(outer.w, outer.h) * 0.25f;
    fillRoundedBand(m_renderer, outer, radius, kRim * unit, SDL_Color{43, 29, 20, byte(alpha * 0.85f)});
    const float inset = (kRim - kGold) * 0.5f * unit;
    const SDL_FRect gold{outer.x + inset, outer.y + inset, outer.w - 2 * inset, outer.h - 2 * inset};
    fillRoundedBand(m_renderer, gold, radius - inset, kGold * unit, SDL_Color{255, 217, 102, byte(alpha)});
}

void SceneRenderer::drawChildren(const engine::SceneObject& o, const SDL_Rect& clip) {
    if (o.childCount() == 0)
        return;
    // Scroll lists and clipping panels keep their children inside their rectangle.
    SDL_Rect inner = clip;
    bool clipped = false;
    const engine::Widget* clipper = nullptr;
    if (auto* list = o.getComponent<engine::RecyclingList>())
        clipper = list;
    else if (auto* panel = o.getComponent<engine::Panel>(); panel != nullptr && panel->clipChildren)
        clipper = panel;
    if (clipper != nullptr) {
        const engine::Widget::Rect r = clipper->rect();
        const SDL_FRect f = windowRect(r.left, r.bottom, r.right, r.top);
        const SDL_Rect own{static_cast<int>(std::floor(f.x)), static_cast<int>(std::floor(f.y)),
                           static_cast<int>(std::ceil(f.w)), static_cast<int>(std::ceil(f.h))};
        if (!SDL_IntersectRect(&clip, &own, &inner))
            return; // nothing of the children can show
        SDL_RenderSetClipRect(m_renderer, &inner);
        clipped = true;
    }
    // Deeper levels push above this range and pop back before the next child; indices stay
    // valid when the list grows.
    const std::size_t first = m_uiOrder.size();
    for (std::size_t i = 0; i < o.childCount(); ++i)
        m_uiOrder.push_back(&o.child(i));
    const std::size_t last = m_uiOrder.size();
    std::stable_sort(
        m_uiOrder.begin() + static_cast<std::ptrdiff_t>(first), m_uiOrder.end(),
        [](const engine::SceneObject* a, const engine::SceneObject* b) { return depthOf(*a) < depthOf(*b); });
    for (std::size_t i = first; i < last; ++i)
        drawUiObject(*m_uiOrder[i], inner);
    m_uiOrder.resize(first);
    if (clipped)
        SDL_RenderSetClipRect(m_renderer, &clip);
}

void SceneRenderer::drawSprite(const engine::SceneObject& o, const engine::Sprite& sprite,
                               const engine::Button* button) {
    if (sprite.spriteName.empty())
        return;
    const engine::Widget::Rect r = sprite.rect();
    const SDL_FRect dst = windowRect(r.left, r.bottom, r.right, r.top);
    const std::string file = "ui/" + sprite.spriteName;
    const std::optional<ArtInfo> info = m_art.info(file);
    const Vec3 ls = o.lossyScale();
    float pixelScale = m_box.scale * std::max(std::fabs(ls.x), std::fabs(ls.y));
    if (info && !info->slice)
        pixelScale = std::max(dst.w / info->size.x, dst.h / info->size.y);
    const ArtCache::Art art = m_art.get(file, pixelScale);

    Colour c = sprite.colour;
    float alpha = sprite.effectiveAlpha() * c.a;
    if (button != nullptr && button->pressed() && button->pressedSprite.empty()) {
        c.r *= 0.82f;
        c.g *= 0.82f;
        c.b *= 0.82f;
    }
    const bool disabled = button != nullptr && !button->interactable;
    if (disabled) {
        c.r *= 0.55f;
        c.g *= 0.55f;
        c.b *= 0.55f;
    }
    const double angle = -zRotation(o);
    drawPicture(art, dst, pixelScale, sprite.fillAmount, toColor(c), alpha, angle, SDL_FLIP_NONE,
                SDL_BLENDMODE_BLEND);
    if (disabled) {
        // The rest of the 45 % grey overlay: grey added where the picture is opaque.
        drawPicture(art, dst, pixelScale, sprite.fillAmount, SDL_Color{115, 115, 115, 255}, alpha * 0.45f,
                    angle, SDL_FLIP_NONE, SDL_BLENDMODE_ADD);
    }
}

void SceneRenderer::drawLabel(const engine::Label& label) {
    if (label.text.empty())
        return;
    const engine::Widget::Rect r = label.rect();
    const SDL_FRect box = windowRect(r.left, r.bottom, r.right, r.top);
    const float sy = std::fabs(label.object().lossyScale().y);
    const int laidOut = static_cast<int>(std::lround(static_cast<float>(label.fontSize) * m_box.scale * sy));
    int px = laidOut;
    if (m_textPercent != 100) {
        px = static_cast<int>(
            std::lround(static_cast<float>(laidOut) * static_cast<float>(m_textPercent) / 100.0f));
        // A line grows as far as its box is tall (an em holds the letters' full height), so
        // that it never runs into the line above or below; wrapped text re-flows instead.
        if (!label.wrap && px > laidOut)
            px = std::max(laidOut, std::min(px, static_cast<int>(box.h)));
    }
    if (px < 3)
        return;
    TextRenderer::Request req;
    req.text = label.text;
    req.language = languageForText(label.text, m_language);
    req.pixelSize = px;
    req.wrapWidth = label.wrap ? std::max(1, static_cast<int>(box.w)) : 0;
    req.boxHeight = label.wrap ? std::max(0, static_cast<int>(box.h)) : 0;
    req.align = label.alignment == engine::TextAlignment::Left    ? TextAlign::Left
                : label.alignment == engine::TextAlignment::Right ? TextAlign::Right
                                                                  : TextAlign::Center;
    req.outlinePixels = label.outline.a > 0.0f ? std::max(1, static_cast<int>(std::lround(px * 0.09f))) : 0;
    const TextRenderer::Block* fitted = &m_text.render(req);
    if (fitted->fill == nullptr)
        return;
    // A one-line label keeps inside its box: amounts of many digits and long translations
    // get a smaller size instead of running over the next picture or off the panel.
    if (!label.wrap && box.w >= 1.0f && static_cast<float>(fitted->width) > box.w) {
        const int smaller =
            static_cast<int>(static_cast<float>(px) * box.w / static_cast<float>(fitted->width));
        if (smaller < 3)
            return;
        req.pixelSize = smaller;
        req.outlinePixels =
            req.outlinePixels > 0 ? std::max(1, static_cast<int>(std::lround(smaller * 0.09f))) : 0;
        fitted = &m_text.render(req);
        if (fitted->fill == nullptr)
            return;
    }
    // Wrapped text breaks at its box's width at any size; lines that then stand taller than
    // the box (a larger text size, a long translation) get a smaller size that fits.
    if (label.wrap && box.h >= 1.0f && static_cast<float>(fitted->height) > box.h) {
        const int smaller = m_text.wrappedFitSize(req, static_cast<int>(box.h));
        if (smaller != req.pixelSize) {
            req.pixelSize = smaller;
            req.outlinePixels =
                req.outlinePixels > 0 ? std::max(1, static_cast<int>(std::lround(smaller * 0.09f))) : 0;
            fitted = &m_text.render(req);
            if (fitted->fill == nullptr)
                return;
        }
    }
    const TextRenderer::Block& block = *fitted;
    const float w = static_cast<float>(block.width), h = static_cast<float>(block.height);
    float x = box.x + (box.w - w) / 2.0f;
    if (req.align == TextAlign::Left)
        x = box.x;
    else if (req.align == TextAlign::Right)
        x = box.x + box.w - w;
    const float y = box.y + (box.h - h) / 2.0f;
    const float alpha = label.effectiveAlpha();
    if (block.outline != nullptr) {
        const Colour oc = label.outline;
        int ow = 0, oh = 0;
        SDL_QueryTexture(block.outline, nullptr, nullptr, &ow, &oh);
        const float o = static_cast<float>(req.outlinePixels);
        const SDL_FRect d{x - o, y - o, static_cast<float>(ow), static_cast<float>(oh)};
        SDL_SetTextureColorMod(block.outline, byte(oc.r), byte(oc.g), byte(oc.b));
        SDL_SetTextureAlphaMod(block.outline, byte(alpha * oc.a * label.colour.a));
        SDL_RenderCopyF(m_renderer, block.outline, nullptr, &d);
    }
    const SDL_FRect d{x, y, w, h};
    SDL_SetTextureColorMod(block.fill, byte(label.colour.r), byte(label.colour.g), byte(label.colour.b));
    SDL_SetTextureAlphaMod(block.fill, byte(alpha * label.colour.a));
    SDL_RenderCopyF(m_renderer, block.fill, nullptr, &d);
}

void SceneRenderer::drawTextInput(const engine::TextInput& input) {
    const engine::Widget::Rect r = input.rect();
    const SDL_FRect box = windowRect(r.left, r.bottom, r.right, r.top);
    const float alpha = input.effectiveAlpha();
    // A dark field with a light edge that turns gold while it has the focus.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_renderer, 14, 18, 40, byte(alpha * 0.9f));
    SDL_RenderFillRectF(m_renderer, &box);
    if (input.focused)
        SDL_SetRenderDrawColor(m_renderer, 245, 184, 46, byte(alpha));
    else
        SDL_SetRenderDrawColor(m_renderer, 234, 215, 164, byte(alpha * 0.8f));
    SDL_RenderDrawRectF(m_renderer, &box);

    const bool empty = input.text.empty();
    const std::string& shown = empty ? input.placeholder : input.text;
    if (shown.empty())
        return;
    TextRenderer::Request req;
    req.text = shown;
    req.language = languageForText(shown, m_language);
    // Half the field's height, larger with the chosen text size up to three quarters of it.
    const float size = std::min(box.h * 0.5f * static_cast<float>(m_textPercent) / 100.0f, box.h * 0.75f);
    req.pixelSize = std::max(4, static_cast<int>(size));
    req.align = TextAlign::Left;
    const float pad = box.h * 0.25f;
    const TextRenderer::Block* fitted = &m_text.render(req);
    if (fitted->fill == nullptr)
        return;
    // A long entry is drawn smaller rather than past the field's edge.
    const float room = box.w - 2.0f * pad;
    if (room >= 1.0f && static_cast<float>(fitted->width) > room) {
        req.pixelSize = std::max(4, static_cast<int>(static_cast<float>(req.pixelSize) * room /
                                                     static_cast<float>(fitted->width)));
        fitted = &m_text.render(req);
        if (fitted->fill == nullptr)
            return;
    }
    const TextRenderer::Block& block = *fitted;
    const SDL_FRect d{box.x + pad, box.y + (box.h - static_cast<float>(block.height)) / 2.0f,
                      static_cast<float>(block.width), static_cast<float>(block.height)};
    SDL_SetTextureColorMod(block.fill, 255, 246, 224);
    SDL_SetTextureAlphaMod(block.fill, byte(alpha * (empty ? 0.5f : 1.0f)));
    SDL_RenderCopyF(m_renderer, block.fill, nullptr, &d);
}

} // namespace hs::sdl
