#pragma once
// GlBackend: draws prepared frames with OpenGL ES 3.0 — the same calls and shaders run on WebGL 2.
//
// What it does with a frame: renders the scene into a multisampled off-screen target (4× where
// the context allows it) with one instanced draw per batch, resolves it into the window's frame
// buffer, then draws the interface on top in display space. Lighting, fog and blending happen in
// linear colour; the shader writes sRGB-encoded values, so the window (an ordinary 8-bit frame
// buffer on every platform, including WebGL) shows correct colours.
//
// Needs a current GLES 3.0 context (engine/platform Window) for its whole life: create it after
// the window, destroy it before.

#include "engine/render/RenderBackend.h"

#include <memory>
#include <string>

namespace engine
{
class GlBackend final : public RenderBackend
{
public:
    GlBackend();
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

    // Samples per pixel of the scene target (1 when multisampling is unavailable).
    int Samples() const;
    // The context's description, e.g. "OpenGL ES 3.2 Mesa 22.3.6 (llvmpipe ...)".
    std::string Describe() const;

private:
    struct State;
    std::unique_ptr<State> m;
};
} // namespace engine
