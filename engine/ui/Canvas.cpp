/*
 * Fits root canvases to the screen and decides the order they are listed in. Enabled canvases
 * register themselves in one process-wide list, from which GetRootCanvases picks and sorts those
 * of a scene. ForceUpdateCanvases then scales each root and rebuilds its layout. Whether a canvas
 * is a root is worked out on demand from its ancestors, so enabling or disabling a parent canvas
 * changes the answer without any bookkeeping.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h" // header only: the one screen size of the process
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine
{
namespace
{
// Enabled canvases, any scene, in the order they were enabled.
std::vector<Canvas*>& Enabled()
{
    static auto* list = new std::vector<Canvas*>(); // never destroyed: scenes in statics end later
    return *list;
}

uint64_t NextEnableOrder()
{
    static uint64_t next = 1;
    return next++;
}
} // namespace

Canvas::Canvas(const Canvas& other)
    : Component(other), referenceResolution(other.referenceResolution), matchWidthOrHeight(other.matchWidthOrHeight),
      sortingOrder(other.sortingOrder)
{
}

void Canvas::SetScreenSize(Vector2Int pixels) { Screen::SetSize(pixels.x, pixels.y); }

Vector2Int Canvas::screenSize() { return {Screen::width(), Screen::height()}; }

void Canvas::Awake()
{
    RectTransform::Require(gameObject());
    RectTransform::InvalidateParts();
}

void Canvas::OnDestroy() { RectTransform::InvalidateParts(); }

void Canvas::OnEnable()
{
    // A canvas enabled again takes a new, higher number, so it moves behind its equals in the
    // list: last among canvases with the same sortingOrder.
    m_EnableOrder = NextEnableOrder();
    Enabled().push_back(this);
}

void Canvas::OnDisable()
{
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

bool Canvas::isRootCanvas() const
{
    // Only active, enabled canvases above count, so a nested canvas acts as a root while those
    // above it are disabled.
    for (const Transform* p = transform()->parent(); p; p = p->parent())
        if (Canvas* c = p->gameObject()->GetComponent<Canvas>(); c && c->IsActiveAndEnabled())
            return false;
    return true;
}

float Canvas::scaleFactor() const
{
    const Vector2Int screen = screenSize();
    // Keeps the divisions below away from a zero or negative reference size.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f)
        return 1.0f;
    // Blends the two ratios as logarithms, so doubling and halving cancel out. If the screen is
    // twice the reference width and half its height, the logs are 1 and -1; a match of 0.5 gives
    // 0, a scale of 1, where averaging the ratios would give 1.25. A match of 0 follows the width
    // alone, 1 the height alone.
    const float logWidth = std::log2(static_cast<float>(screen.x) / referenceResolution.x);
    const float logHeight = std::log2(static_cast<float>(screen.y) / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void Canvas::ApplyScaler()
{
    RectTransform* rt = rectTransform();
    if (!rt || !isRootCanvas())
        return;
    const Vector2Int screen = screenSize();
    const float scale = scaleFactor();
    Transform* t = transform();
    const Vector3 position(static_cast<float>(screen.x) * 0.5f, static_cast<float>(screen.y) * 0.5f, 0.0f);
    // Each value is compared before it is set, here and below, so a canvas that already fits calls
    // no setter.
    if (t->localPosition() != position)
        t->SetLocalPosition(position);
    if (t->localRotation() != QuaternionIdentity)
        t->SetLocalRotation(QuaternionIdentity);
    const Vector3 scale3(scale, scale, 1.0f);
    if (t->localScale() != scale3)
        t->SetLocalScale(scale3);
    // The size is in canvas units, so size times scale covers the screen. A 3840 by 2160 screen
    // with a 1920 by 1080 reference gives scale 2, size 1920 by 1080 and a centre at (1920, 1080).
    const Vector2 size(static_cast<float>(screen.x) / scale, static_cast<float>(screen.y) / scale);
    // Both anchors at one point leave no stretch, so sizeDelta is the rectangle's full size.
    if (rt->anchorMin() != Vector2(0.0f) || rt->anchorMax() != Vector2(0.0f))
        rt->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    if (rt->pivot() != Vector2(0.5f))
        rt->SetPivot({0.5f, 0.5f});
    if (rt->sizeDelta() != size)
        rt->SetSizeDelta(size);
    // Placed by its Transform alone: a root has no parent rectangle to anchor to.
}

void Canvas::GetRootCanvases(const Scene* scene, std::vector<Canvas*>& out)
{
    out.clear();
    for (Canvas* c : Enabled())
        if (c->GetScene() == scene && c->isRootCanvas())
            out.push_back(c);
    // Insertion sort: stable, allocation-free, and there are only a few canvases.
    for (std::size_t i = 1; i < out.size(); ++i)
    {
        Canvas* c = out[i];
        std::size_t j = i;
        // Sorts upwards, with ties going to the canvas enabled earlier. Three canvases enabled in
        // turn with orders 5, 0, 5 come out as second, first, third.
        while (j > 0 && (out[j - 1]->sortingOrder > c->sortingOrder ||
                         (out[j - 1]->sortingOrder == c->sortingOrder && out[j - 1]->m_EnableOrder > c->m_EnableOrder)))
        {
            out[j] = out[j - 1];
            --j;
        }
        out[j] = c;
    }
}

void Canvas::ForceUpdateCanvases(Scene* scene)
{
    // Kept between calls to reuse its storage; GetRootCanvases empties it first.
    static std::vector<Canvas*> canvases;
    GetRootCanvases(scene, canvases);
    for (Canvas* c : canvases)
    {
        // Scaling comes before the rebuild because it sets the root size that the layout has to
        // fill.
        c->ApplyScaler();
        if (RectTransform* rt = c->rectTransform())
            LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
    }
}

void Canvas::DescribeFields(TypeBuilder<Canvas>& t)
{
    t.Field("referenceResolution", &Canvas::referenceResolution);
    t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.Field("sortingOrder", &Canvas::sortingOrder);
    // Reports values that scaleFactor would otherwise quietly absorb, by returning 1 or clamping
    // the match.
    t.Validate([](const Canvas& c, Validation& v) {
        if (c.referenceResolution.x <= 0.0f || c.referenceResolution.y <= 0.0f)
            v.Fault("/referenceResolution", "a reference resolution without area", "a positive width and height");
        if (c.matchWidthOrHeight < 0.0f || c.matchWidthOrHeight > 1.0f)
            v.Fault("/matchWidthOrHeight", "a match of " + std::to_string(c.matchWidthOrHeight), "a value from 0 to 1");
    });
}
VARNOCK_REGISTER_COMPONENT(Canvas, "Canvas");
} // namespace engine
