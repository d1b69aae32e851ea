/*
 * Computes rectangles on demand from the parent's size and drives the Transform's local x and y
 * from them. A placed element remembers the anchor point and parent it was placed against, so a
 * later sync can shift it by the distance that point moved. Rectangles are not cached, but the
 * component, child and parent lookups are, and one global generation counter outdates them all
 * together. Setters that keep the anchored position read it first, then change the value, place
 * again and sync the children.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"

#include <cmath>

namespace engine
{
namespace
{
// Starts at 1 while the per-element cache generations start at 0, so the first lookup on an
// element gathers afresh.
uint64_t& Generation()
{
    static uint64_t generation = 1;
    return generation;
}

Handle ParentHandle(const Transform* t)
{
    const Transform* p = t->parent();
    // A root yields the empty handle, so an element that stays a root still compares as having the
    // same parent.
    return p ? p->GetHandle() : Handle{};
}
} // namespace

RectTransform* RectTransform::Require(GameObject* gameObject)
{
    if (RectTransform* rt = gameObject->GetComponent<RectTransform>())
        return rt;
    return gameObject->AddComponent<RectTransform>();
}

RectTransform* RectTransform::Create(const std::string& name, RectTransform* parent)
{
    GameObject* go = GameObject::Create(name, parent ? parent->GetScene() : nullptr);
    go->SetLayer(5); // "UI"
    // Parented before the RectTransform is added, so the first placement measures against the
    // final parent.
    if (parent)
        go->transform()->SetParent(parent->transform(), false);
    RectTransform* rt = go->AddComponent<RectTransform>();
    rt->SetAnchoredPosition({0.0f, 0.0f});
    return rt;
}

// The caches and m_Woken keep their defaults, so the copy gathers its own components and still
// goes through Awake. The copied m_Anchored sends it to SyncToParent there: under the same parent
// it follows its anchors, under another one its local position is taken as it stands.
RectTransform::RectTransform(const RectTransform& other)
    : Component(other), m_AnchorMin(other.m_AnchorMin), m_AnchorMax(other.m_AnchorMax), m_Pivot(other.m_Pivot),
      m_SizeDelta(other.m_SizeDelta), m_AnchorPoint(other.m_AnchorPoint), m_AnchorParent(other.m_AnchorParent),
      m_Anchored(other.m_Anchored), m_ContentAnchoredPosition(other.m_ContentAnchoredPosition)
{
}

void RectTransform::InvalidateParts() { ++Generation(); }

void RectTransform::Awake()
{
    InvalidateParts();
    // Must come before SyncToParent, which returns at once on an element that has not woken.
    m_Woken = true;
    // A new element (from content, or added in code) puts its pivot at its anchored position; a
    // copy of a live element keeps the local position it was copied with.
    if (!m_Anchored)
        Place(m_ContentAnchoredPosition);
    else
        SyncToParent();
}

void RectTransform::OnDestroy() { InvalidateParts(); }

RectTransform* RectTransform::parentRect() const
{
    const Transform* p = transform()->parent();
    // Two things outdate the cached parent: a reparent changes the Transform pointer, and a
    // RectTransform waking or dying raises the generation.
    if (p != m_ParentTransform || m_ParentGeneration != Generation())
    {
        m_ParentTransform = p;
        m_ParentRect = p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
        m_ParentGeneration = Generation();
    }
    return m_ParentRect;
}

const RectTransform::Parts& RectTransform::parts() const
{
    if (m_PartsGeneration == Generation())
        return m_Parts;
    m_PartsGeneration = Generation();
    m_Parts.graphics.clear();
    m_Parts.groups.clear();
    m_Parts.layoutGroup = nullptr;
    m_Parts.layoutElement = nullptr;
    m_Parts.mask = nullptr;
    m_Parts.canvas = nullptr;
    for (const auto& c : gameObject()->Components())
    {
        Component* component = c.get();
        if (!component || component->IsDestroyPending())
            continue;
        // Disabled components are gathered too, so readers check the enabled state themselves. Of
        // the single-slot kinds the first in component order wins, and later ones are dropped.
        if (auto* g = dynamic_cast<Graphic*>(component))
            m_Parts.graphics.push_back(g);
        else if (auto* group = dynamic_cast<CanvasGroup*>(component))
            m_Parts.groups.push_back(group);
        else if (auto* lg = dynamic_cast<LayoutGroup*>(component); lg && !m_Parts.layoutGroup)
            m_Parts.layoutGroup = lg;
        else if (auto* le = dynamic_cast<LayoutElement*>(component); le && !m_Parts.layoutElement)
            m_Parts.layoutElement = le;
        else if (auto* mask = dynamic_cast<RectMask*>(component); mask && !m_Parts.mask)
            m_Parts.mask = mask;
        else if (auto* canvas = dynamic_cast<Canvas*>(component); canvas && !m_Parts.canvas)
            m_Parts.canvas = canvas;
    }
    return m_Parts;
}

const std::vector<RectTransform*>& RectTransform::childRects() const
{
    const Transform* t = transform();
    const auto count = static_cast<std::size_t>(t->childCount());
    // The generation alone does not tell of children added, removed or reordered, so the
    // remembered child list is compared entry by entry as well.
    bool valid = m_ChildGeneration == Generation() && m_ChildTransforms.size() == count;
    for (std::size_t i = 0; valid && i < count; ++i)
        valid = m_ChildTransforms[i] == t->GetChild(static_cast<int>(i));
    if (valid)
        return m_ChildRects;
    m_ChildGeneration = Generation();
    m_ChildTransforms.clear();
    m_ChildRects.clear();
    for (std::size_t i = 0; i < count; ++i)
    {
        const Transform* child = t->GetChild(static_cast<int>(i));
        // Records children without a RectTransform too, since the check above compares against all
        // children. The two lists can therefore differ in length, and an index into one does not
        // fit the other.
        m_ChildTransforms.push_back(child);
        if (RectTransform* rt = child->gameObject()->GetComponent<RectTransform>())
            m_ChildRects.push_back(rt);
    }
    return m_ChildRects;
}

UiRect RectTransform::rect() const
{
    Vector2 parentSize{0.0f, 0.0f};
    if (const RectTransform* p = parentRect())
        parentSize = p->rect().size();
    // With a parent 400 wide, anchors 0.25 to 0.75 and a size delta of 20, the width is 400 * 0.5
    // + 20 = 220. A pivot of 0.5 then puts the left edge at -110.
    const Vector2 size = parentSize * (m_AnchorMax - m_AnchorMin) + m_SizeDelta;
    return {-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::ComputeAnchorPoint() const
{
    const RectTransform* p = parentRect();
    if (!p)
        return {0.0f, 0.0f};
    const UiRect r = p->rect();
    // The pivot picks the point between the anchors. In a parent 400 wide with a centred pivot
    // (min x -200), anchors 0.25 to 0.75 and an own pivot of 0 give -200 + 400 * 0.25 = -100.
    const Vector2 anchor = m_AnchorMin + (m_AnchorMax - m_AnchorMin) * m_Pivot;
    return r.min() + r.size() * anchor;
}

bool RectTransform::AnchoredToCurrentParent() const
{
    return m_Anchored && m_AnchorParent == ParentHandle(transform());
}

Vector2 RectTransform::anchoredPosition() const
{
    const Vector3& local = transform()->localPosition();
    // Under the same parent this uses the recorded point, so a parent that was resized but not yet
    // synced does not alter the answer. After a reparent the old point means nothing, so it is
    // measured anew.
    const Vector2 point = AnchoredToCurrentParent() ? m_AnchorPoint : ComputeAnchorPoint();
    return Vector2(local.x, local.y) - point;
}

void RectTransform::SetLocalXY(Vector2 xy)
{
    const Vector3& local = transform()->localPosition();
    if (local.x != xy.x || local.y != xy.y)
        transform()->SetLocalPosition({xy.x, xy.y, local.z});
}

void RectTransform::Place(Vector2 anchored)
{
    // The point and parent recorded here are the baseline for the next SyncToParent, which finds
    // no shift unless the parent's rectangle changes.
    m_AnchorPoint = ComputeAnchorPoint();
    m_AnchorParent = ParentHandle(transform());
    m_Anchored = true;
    SetLocalXY(m_AnchorPoint + anchored);
}

void RectTransform::SyncToParent()
{
    if (!m_Woken)
        return;
    const Vector2 point = ComputeAnchorPoint();
    if (!AnchoredToCurrentParent())
    {
        // New here (or just reparented): the local position is the truth.
        m_AnchorPoint = point;
        m_AnchorParent = ParentHandle(transform());
        m_Anchored = true;
        return;
    }
    // Shifts by the difference rather than placing again, so a direct move of the Transform
    // survives. If a centred parent grows from 400 to 600, a right-edge anchor point goes from 200
    // to 300 and a local x of 190 becomes 290, still 10 from the edge.
    if (point != m_AnchorPoint)
    {
        const Vector3& local = transform()->localPosition();
        const Vector2 xy = Vector2(local.x, local.y) + (point - m_AnchorPoint);
        m_AnchorPoint = point;
        SetLocalXY(xy);
    }
}

void RectTransform::SyncChildren()
{
    const std::vector<RectTransform*>& children = childRects();
    // By index: syncing never changes the hierarchy, but stay safe against a rebuilt list.
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->SyncSubtree();
}

void RectTransform::SyncSubtree()
{
    SyncToParent();
    SyncChildren();
}

void RectTransform::SetAnchorMin(Vector2 v) { SetAnchors(v, m_AnchorMax); }
void RectTransform::SetAnchorMax(Vector2 v) { SetAnchors(m_AnchorMin, v); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max)
{
    if (min == m_AnchorMin && max == m_AnchorMax)
        return;
    // Read before the anchors change: when the parent is new, the anchored position is computed
    // from the current anchors.
    const Vector2 kept = anchoredPosition();
    m_AnchorMin = min;
    m_AnchorMax = max;
    Place(kept);
    SyncChildren();
}

void RectTransform::SetPivot(Vector2 v)
{
    if (v == m_Pivot)
        return;
    const Vector2 kept = anchoredPosition();
    m_Pivot = v;
    // The pivot lands at the same anchored position, so the visible rectangle moves. With both
    // anchors at one point and a width of 100, going from pivot 0.5 to 0 moves the left edge from
    // 50 left of the pivot onto it.
    Place(kept);
    SyncChildren();
}

void RectTransform::SetSizeDelta(Vector2 v)
{
    if (v == m_SizeDelta)
        return;
    const Vector2 kept = anchoredPosition();
    m_SizeDelta = v;
    Place(kept);
    // The children's anchor points depend on this rectangle's size, so they have to follow at
    // once.
    SyncChildren();
}

void RectTransform::SetAnchoredPosition(Vector2 v)
{
    // No child sync is needed, because the rectangle relative to its own pivot stays the same.
    Place(v);
}

void RectTransform::SetStretchFull()
{
    m_AnchorMin = {0.0f, 0.0f};
    m_AnchorMax = {1.0f, 1.0f};
    m_SizeDelta = {0.0f, 0.0f};
    Place({0.0f, 0.0f});
    SyncChildren();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size)
{
    Vector2 parentSize{0.0f, 0.0f};
    if (const RectTransform* p = parentRect())
        parentSize = p->rect().size();
    Vector2 delta = m_SizeDelta;
    // Solves the size formula for the delta: a size of 300 in a parent 400 wide with anchors 0 to
    // 1 needs -100. The axis indexes the vectors directly, so it must be 0 or 1.
    delta[axis] = size - parentSize[axis] * (m_AnchorMax[axis] - m_AnchorMin[axis]);
    SetSizeDelta(delta);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const
{
    const UiRect r = rect();
    const Matrix4x4& m = transform()->localToWorldMatrix();
    const Vector2 local[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    for (int i = 0; i < 4; ++i)
        corners[i] = Vector3(m * Vector4(local[i].x, local[i].y, 0.0f, 1.0f));
}

UiRect RectTransform::ScreenRect() const
{
    Vector3 c[4];
    GetWorldCorners(c);
    // All four corners count because a rotated element's extremes can be any of them: a square of
    // 100 turned by 45 degrees has bounds about 141 wide.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i)
    {
        x0 = std::fmin(x0, c[i].x);
        x1 = std::fmax(x1, c[i].x);
        y0 = std::fmin(y0, c[i].y);
        y1 = std::fmax(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

UiRect RectTransform::CanvasRect() const
{
    // The topmost RectTransform above (or this one) is the canvas's.
    const RectTransform* root = this;
    while (const RectTransform* p = root->parentRect())
        root = p;
    Vector3 c[4];
    GetWorldCorners(c);
    const UiRect rootRect = root->rect();
    const Vector3 a = root->transform()->InverseTransformPoint(c[0]);
    const Vector3 b = root->transform()->InverseTransformPoint(c[2]);
    // A negative scale swaps the opposite corners, so they are sorted to keep the width and height
    // from going negative.
    const float x0 = std::fmin(a.x, b.x), x1 = std::fmax(a.x, b.x);
    const float y0 = std::fmin(a.y, b.y), y1 = std::fmax(a.y, b.y);
    // Moves the origin from the root's pivot to its lower-left corner: with a centred root 800
    // wide, a local x of -400 becomes 0.
    return {x0 - rootRect.x, y0 - rootRect.y, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const
{
    const Matrix4x4& m = transform()->localToWorldMatrix();
    // A collapsed element (scale 0 on x or y, as at the start of a pop-in tween) covers nothing.
    const float det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    // Tested before the inverse transform, which has no usable answer for a flattened matrix.
    if (std::fabs(det) < 1e-12f)
        return false;
    const Vector3 world(screenPoint.x, screenPoint.y, transform()->position().z);
    const Vector3 local = transform()->InverseTransformPoint(world);
    return rect().Contains({local.x, local.y});
}

void RectTransform::DescribeFields(TypeBuilder<RectTransform>& t)
{
    t.Field("anchorMin", &RectTransform::m_AnchorMin);
    t.Field("anchorMax", &RectTransform::m_AnchorMax);
    t.Field("pivot", &RectTransform::m_Pivot);
    t.Field("sizeDelta", &RectTransform::m_SizeDelta);
    // Content fills the waking value, not the live position, so it takes effect when Awake places
    // the element.
    t.Field("anchoredPosition", &RectTransform::m_ContentAnchoredPosition);
}
VARNOCK_REGISTER_COMPONENT(RectTransform, "RectTransform");
} // namespace engine
