/*
 * Appends transformed vertices and indexed triangles to the draw data, opening a new command only
 * when texture or clip differs from the last one. The setters merely store state: colour and
 * matrix take effect in AddVertex, texture and clip in AddTriangle.
 */
#include "engine/ui/UiMeshWriter.h"

#include <algorithm>

namespace engine
{
UiColor32 UiMeshWriter::ToColor32(const Color& c)
{
    // Clamping keeps the cast in range, and adding 0.5 rounds to nearest: 0.5 gives 128, and 1.0
    // gives 255.
    auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

uint32_t UiMeshWriter::AddVertex(Vector2 local, Vector2 uv, UiColor32 color)
{
    const Vector4 p = m_Matrix * Vector4(local.x, local.y, 0.0f, 1.0f);
    const auto index = static_cast<uint32_t>(m_Out->vertices.size());
    m_Out->vertices.push_back({p.x, p.y, uv.x, uv.y, color});
    return index;
}

void UiMeshWriter::AddTriangle(uint32_t a, uint32_t b, uint32_t c)
{
    auto& commands = m_Out->commands;
    // Only the last command is compared, because merging into an earlier one would change the
    // drawing order. The rectangles matter only when clipping is on.
    if (commands.empty() || commands.back().textureId != m_Texture || commands.back().hasClip != m_HasClip ||
        (m_HasClip && !(commands.back().clip == m_Clip)))
    {
        UiDrawCommand cmd;
        cmd.textureId = m_Texture;
        // Taken before the three indices are pushed, so the command starts at its own first index.
        cmd.indexOffset = static_cast<uint32_t>(m_Out->indices.size());
        cmd.hasClip = m_HasClip;
        cmd.clip = m_HasClip ? m_Clip : UiClipRect{};
        commands.push_back(cmd);
    }
    m_Out->indices.push_back(a);
    m_Out->indices.push_back(b);
    m_Out->indices.push_back(c);
    commands.back().indexCount += 3;
}

void UiMeshWriter::AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax)
{
    const Vector2 uv[4] = {{uvMin.x, uvMin.y}, {uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}};
    AddQuad(min, max, uv);
}

void UiMeshWriter::AddQuad(Vector2 min, Vector2 max, const Vector2 uv[4])
{
    const uint32_t a = AddVertex({min.x, min.y}, uv[0]);
    const uint32_t b = AddVertex({min.x, max.y}, uv[1]);
    const uint32_t c = AddVertex({max.x, max.y}, uv[2]);
    const uint32_t d = AddVertex({max.x, min.y}, uv[3]);
    // Both triangles share the diagonal from lower-left to upper-right, so four vertices serve six
    // indices.
    AddTriangle(a, d, c); // counter-clockwise, y up
    AddTriangle(a, c, b);
}
} // namespace engine
