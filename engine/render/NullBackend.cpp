/*
 * Totals the submitted frames in one counter and overwrites the other three per frame.
 */
#include "engine/render/NullBackend.h"

namespace engine
{
void NullBackend::Submit(const RenderFrame& frame)
{
    ++m_Frames;
    m_LastDrawCalls = frame.DrawCalls();
    m_LastInstances = static_cast<int>(frame.instanceCount);
    m_LastBatches = static_cast<int>(frame.batches.size());
}
} // namespace engine
