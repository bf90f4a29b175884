#pragma once
// Draws one frame of an engine scene: the active world objects through each active camera
// (far to near), then the UI widgets in tree and depth order, inside the letterboxed UI
// root. It only reads the scene; game state is never changed here.
//
// World pictures (assets/art/world/<kind>.svg) are authored at 75 pixels per world unit,
// the battle view's scale; a camera with another scale shrinks or grows them to match.
// Animated models are posed from their animator (backends/sdl/pose.hpp); the maps and far
// layers are strips drawn behind everything, tiled sideways so they always fill the view;
// models with a data-shadow get a soft shadow on the ground below them.

#include "backends/sdl/art_cache.hpp"
#include "backends/sdl/letterbox.hpp"
#include "backends/sdl/pose.hpp"
#include "backends/sdl/text_renderer.hpp"
#include "engine/scene.hpp"

#include <SDL.h>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace hs::engine {
class Button;
class Camera;
class Label;
class Sprite;
class TextInput;
} // namespace hs::engine

namespace hs::sdl {

inline constexpr float kWorldArtPixelsPerUnit = 75.0f;

// Which face draws a text: the script it is written in when that is clear (Hangul, Kana),
// otherwise the current language. Han characters shown while the game speaks Korean or
// English are drawn Traditional, the only Chinese the game has.
int languageForText(std::string_view utf8, int currentLanguage);
// The LANGUAGES value of a UI toolkit language name ("Korean" 0 ... "TChinese" 3; others 1).
int languageFromLocalization(std::string_view name);

class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, std::filesystem::path artRoot, FontLibrary& fonts);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws the frame into the renderer's current target (bars, world, UI). Does not present.
    void render(const engine::Scene& scene, const Letterbox& box);

    ArtCache& art() { return m_art; }
    TextRenderer& text() { return m_text; }

private:
    // Where and how a world object's picture lands: its anchor's UI point, UI units per
    // picture pixel on each axis, the clockwise angle, and what its pose adds.
    struct Placement;
    void drawWorld(const engine::Scene& scene, const engine::Camera& camera);
    void drawStrip(const engine::Camera& camera, const engine::SceneObject& object, const std::string& file);
    void drawShadow(const engine::Camera& camera, const engine::SceneObject& object, const std::string& file);
    void drawModel(const engine::Camera& camera, const engine::SceneObject& object, const std::string& file);
    void drawSwingTrail(const engine::SceneObject& weapon, const Placement& at, const ArtInfo& info);
    Placement place(const engine::Camera& camera, const engine::SceneObject& object) const;
    void drawPlaced(const std::string& file, const Placement& at, float angle, SDL_Color tint, float alpha,
                    std::optional<platform::Colour> flash, bool flip);
    SDL_Texture* shadowTexture();
    void drawUiObject(const engine::SceneObject& object, const SDL_Rect& clip);
    // button: the object's button, if it has one (its state tints the picture).
    void drawSprite(const engine::SceneObject& object, const engine::Sprite& sprite,
                    const engine::Button* button);
    void drawChildren(const engine::SceneObject& object, const SDL_Rect& clip);
    // The arrow keys' focus: a rounded gold ring around the button.
    void drawFocusRing(const engine::Button& button);
    void drawLabel(const engine::Label& label);
    void drawTextInput(const engine::TextInput& input);
    // center: the point (in dst's pixels) a rotation turns about; null turns about the middle.
    void drawPicture(const ArtCache::Art& art, const SDL_FRect& dst, float pixelScale, float fill,
                     SDL_Color mod, float alpha, double angle, SDL_RendererFlip flip, SDL_BlendMode blend,
                     const SDL_FPoint* center = nullptr);
    void drawPlaceholder(const SDL_FRect& dst, float alpha);
    void drawNineSlice(const ArtCache::Art& art, SDL_Texture* t, int tw, int th, const SDL_FRect& dst,
                       float pixelScale, SDL_BlendMode blend);
    void drawNineSlicePatches(const ArtCache::Art& art, SDL_Texture* t, int tw, int th, const SDL_FRect& dst,
                              float pixelScale);
    // Software only: a turned picture copied from a cache of turned copies (made once per
    // texture, pivot and few-degree step); false when it cannot be made.
    bool copyTurned(SDL_Texture* t, int tw, int th, const SDL_FRect& d, double angle,
                    const SDL_FPoint* center, SDL_RendererFlip flip, SDL_BlendMode blend);
    void clearComposites();
    SDL_FRect windowRect(float left, float bottom, float right, float top) const;

    SDL_Renderer* m_renderer;
    ArtCache m_art;
    TextRenderer m_text;
    Letterbox m_box;
    // Nine-sliced pictures put together at one size (software only), by source texture and size.
    std::map<std::tuple<const void*, int, int>, SDL_Texture*> m_composites;
    // Turned copies (software only), by source texture, angle step, pivot and flip; each
    // knows where the pivot lies in it.
    struct Turned {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        float pivotX = 0, pivotY = 0;
    };
    std::map<std::tuple<const void*, int, int, int, int>, Turned> m_turned;
    std::size_t m_turnedBytes = 0;
    std::set<std::string> m_badVisuals; // visual ids already reported as unusable
    // Per-frame work lists, kept so that a steady frame reuses their storage.
    struct WorldItem {
        const engine::SceneObject* object;
        float z;
        DrawBand band;
        std::string file;
    };
    std::vector<const engine::Camera*> m_cameras;
    std::vector<WorldItem> m_worldItems;
    std::vector<const engine::SceneObject*> m_worldStack;
    // Children of the UI objects being drawn, each level sorted in its own range at the end.
    std::vector<const engine::SceneObject*> m_uiOrder;
    SDL_Texture* m_shadow = nullptr; // one soft round shadow, stretched under every model
    int m_language = 1;
    // The player's text size (percent) the cached text was laid out at, and whether hit
    // flashes are left out.
    int m_textPercent = 100;
    bool m_reducedMotion = false;
    float m_lastScale = 0.0f;
    bool m_software = false; // drawing into a surface: exact-size art, whole-pixel copies
};

} // namespace hs::sdl
