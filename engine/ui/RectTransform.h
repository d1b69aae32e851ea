#pragma once
// RectTransform: the rectangle of an interface element, placed relative to its parent's rectangle
// by anchors, a pivot, a size delta and an anchored position. It sits beside the object's
// Transform and drives the Transform's local x and y; the Transform keeps rotation, scale and z,
// so tweens that scale or rotate an element work unchanged.
//
// Units are canvas units: under a root Canvas one unit is 1/scaleFactor screen pixels, and the
// world position of any element (its Transform's position()) is in screen pixels, origin
// bottom-left, y up. Setting an element's world position to a screen point therefore puts its
// pivot on that point.
//
//   size          = parentSize * (anchorMax - anchorMin) + sizeDelta
//   anchor point  = parentRect.min + parentSize * lerp(anchorMin, anchorMax, pivot)
//   localPosition = anchor point + anchoredPosition          (relative to the parent's pivot)
//   rect          = (-pivot * size, size)                      (relative to the own pivot)
//
// The anchored position is kept when the parent's rectangle changes (the element follows its
// anchors) and when the anchors or the pivot are set; moving the Transform directly changes the
// anchored position instead. Reparent with Transform::SetParent(parent, false) to keep the local
// values. A new element wakes with its pivot at its anchored position (0, or what content wrote),
// whatever its Transform held. A root element (no parent RectTransform) measures against an empty parent rect at its
// own origin, so its size is its sizeDelta.

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

#include <cstdint>
#include <vector>

namespace engine
{
class Canvas;
class CanvasGroup;
class GameObject;
class Graphic;
class LayoutElement;
class LayoutGroup;
class RectMask;

class RectTransform final : public Component
{
    VARNOCK_FIELDS(RectTransform);

public:
    RectTransform() = default;
    RectTransform(const RectTransform& other); // the layout values; no caches

    bool ReceivesFrameCalls() const override { return false; }
    void Awake() override;
    void OnDestroy() override;

    // The element's RectTransform, added when it has none.
    static RectTransform* Require(GameObject* gameObject);
    // A new active element named `name`, a child of `parent` (local values zero, scale one).
    static RectTransform* Create(const std::string& name, RectTransform* parent);

    Vector2 anchorMin() const { return m_AnchorMin; }
    Vector2 anchorMax() const { return m_AnchorMax; }
    Vector2 pivot() const { return m_Pivot; }
    Vector2 sizeDelta() const { return m_SizeDelta; }
    Vector2 anchoredPosition() const;

    // Each setter keeps the anchored position and moves the children along with the rectangle.
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    // Stretches over the whole parent: anchors (0,0)-(1,1), size delta and position zero.
    void SetStretchFull();
    // Sets the size on one axis (0 = x, 1 = y) whatever the anchors are.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The rectangle relative to the own pivot, in canvas units (see the header comment).
    UiRect rect() const;
    // The four corners in world space (screen pixels under a canvas): lower-left, upper-left,
    // upper-right, lower-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    // The axis-aligned bounds of the world corners, in screen pixels.
    UiRect ScreenRect() const;
    // The rectangle in the root canvas's own units, origin at the canvas's lower-left corner
    // (ignores rotations below the canvas).
    UiRect CanvasRect() const;
    // Whether the screen point falls inside the rectangle (rotation and scale respected).
    bool ContainsScreenPoint(Vector2 screenPoint) const;

    RectTransform* parentRect() const;

    // Follows the parent's rectangle, keeping the anchored position. After a reparent (or on the
    // first call) keeps the local position instead and measures the anchored position from the
    // new parent. The layout pass calls it on every element, parents first.
    void SyncToParent();

    // SyncToParent on this element and then on its whole subtree.
    void SyncSubtree();

    // The interface components on this element, in component order, for the module's passes
    // (layout, drawing, rays). Gathered once, and again after any interface component anywhere
    // wakes or is destroyed; check IsActiveAndEnabled on use. Elements below a canvas need a
    // RectTransform: an object without one is skipped with its subtree.
    struct Parts
    {
        std::vector<Graphic*> graphics;
        std::vector<CanvasGroup*> groups;
        LayoutGroup* layoutGroup = nullptr;
        LayoutElement* layoutElement = nullptr;
        RectMask* mask = nullptr;
        Canvas* canvas = nullptr;
    };
    const Parts& parts() const;
    // The RectTransforms of the children, in child order (children without one left out).
    const std::vector<RectTransform*>& childRects() const;
    // Interface components call this when they wake or are destroyed.
    static void InvalidateParts();

private:
    Vector2 ComputeAnchorPoint() const;
    // Puts the pivot at `anchoredPosition` from the current anchor point.
    void Place(Vector2 anchoredPosition);
    void SetLocalXY(Vector2 xy);
    void SyncChildren();
    bool AnchoredToCurrentParent() const;

    Vector2 m_AnchorMin{0.5f, 0.5f};
    Vector2 m_AnchorMax{0.5f, 0.5f};
    Vector2 m_Pivot{0.5f, 0.5f};
    Vector2 m_SizeDelta{100.0f, 100.0f};
    // The anchor point the local position was last placed against, and the parent it belonged to.
    Vector2 m_AnchorPoint{0.0f, 0.0f};
    Handle m_AnchorParent; // the parent Transform's handle; empty for a root
    bool m_Anchored = false;
    // Awake has run: an element that has not woken yet (an inactive screen) is left to its Awake,
    // which places it from content; a layout pass over it must not take its unset local position.
    bool m_Woken = false;
    // The anchored position a new element takes when it wakes ("anchoredPosition" in content).
    Vector2 m_ContentAnchoredPosition{0.0f, 0.0f};

    // Caches, valid while their generation is the current one (and the hierarchy unchanged).
    mutable Parts m_Parts;
    mutable uint64_t m_PartsGeneration = 0;
    mutable std::vector<const Transform*> m_ChildTransforms;
    mutable std::vector<RectTransform*> m_ChildRects;
    mutable uint64_t m_ChildGeneration = 0;
    mutable const Transform* m_ParentTransform = nullptr;
    mutable RectTransform* m_ParentRect = nullptr;
    mutable uint64_t m_ParentGeneration = 0;
};
} // namespace engine
