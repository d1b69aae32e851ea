#pragma once
// FramePreparer: the CPU half of drawing a frame — culls renderers against the camera, groups them
// into instanced batches, writes their instance data, adds blob shadows and particles, orders the
// blended batches back to front and attaches the interface. Allocates nothing once its lists have
// grown to the scene's size.

#include "engine/render/RenderFrame.h"

#include <vector>

namespace engine
{
class Scene;
class Camera;

class FramePreparer
{
public:
    // Fills `out` with `scene` seen through `camera` at width × height pixels (camera may be null:
    // then only the interface is drawn). `ui` may be null; it must outlive the frame's submission.
    void Prepare(const Scene& scene, const Camera* camera, int width, int height, const UiDrawData* ui,
                 RenderFrame& out);

private:
    struct Pending
    {
        uint32_t batch;
        float depth;
    };
    struct SortItem
    {
        float depth;
        uint32_t index;
    };
    uint32_t FindBatch(const Mesh* mesh, const Texture2D* texture, BatchKind kind, bool unlit);
    void Add(uint32_t batch, const InstanceData& instance, float depth);

    std::vector<DrawBatch> m_Batches; // in order of first use this frame
    std::vector<InstanceData> m_Scratch;
    std::vector<Pending> m_Pending;
    std::vector<uint32_t> m_Order;
    std::vector<uint32_t> m_Cursor;
    std::vector<float> m_Depth;
    std::vector<SortItem> m_Sort;
    std::vector<InstanceData> m_SortCopy;
    uint32_t m_LastBatch = 0;
};
} // namespace engine
