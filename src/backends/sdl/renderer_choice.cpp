/*
 * Chooses how a window gets drawn by going from the cheapest test to the surest.
 * createWindowRenderer first honours a driver named by hint, otherwise asks hardwareGlMaybe, which
 * only looks at the environment, the display and device nodes. A "maybe" leads to creating an
 * accelerated renderer and reading its GL name, and a name that isSoftwareGlRenderer knows gets
 * that renderer replaced. Failed attempts in each branch fall through to one last software try at
 * the end.
 */
#include "backends/sdl/renderer_choice.hpp"

#include <SDL_syswm.h>
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace hs::sdl {

namespace {

bool containsNoCase(std::string_view text, std::string_view part) {
    // The casts matter: tolower is undefined for negative values, which a plain char above 0x7F
    // can be.
    return std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           }) != text.end();
}

// Whether GL on this window could be a GPU's. Answered without creating a GL context (that
// alone is the 80 ms this saves): Mesa can reach a GPU from an X client only through the
// server's DRI3 or DRI2 extension, NVIDIA's driver through NV-GLX; elsewhere a render node
// has to exist. "Maybe" leads to the slower, certain test of asking GL itself.
bool hardwareGlMaybe(SDL_Window* window) {
    // Unset, empty and "0" leave the question open; other values answer no before the window is
    // looked at.
    if (const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE");
        soft != nullptr && *soft != '\0' && std::string_view(soft) != "0")
        return false;
    SDL_SysWMinfo info;
    // SDL checks this version before filling the struct, so it has to be set before the call
    // below.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE)
        return true;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11 && info.info.x11.display != nullptr) {
        for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
            int opcode = 0, event = 0, error = 0;
            if (XQueryExtension(info.info.x11.display, extension, &opcode, &event, &error) != 0)
                return true;
        }
        // The device nodes below are not consulted here: a GPU in this machine is no help if the X
        // server offers no way to it.
        return false;
    }
#endif
    // With an error code a missing path does not throw; without /dev/dri the loop simply runs zero
    // times. There "renderD128" counts and "card0" does not.
    std::error_code ec;
    if (std::filesystem::exists("/dev/nvidia0", ec))
        return true;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().starts_with("renderD"))
            return true;
    return false;
}

// GL_RENDERER of the GL context a renderer made current, or empty for other renderers.
std::string glRendererOf(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // The prefix also takes in "opengles2".
    if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        !std::string_view(info.name).starts_with("opengl") || SDL_GL_GetCurrentContext() == nullptr)
        return {};
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    return name != nullptr ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

SDL_Renderer* softwareRenderer(SDL_Window* window) {
    // Set before the renderer is created, because the hint is read when the window's surface is
    // made.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

} // namespace

bool isSoftwareGlRenderer(std::string_view glRenderer) {
    constexpr std::array<std::string_view, 6> kSoftware = {
        "llvmpipe", "softpipe", "swrast", "software rasterizer", "software renderer", "lavapipe"};
    // An empty name matches nothing, so a renderer that is not GL counts as hardware and is kept.
    return std::any_of(kSoftware.begin(), kSoftware.end(),
                       [&](std::string_view s) { return containsNoCase(glRenderer, s); });
}

RendererChoice createWindowRenderer(SDL_Window* window) {
    RendererChoice choice;
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (named == nullptr || *named == '\0') {
        if (!hardwareGlMaybe(window)) {
            choice.renderer = softwareRenderer(window);
            choice.why = "display: no GPU behind this display; drawing with SDL's software renderer";
            if (choice.renderer != nullptr)
                return choice;
        } else {
            choice.renderer =
                SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            const std::string gl = choice.renderer != nullptr ? glRendererOf(choice.renderer) : std::string();
            if (choice.renderer != nullptr && !isSoftwareGlRenderer(gl)) {
                choice.why = "display: drawing with the GPU" + (gl.empty() ? std::string() : " (" + gl + ")");
                return choice;
            }
            if (choice.renderer != nullptr) {
                // Destroyed first, since a window can hold only one renderer; gl is a copy and
                // outlives the context.
                SDL_DestroyRenderer(choice.renderer);
                choice.renderer = softwareRenderer(window);
                choice.why = "display: GL here is a software rasterizer (" + gl +
                             "); drawing with SDL's software renderer instead";
                if (choice.renderer != nullptr)
                    return choice;
            }
        }
    } else {
        // A named driver skips both tests, so it is kept even if its GL rasterizes on the CPU.
        choice.renderer =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        choice.why =
            std::string("display: drawing with the renderer SDL_RENDER_DRIVER names (") + named + ")";
        if (choice.renderer != nullptr)
            return choice;
    }
    // The error text is taken before the next attempt, which could overwrite it.
    choice.why =
        std::string("display: no accelerated renderer (") + SDL_GetError() + "); drawing in software";
    choice.renderer = softwareRenderer(window);
    return choice;
}

} // namespace hs::sdl
