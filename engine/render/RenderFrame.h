#pragma once
// RenderFrame: one frame, prepared on the CPU (culled, batched, instance data written) and ready
// for a backend to submit. Preparing never touches the GPU, so it can run and be measured
// headless; submitting reads nothing but this.
//
// Lifetime: a batch's instance pointer stays valid until the preparer that filled the frame
// prepares the next one; the mesh and texture pointers until the scene's renderers change their
// meshes or materials or are destroyed — in practice, for the rest of the frame that prepared it.

#include "engine/math/Types.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UiDrawData.h"

#include <cstdint>
#include <vector>

namespace engine
{
// Per-instance data, laid out as the GPU reads it (112 bytes).
struct InstanceData
{
    Matrix4x4 model{1.0f};
    Vector4 color{1.0f};    // linear rgba
    Vector4 emission{0.0f}; // linear rgb added after lighting; w unused
    Vector4 blend{0.0f};    // x, y: blend shape weights 0..1
};
static_assert(sizeof(InstanceData) == 112, "InstanceData is read by the GPU as 7 vec4s");

enum class BatchKind : uint8_t
{
    Opaque,
    Transparent, // blended, no depth write, back to front
};

// One instanced draw: `count` instances at `instances`. `first` is where they start in the frame's
// instance buffer when every batch is laid out one after the other in draw order.
struct DrawBatch
{
    const InstanceData* instances = nullptr;
    const Mesh* mesh = nullptr;
    const Texture2D* texture = nullptr; // null: white
    BatchKind kind = BatchKind::Opaque;
    bool unlit = false;
    uint32_t first = 0;
    uint32_t count = 0;
    float sortDepth = 0.0f;    // farthest instance, for ordering transparent batches
    float nearestDepth = 0.0f; // nearest instance, for ordering opaque batches front to back
};

// A blob shadow: a soft disc on the shadow plane.
struct ShadowDisc
{
    float x = 0.0f, z = 0.0f; // centre on the plane
    float radius = 0.0f;
};

// A rectangle of texels of the shadow image, [x0, x1) × [z0, z1).
struct ShadowRect
{
    int x0 = 0, z0 = 0, x1 = 0, z1 = 0;
};

// Every blob shadow of a frame as one coverage image of the plane y = `y` (ShadowLayer.h), drawn
// in one blended draw after the opaque batches, over the rectangles that hold any coverage only
// (the image spans from the farthest tower to the nearest unit; most of it is empty). Texel (i, j)
// covers x from minX + i * texel and z from minZ + j * texel; rows run along x and follow each
// other along z.
struct ShadowImage
{
    const ShadowDisc* discs = nullptr; // what was drawn into it, in the order the renderers came
    uint32_t discCount = 0;
    const ShadowRect* rects = nullptr; // together they cover every texel with coverage
    uint32_t rectCount = 0;
    const uint8_t* coverage = nullptr; // width × height; 0 none, 255 the colour's full alpha
    int width = 0;
    int height = 0;
    float minX = 0.0f;
    float minZ = 0.0f;
    float texel = 1.0f; // world units
    float y = 0.0f;
    Color color; // linear; alpha is the strength at full coverage

    bool Drawn() const { return coverage && width > 0 && height > 0 && rectCount > 0; }
    float CoverageAt(float x, float z) const; // 0..1, filtered as drawn; 0 outside
};

struct RenderFrame
{
    int width = 0; // pixels
    int height = 0;
    bool hasCamera = false;
    Matrix4x4 view{1.0f};
    Matrix4x4 projection{1.0f};
    Vector3 cameraPosition{0.0f};
    Color clearColor{0.0f, 0.0f, 0.0f, 1.0f}; // linear

    Vector3 lightDirection{0.0f, -1.0f, 0.0f}; // normalised, the way the light travels
    Color lightColor;                          // linear, intensity applied
    Color ambientSky;
    Color ambientGround;
    bool fog = false;
    Color fogColor;
    float fogStart = 0.0f;
    float fogEnd = 1.0f;

    std::vector<DrawBatch> batches; // in draw order: opaque front to back, transparent back to front
    ShadowImage shadows;            // drawn between the opaque and the transparent batches
    uint32_t instanceCount = 0;     // of every batch together

    const UiDrawData* ui = nullptr; // drawn over the scene; null when there is no interface

    // Statistics of the preparation.
    int renderersVisible = 0;
    int renderersCulled = 0;
    int particlesDrawn = 0;

    // Draw calls a backend issues for this frame: one per batch, one for the shadows and one per
    // interface command.
    int DrawCalls() const
    {
        return static_cast<int>(batches.size()) + (shadows.Drawn() ? 1 : 0) +
               (ui ? static_cast<int>(ui->commands.size()) : 0);
    }
};
} // namespace engine
