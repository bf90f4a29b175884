/*
 * Each picture gets its own surface, renderer, fonts and drawer, built for that one call. The
 * console's provider looks up the current scene and hands it to the PNG writer, which has it drawn
 * into a surface, saves that and frees it. A failure at any step comes back as false or null with
 * its reason in `error`, which success leaves untouched.
 */
#include "backends/sdl/offscreen.hpp"

#include "backends/desktop/file_text_assets.hpp"
#include "backends/sdl/scene_renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>

namespace hs::sdl {

std::filesystem::path artRootOf(const engine::Scene& scene) {
    // The cast gives null for any other kind of asset source, and for none at all.
    if (const auto* files = dynamic_cast<const desktop::FileTextAssets*>(scene.services().assets))
        return files->root() / "art";
    return {};
}

SDL_Surface* renderOffscreen(const engine::Scene& scene, const OffscreenOptions& options,
                             std::string& error) {
    // Checked before anything is allocated: at 4 bytes a pixel, 8192x8192 already takes 256 MiB.
    if (options.width <= 0 || options.height <= 0 || options.width > 8192 || options.height > 8192) {
        error = "picture size " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                " is not between 1x1 and 8192x8192";
        return nullptr;
    }
    std::filesystem::path art = options.artRoot.empty() ? artRootOf(scene) : options.artRoot;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        error = std::string("cannot make a picture surface: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        error = std::string("cannot make a software renderer: ") + SDL_GetError();
        SDL_FreeSurface(surface);
        return nullptr;
    }
    {
        // The block ends the drawer, then the fonts it was given, while the renderer still exists.
        FontLibrary fonts;
        SceneRenderer drawer(renderer, art, fonts);
        drawer.render(scene, Letterbox::fit(options.width, options.height));
        // SDL may queue draw calls; presenting flushes them into the surface.
        SDL_RenderPresent(renderer);
    }
    // The software renderer does not own its surface, so the pixels outlive it.
    SDL_DestroyRenderer(renderer);
    return surface;
}

bool renderOffscreenPng(const engine::Scene& scene, const std::filesystem::path& file, std::string& error,
                        const OffscreenOptions& options) {
    SDL_Surface* surface = renderOffscreen(scene, options, error);
    if (surface == nullptr)
        return false;
    const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!ok)
        error = "cannot write " + file.string() + ": " + IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

engine::Console::ScreenshotProvider offscreenScreenshotProvider(OffscreenOptions options) {
    // The options are captured by value, so the provider can outlive this call.
    return [options](engine::SceneManager& manager, const std::string& file, std::string& error) {
        const engine::Scene* scene = manager.currentScene();
        if (scene == nullptr) {
            error = "no scene is loaded";
            return false;
        }
        return renderOffscreenPng(*scene, file, error, options);
    };
}

} // namespace hs::sdl
