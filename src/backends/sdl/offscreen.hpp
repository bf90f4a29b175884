#pragma once
// Pictures of a scene without a window: a software renderer drawing into a surface, saved
// as PNG. Works with no display at all, and gives the same pixels on every machine, which is
// what screenshots compared by tests need.

#include "engine/console.hpp"
#include "engine/scene.hpp"

#include <filesystem>
#include <string>

struct SDL_Surface;

namespace hs::sdl {

struct OffscreenOptions {
    int width = 1080; // the UI root's own size: one virtual pixel per image pixel
    int height = 1920;
    // The art folder (assets/art). Empty: <asset root>/art of the scene's file assets.
    std::filesystem::path artRoot;
};

// The art folder of a scene whose text assets come from files; empty when they do not.
std::filesystem::path artRootOf(const engine::Scene& scene);

// Draws the scene into a new RGBA surface (the caller frees it with SDL_FreeSurface), or
// returns nullptr with the reason in `error`.
SDL_Surface* renderOffscreen(const engine::Scene& scene, const OffscreenOptions& options, std::string& error);

// Draws the scene and writes it as a PNG. False with the reason in `error` on failure.
bool renderOffscreenPng(const engine::Scene& scene, const std::filesystem::path& file, std::string& error,
                        const OffscreenOptions& options = {});

// The console's "screenshot FILE" command: the current scene, drawn offscreen.
engine::Console::ScreenshotProvider offscreenScreenshotProvider(OffscreenOptions options = {});

} // namespace hs::sdl
