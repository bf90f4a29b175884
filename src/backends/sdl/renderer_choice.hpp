#pragma once
// Picks the window's renderer: hardware GL where the machine has it, SDL's own software
// renderer where the only GL is a software rasterizer (llvmpipe, softpipe). Mesa's software
// GL costs about 80 ms to start and 70 MB, and draws this game's 2D frames no faster than
// SDL's blitter, which needs neither.

#include <SDL.h>
#include <string>
#include <string_view>

namespace hs::sdl {

// True for the GL_RENDERER strings of drivers that rasterize on the CPU ("llvmpipe (LLVM
// 15.0.6, 256 bits)", "softpipe", "Software Rasterizer", ...); false for GPUs, including
// hardware drivers built with LLVM ("AMD Radeon ... (radeonsi, ..., LLVM 15.0.6)").
bool isSoftwareGlRenderer(std::string_view glRenderer);

struct RendererChoice {
    SDL_Renderer* renderer = nullptr; // owned by the caller; null when nothing could be made
    std::string why;                  // one line for the log: which renderer, and why
};

// The renderer for the window, with vsync where the renderer offers it. A renderer the
// user names in SDL_RENDER_DRIVER is left to SDL. Sets SDL_HINT_FRAMEBUFFER_ACCELERATION
// when it draws in software, so that SDL does not route the software picture through GL.
RendererChoice createWindowRenderer(SDL_Window* window);

} // namespace hs::sdl
