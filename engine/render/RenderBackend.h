#pragma once
// RenderBackend: what draws a prepared frame. The GL backend (GLES 3.0 / WebGL 2) draws into the
// current context; the null backend draws nothing and keeps the figures, for headless runs and
// tests.

#include "engine/render/RenderFrame.h"

#include <cstdint>
#include <vector>

namespace engine
{
class RenderBackend
{
public:
    virtual ~RenderBackend() = default;
    virtual const char* Name() const = 0;
    // Draws the frame into the current target. Must not keep pointers into `frame`.
    virtual void Submit(const RenderFrame& frame) = 0;
    // Draw calls issued by the last Submit.
    virtual int LastDrawCalls() const = 0;
    // The last submitted frame as RGBA8, rows top first (as a PNG stores them). False when the
    // backend has no pixels (the null backend).
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
};
} // namespace engine
