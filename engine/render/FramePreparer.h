#pragma once
// FramePreparer: the CPU half of drawing a frame — culls renderers against the camera, groups them
// into instanced batches, writes their instance data, gathers blob shadows into one image, adds
// particles, orders the blended batches back to front and attaches the interface. Allocates nothing once its lists have
// grown to the scene's size.

#include "engine/render/RenderFrame.h"
#include "engine/render/ShadowLayer.h"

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
    // The batches' instances live in this preparer until its next Prepare.
    void Prepare(const Scene& scene, const Camera* camera, int width, int height, const UiDrawData* ui,
                 RenderFrame& out);

private:
    struct SortItem
    {
        float depth;
        uint32_t index;
    };
    uint32_t FindBatch(const Mesh* mesh, const Texture2D* texture, BatchKind kind, bool unlit);
    void Add(uint32_t batch, const InstanceData& instance, float depth);

    std::vector<DrawBatch> m_Batches; // in order of first use this frame
    // Each batch's instances and their view depths, written in place (index = batch index); the
    // lists keep their storage from frame to frame.
    std::vector<std::vector<InstanceData>> m_Instances;
    std::vector<std::vector<float>> m_Depths;
    std::vector<uint32_t> m_Order;
    std::vector<SortItem> m_Sort;
    std::vector<InstanceData> m_SortCopy;
    ShadowLayer m_Shadows;
    uint32_t m_LastBatch = 0;
};
} // namespace engine
