#pragma once
// UiMeshWriter: how a Graphic adds its triangles to the frame's UiDrawData. The draw builder sets
// the element's local-to-screen matrix, its final colour and the clip; the graphic adds vertices
// in its own rect units and triangles between them. Consecutive triangles with the same texture
// and clip share one draw command.

#include "engine/math/Types.h"
#include "engine/ui/UiDrawData.h"

namespace engine
{
class UiMeshWriter
{
public:
    explicit UiMeshWriter(UiDrawData& out) : m_Out(&out) {}

    void SetTransform(const Matrix4x4& localToScreen) { m_Matrix = localToScreen; }
    void SetColor(const Color& color) { m_Color = ToColor32(color); }
    UiColor32 color() const { return m_Color; }
    void SetClip(bool hasClip, const UiClipRect& clip)
    {
        m_HasClip = hasClip;
        m_Clip = clip;
    }
    // The texture of the triangles added from now on.
    void SetTexture(uint32_t textureId) { m_Texture = textureId; }

    // A vertex at `local` (the element's rect units) with the current colour, or with `color`.
    uint32_t AddVertex(Vector2 local, Vector2 uv) { return AddVertex(local, uv, m_Color); }
    uint32_t AddVertex(Vector2 local, Vector2 uv, UiColor32 color);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    // An axis-aligned quad from `min` to `max`; uvMin goes with the lower-left corner.
    void AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax);
    // As AddQuad, with the uv of each corner: lower-left, upper-left, upper-right, lower-right.
    void AddQuad(Vector2 min, Vector2 max, const Vector2 uv[4]);

    static UiColor32 ToColor32(const Color& c);

private:
    UiDrawData* m_Out;
    Matrix4x4 m_Matrix{1.0f};
    UiColor32 m_Color;
    uint32_t m_Texture = 0;
    bool m_HasClip = false;
    UiClipRect m_Clip;
};
} // namespace engine
