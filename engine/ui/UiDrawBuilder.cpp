/*
 * Flattens a scene's canvas trees into one frame's vertices, indices and commands. Build brings
 * the layout up to date, then DrawTree recurses from each root canvas, handing alpha and clip down
 * as arguments so that one sibling's values do not reach the next. A single UiMeshWriter serves
 * the whole walk and keeps its state between graphics, so transform, colour and clip must be
 * current before each PopulateMesh.
 */
#include "engine/ui/UiDrawBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMeshWriter.h"
#include "engine/ui/UiTextureRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
// Rounds outwards so that partly covered pixels stay inside: x from 10.4 to 20.2 becomes x 10,
// width 11. An inverted rectangle gets size 0, since a scissor size may not be negative.
UiClipRect ToClip(const UiRect& r)
{
    const int x0 = static_cast<int>(std::floor(r.xMin()));
    const int y0 = static_cast<int>(std::floor(r.yMin()));
    const int x1 = static_cast<int>(std::ceil(r.xMax()));
    const int y1 = static_cast<int>(std::ceil(r.yMax()));
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

// Compares edges, not sizes: x 0 width 100 with x 80 width 50 gives x 80 width 20. Disjoint clips
// give an empty rectangle that still clips everything, which is why "no clip" needs its own flag.
UiClipRect Intersect(const UiClipRect& a, const UiClipRect& b)
{
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width);
    const int y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}
} // namespace

UiDrawBuilder::UiDrawBuilder() { m_Canvases.reserve(8); }

void UiDrawBuilder::Build(Scene& scene, UiDrawData& out)
{
    out.Clear();
    const Vector2Int screen = Canvas::screenSize();
    out.screenWidth = screen.x;
    out.screenHeight = screen.y;

    Canvas::ForceUpdateCanvases(&scene);
    Canvas::GetRootCanvases(&scene, m_Canvases);
    UiMeshWriter writer(out);
    for (Canvas* canvas : m_Canvases)
        if (const RectTransform* rt = canvas->rectTransform())
            DrawTree(rt, 1.0f, false, UiClipRect{}, writer);

    // Copied after the walk, so a texture registered or updated during PopulateMesh is in this
    // frame's list.
    const auto& textures = UiTextureRegistry::All();
    out.textures.assign(textures.begin(), textures.end());
}

void UiDrawBuilder::DrawTree(const RectTransform* rt, float parentAlpha, bool hasClip, const UiClipRect& clip,
                             UiMeshWriter& writer)
{
    const GameObject* g = rt->gameObject();
    if (!g->activeInHierarchy() || g->IsDestroyPending())
        return;
    const RectTransform::Parts& parts = rt->parts();

    // Groups on this node.
    float groupAlpha = 1.0f;
    bool ignoreParents = false;
    for (const CanvasGroup* group : parts.groups)
        if (group->IsEnabled() && !group->IsDestroyPending())
        {
            groupAlpha *= group->alpha;
            ignoreParents = ignoreParents || group->ignoreParentGroups;
        }
    // Ignoring parents drops only the inherited alpha. With parent 0.5 and two groups here of 0.8
    // and 0.5, the result is 0.2, or 0.4 if either group ignores its parents.
    const float alpha = (ignoreParents ? 1.0f : parentAlpha) * groupAlpha;
    if (alpha <= 0.0f)
        return;

    bool transformSet = false;
    for (Graphic* graphic : parts.graphics)
    {
        if (!graphic->IsActiveAndEnabled() || graphic->IsDestroyPending())
            continue;
        Color c = Multiply(graphic->color, graphic->tint());
        c.a *= alpha;
        if (c.a <= 0.0f)
            continue;
        if (!transformSet)
        {
            // Set once per node, and only when something is drawn; the node's other graphics reuse
            // it.
            writer.SetTransform(rt->transform()->localToWorldMatrix());
            transformSet = true;
        }
        writer.SetColor(c);
        writer.SetClip(hasClip, clip);
        graphic->PopulateMesh(writer);
    }

    // The mask affects descendants only: this node's own graphics were already written with the
    // inherited clip.
    bool childClip = hasClip;
    UiClipRect childRect = clip;
    if (const RectMask* mask = parts.mask; mask && mask->IsActiveAndEnabled())
    {
        const UiClipRect own = ToClip(mask->ScreenClipRect());
        childRect = hasClip ? Intersect(clip, own) : own;
        childClip = true;
    }
    const std::vector<RectTransform*>& children = rt->childRects();
    for (std::size_t i = 0; i < children.size(); ++i)
        DrawTree(children[i], alpha, childClip, childRect, writer);
}
} // namespace engine
