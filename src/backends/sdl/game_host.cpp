/*
 * Drives a SceneManager from SDL, either in a real window or for a fixed number of steps before an
 * offscreen picture. In the window, a pass of the loop measures the output, hands pending events
 * to the InputMapper, advances the scenes, draws them and presents, in that order, so a click or
 * key reaches the game in the frame that follows it. Both runs set the manager's screen size
 * before stepping it, and both return 0 or 1 as the exit code.
 */
#include "backends/sdl/game_host.hpp"

#include "backends/sdl/dimmer.hpp"
#include "backends/sdl/input_mapper.hpp"
#include "backends/sdl/offscreen.hpp"
#include "backends/sdl/renderer_choice.hpp"
#include "backends/sdl/scene_renderer.hpp"
#include "platform/log.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

namespace hs::sdl {

namespace {

// Longest frame the game is told about: after a stall (a dragged window, a breakpoint) the
// game catches up over a few frames instead of jumping.
constexpr float kMaxFrameTime = 1.0f / 3.0f;

// Lets std::unique_ptr own the window, so the early returns in runWindow release it too.
struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

// The window icon: the gold coins of the money strip.
void setIcon(SDL_Window* window, const std::filesystem::path& artRoot) {
    // Without this file the window keeps its default icon and the game runs on.
    std::ifstream in(artRoot / "ui" / "GUI_icon_gold.svg", std::ios::binary);
    if (!in)
        return;
    std::ostringstream text;
    text << in.rdbuf();
    // SDL_RWFromConstMem reads this string in place, so it has to stay alive and unchanged until
    // SDL_RWclose.
    const std::string svg = text.str();
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (rw == nullptr)
        return;
    if (SDL_Surface* icon = IMG_LoadSizedSVG_RW(rw, 64, 64)) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    SDL_RWclose(rw);
}

// When HS_REPORT_FIRST_FRAME is set, the moment the first picture reaches the window goes to
// standard error on the monotonic clock, so bench/startup_time.py can measure from exec to
// what the player sees.
void reportFirstFrame() {
    // An empty value counts as unset.
    const char* want = std::getenv("HS_REPORT_FIRST_FRAME");
    if (want == nullptr || *want == '\0')
        return;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    std::cerr << "hoardspire: first frame presented at monotonic " << ns.count() << " ns" << std::endl;
}

// Reads back what has been drawn but not yet presented, so it has to run before SDL_RenderPresent,
// after which the back buffer's contents are undefined. Returns false when the size, the surface,
// the read or the write fails.
bool savePicture(SDL_Renderer* renderer, const std::string& file) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        std::cerr << "hoardspire: cannot read the window's size for the screenshot: " << SDL_GetError()
                  << "\n";
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr)
        return false;
    // The format and pitch have to match the surface, or the rows and colours come out scrambled.
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
    if (!ok)
        std::cerr << "hoardspire: cannot read the window's pixels: " << SDL_GetError() << "\n";
    if (ok && IMG_SavePNG(s, file.c_str()) != 0) {
        std::cerr << "hoardspire: cannot write " << file << ": " << IMG_GetError() << "\n";
        ok = false;
    }
    SDL_FreeSurface(s);
    return ok;
}

} // namespace

// Both references are kept, so the manager and the device must outlive the host.
GameHost::GameHost(engine::SceneManager& manager, SdlDevice& device, std::filesystem::path artRoot)
    : m_manager(manager), m_device(device), m_artRoot(std::move(artRoot)) {}

// Steps by a fixed time instead of the clock, so the frame count does not depend on the machine's
// speed. An fps of 30 or less steps at 30, anything above at 60.
int GameHost::runOffscreenScreenshot(const std::string& file, float after, int fps) {
    const float dt = 1.0f / static_cast<float>(fps <= 30 ? 30 : 60);
    m_manager.screen() = {1080, 1920};
    // Whole frames, at least one, so the scene has been updated the way a player would see it.
    const int frames = std::max(1, static_cast<int>(std::ceil(after / dt - 1e-4f)));
    // The 1e-4 taken off before ceil absorbs rounding: one second at 60 gives 60 frames even if
    // the division lands a hair above 60. Zero seconds gives 0, raised to 1. A quit request ends
    // the stepping early, and the current scene is still drawn.
    for (int i = 0; i < frames && !m_device.quitRequested(); ++i)
        m_manager.Frame(dt, dt);
    const engine::Scene* scene = m_manager.currentScene();
    if (scene == nullptr) {
        std::cerr << "hoardspire: no scene to draw\n";
        return 1;
    }
    OffscreenOptions options;
    options.artRoot = m_artRoot;
    std::string error;
    if (!renderOffscreenPng(*scene, file, error, options)) {
        std::cerr << "hoardspire: " << error << "\n";
        return 1;
    }
    std::cout << "hoardspire: wrote " << file << " (scene " << m_manager.currentSceneIndex() << ", " << frames
              << " frames)\n";
    return 0;
}

int GameHost::runWindow(const WindowOptions& options) {
    // Linear filtering. A texture takes this hint when it is created, so it is set before there
    // are any.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The first click on the window is a click in the game, not only a focus change.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "hoardspire: cannot open the display: " << SDL_GetError()
                  << "\nUse --screenshot FILE for a picture without a display, or hoardspire-console.\n";
        return 1;
    }
    // A portrait window filling most of the screen's height.
    SDL_Rect usable{0, 0, 1280, 1024};
    // The result is ignored: if the call fails, the size is worked out from the 1280 x 1024 above,
    // which gives a window of 518 x 921.
    SDL_GetDisplayUsableBounds(0, &usable);
    int h = std::max(480, static_cast<int>(static_cast<float>(usable.h) * 0.9f));
    int w = h * 9 / 16;
    // On a narrow display the width leads instead: 400 x 1000 usable first gives 506 x 900, too
    // wide, and then becomes 360 x 640.
    if (w > usable.w) {
        w = std::max(270, static_cast<int>(static_cast<float>(usable.w) * 0.9f));
        h = w * 16 / 9;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    std::unique_ptr<SDL_Window, WindowDeleter> window(
        SDL_CreateWindow("Hoardspire", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags));
    if (!window) {
        std::cerr << "hoardspire: cannot open a window: " << SDL_GetError() << "\n";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return 1;
    }
    SDL_SetWindowMinimumSize(window.get(), 270, 480);
    setIcon(window.get(), m_artRoot);
    const RendererChoice choice = createWindowRenderer(window.get());
    // Declared after the window so that it is destroyed before it on a return from here on.
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(choice.renderer);
    platform::log::info(choice.why);
    if (!renderer) {
        std::cerr << "hoardspire: cannot draw into the window: " << SDL_GetError() << "\n";
        return 1;
    }

    int exitCode = 0;
    {
        // The inner scope ends the drawer before renderer.reset() below, because it was given the
        // raw renderer pointer. The fonts come first so that they outlive the drawer.
        FontLibrary fonts;
        SceneRenderer drawer(renderer.get(), m_artRoot, fonts);
        if (auto folder = defaultArtCacheFolder())
            drawer.art().setDiskCache(*folder);
        InputMapper input;
        const engine::Scene* lastScene = m_manager.currentScene();
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        double elapsed = 0.0;
        long frames = 0;
        bool running = true;
        while (running) {
            const Uint64 frameStart = SDL_GetPerformanceCounter();
            if (m_frameHook)
                m_frameHook();
            int ow = 0, oh = 0, ww = 0, wh = 0;
            SDL_GetRendererOutputSize(renderer.get(), &ow, &oh);
            SDL_GetWindowSize(window.get(), &ww, &wh);
            // The box is in output pixels while SDL reports the mouse in window coordinates; rx
            // and ry convert between them. A window 540 wide with an output 1080 wide gives rx =
            // 2.
            const Letterbox box = Letterbox::fit(ow, oh);
            const float rx = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f;
            const float ry = wh > 0 ? static_cast<float>(oh) / static_cast<float>(wh) : 1.0f;
            m_manager.screen() = {std::max(1, static_cast<int>(std::lround(box.viewportWidth()))),
                                  std::max(1, static_cast<int>(std::lround(box.viewportHeight())))};

            SDL_Event e;
            // The queue is drained even after a quit event; the check below then leaves before
            // another frame is stepped or drawn.
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT)
                    running = false;
                else
                    input.handle(e, m_manager, box, rx, ry);
            }
            if (!running || m_device.quitRequested() || (options.stopRequested && options.stopRequested()))
                break;

            const Uint64 now = SDL_GetPerformanceCounter();
            const float dt =
                std::min(kMaxFrameTime, static_cast<float>(static_cast<double>(now - last) / frequency));
            // Moving last to now drops whatever kMaxFrameTime cut off: a two-second stall advances
            // the game by a third of a second. As elapsed adds up the shortened steps, the
            // screenshot waits for game time, not real time.
            last = now;
            elapsed += dt;
            m_manager.Frame(dt, dt);
            // Has to follow Frame, since that is where the game acts on a key and may focus a
            // field.
            input.frameDone(m_manager);
            ++frames;
            // Frame may have switched scenes; a press begun in the old one must not end as a click
            // in the new one.
            if (m_manager.currentScene() != lastScene) {
                lastScene = m_manager.currentScene();
                input.sceneChanged();
            }
            if (const engine::Scene* scene = m_manager.currentScene())
                drawer.render(*scene, box);
            if (m_brightness)
                drawBrightness(renderer.get(), m_brightness());
            // Taken after the brightness layer, so the picture includes it, and before the
            // present, while the pixels can still be read.
            if (!options.screenshot.empty() && elapsed >= options.after) {
                if (!savePicture(renderer.get(), options.screenshot))
                    exitCode = 1;
                else
                    std::cout << "hoardspire: wrote " << options.screenshot << " (scene "
                              << m_manager.currentSceneIndex() << ", " << frames << " frames)\n";
                running = false;
            }
            SDL_RenderPresent(renderer.get());
            if (frames == 1)
                reportFirstFrame();

            // The frame cap: 60 frames a second, or 30 when the game asks to save power.
            const double target = 1.0 / static_cast<double>(m_device.frameCap());
            // Counted from the top of the pass, so any wait inside the present is included and not
            // slept twice. At 60 frames a second, 10 ms spent leaves 6.67 ms, cut to a 6 ms delay.
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
            if (spent < target)
                SDL_Delay(static_cast<Uint32>((target - spent) * 1000.0));
        }
    }
    renderer.reset();
    window.reset();
    // The video subsystem stays up until the process ends: quitting it unloads the X11 and
    // GL driver libraries SDL opened, and what they keep for the process then shows up as
    // leaks in sanitized builds, hiding real ones.
    return exitCode;
}

} // namespace hs::sdl
