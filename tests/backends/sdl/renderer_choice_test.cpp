/*
 * Checks the function that takes a GL renderer string and tells whether the CPU does the drawing.
 * One table pairs strings with the expected answer, and a single loop runs through it, printing
 * the string of a failing row.
 */
#include "backends/sdl/renderer_choice.hpp"

#include <gtest/gtest.h>

namespace hs::sdl {
namespace {

TEST(RendererChoice, OnlyCpuRasterizersCountAsSoftwareGl) {
    // Both llvmpipe and LLVMPIPE expect true, so letter case must not matter.
    const struct {
        const char* glRenderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"Apple Software Renderer", true},
        {"LLVMPIPE", true},
        // GPUs, including drivers that are built with LLVM or name Mesa.
        {"AMD Radeon RX 580 Series (radeonsi, polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"SVGA3D; build: RELEASE;  LLVM;", false},
        {"virgl (Intel(R) Iris(R) Xe Graphics)", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSoftwareGlRenderer(c.glRenderer), c.software) << c.glRenderer;
}

} // namespace
} // namespace hs::sdl
