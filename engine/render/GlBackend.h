#pragma once
// GlBackend: draws prepared frames with OpenGL ES 3.0 — the same calls and shaders run on WebGL 2.
//
// What it does with a frame: renders the scene into a multisampled off-screen target (4× where
// the context allows it) with one instanced draw per batch, resolves it into the window's frame
// buffer, then draws the interface on top in display space. Without multisampling the scene goes
// straight into the window when the window has a depth buffer (else into a single-sampled target
// that is copied). On a software rasteriser multisampling is off unless asked for: there it costs
// a third of the frame rate, which matters more than smoother edges. Lighting, fog and blending happen in
// linear colour; the shader writes sRGB-encoded values, so the window (an ordinary 8-bit frame
// buffer on every platform, including WebGL) shows correct colours.
//
// Needs a current GLES 3.0 context (engine/platform Window) for its whole life: create it after
// the window, destroy it before.

#include "engine/render/RenderBackend.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine
{
struct GlBackendOptions
{
    enum class Multisampling : uint8_t
    {
        Auto, // 4× where the context allows it, except on a software rasteriser
        On,   // 4× where the context allows it
        Off,
    };
    Multisampling multisampling = Multisampling::Auto;
    // Opaque untextured batches of a capsule-shaped mesh (Mesh::capsuleImpostor, the crowd's far
    // stand-in) as one camera-facing triangle per capsule, shaded as one (CapsuleImpostor.h); off: as
    // the mesh's triangles, for comparing the two.
    bool capsuleImpostors = true;
    // glGetError after every frame (and a log line naming the error). It makes the driver finish
    // its queued work first — a stall in a browser — so it is for debugging, on in debug builds.
#ifdef NDEBUG
    bool checkErrors = false;
#else
    bool checkErrors = true;
#endif
};

class GlBackend final : public RenderBackend
{
public:
    // True when the GL_RENDERER string names a rasteriser that runs on the CPU (Mesa's llvmpipe
    // and softpipe, SwiftShader, "Software Rasterizer"...).
    static bool IsSoftwareRenderer(const std::string& rendererName);

    explicit GlBackend(const GlBackendOptions& options = {});
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    // Compiles the shaders and creates the buffers. False (with `error` set) when the context
    // cannot run them; nothing is drawn then.
    bool Initialize(std::string& error);

    const char* Name() const override { return "gles3"; }
    void Submit(const RenderFrame& frame) override;
    int LastDrawCalls() const override;
    // Reads the window's frame buffer: call after Submit and before the buffers are swapped.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

    // Samples per pixel of the scene target (1 when multisampling is off or unavailable).
    int Samples() const;
    // The context's description, e.g. "OpenGL ES 3.2 Mesa 22.3.6 (llvmpipe ...)".
    std::string Describe() const;

private:
    struct State;
    std::unique_ptr<State> m;
};
} // namespace engine
