#pragma once
// UiDrawBuilder: turns the canvases of a scene into the frame's UiDrawData.
//
// Build runs the layout pass of every enabled root canvas, then walks each canvas (lowest
// sortingOrder first) depth first in hierarchy order — a parent before its children, earlier
// siblings before later ones, so later ones are drawn on top — and lets every active, enabled
// Graphic write its triangles with colour = color x tint x the enclosing CanvasGroups' alpha.
// Fully transparent graphics and subtrees under a group with alpha 0 write nothing (they can still
// be ray targets). RectMasks give their subtrees a clip rect.
//
// Steady state allocates nothing: the draw data keeps its storage between frames (reuse the same
// UiDrawData), texts keep their laid-out glyphs until their text, font, size or rectangle changes.

#include "engine/ui/UiDrawData.h"
#include "engine/ui/UiTypes.h"

#include <vector>

namespace engine
{
class Canvas;
class Scene;
class RectTransform;
class UiMeshWriter;

class UiDrawBuilder
{
public:
    UiDrawBuilder();

    // Clears `out` (keeping its storage) and fills it with the interface of `scene`.
    void Build(Scene& scene, UiDrawData& out);

private:
    void DrawTree(const RectTransform* rt, float parentAlpha, bool hasClip, const UiClipRect& clip, UiMeshWriter& writer);

    std::vector<Canvas*> m_Canvases;
};
} // namespace engine
