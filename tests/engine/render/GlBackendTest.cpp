// What the GLES backend decides before it draws: which renderers run on the CPU (they get no
// multisampling unless asked for it). Drawing itself is covered by the play screenshot test.
#include "engine/render/GlBackend.h"

#include <gtest/gtest.h>

namespace
{
TEST(GlBackend, RecognisesSoftwareRasterisersByTheirRendererName)
{
    struct Case
    {
        const char* renderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false}, // LLVM in the name, a GPU
        {"Adreno (TM) 640", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::GlBackend::IsSoftwareRenderer(c.renderer), c.software) << '"' << c.renderer << '"';
}
} // namespace
