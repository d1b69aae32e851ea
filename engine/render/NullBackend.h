#pragma once
// NullBackend: draws nothing, keeps what the last frame would have drawn (for headless runs,
// tests and benchmarks).

#include "engine/render/RenderBackend.h"

namespace engine
{
class NullBackend final : public RenderBackend
{
public:
    const char* Name() const override { return "null"; }
    void Submit(const RenderFrame& frame) override;
    int LastDrawCalls() const override { return m_LastDrawCalls; }
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }

    int FramesSubmitted() const { return m_Frames; }
    int LastInstanceCount() const { return m_LastInstances; }
    int LastBatchCount() const { return m_LastBatches; }

private:
    int m_Frames = 0;
    int m_LastDrawCalls = 0;
    int m_LastInstances = 0;
    int m_LastBatches = 0;
};
} // namespace engine
