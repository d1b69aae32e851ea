/*
 * Measures and places the children of a layout element, one axis at a time. ChildSizes supplies
 * the minimum, preferred and flexible size of a child; CalcAlongAxis combines them into the
 * group's totals, which serve both as the sizes it reports to an enclosing group and as the basis
 * for sharing out space. SetLayout runs SetChildrenAlongAxis for the width and then the height,
 * and SetChildAlongAxis writes the result into each child's RectTransform. Nothing is cached here:
 * sizes are read afresh on each call, so the second axis sees what the first one set.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine
{
namespace
{
template <class F>
void ForEachLayoutChild(const RectTransform* rt, F f)
{
    if (!rt)
        return;
    for (RectTransform* child : rt->childRects())
        if (LayoutUtility::TakesPartInLayout(child))
            f(child);
}

// Places a child on one axis from the group's top-left corner: `pos` from the left (axis 0) or
// from the top (axis 1), with `size` when the group controls it (size < 0: keep).
void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size)
{
    // Both anchors sit on the parent's top-left corner, so sizeDelta is the child's actual size
    // and not a difference from the parent's.
    child->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    Vector2 sizeDelta = child->sizeDelta();
    if (size >= 0.0f)
        sizeDelta[axis] = size;
    else
        size = sizeDelta[axis];
    child->SetSizeDelta(sizeDelta);
    Vector2 anchored = child->anchoredPosition();
    const Vector2 pivot = child->pivot();
    // The anchored position locates the pivot, with y pointing up. For pos 10, size 40 and a
    // centred pivot, x becomes 10 + 20 = 30 and y becomes -10 - 20 = -30.
    anchored[axis] = axis == 0 ? pos + size * pivot.x : -pos - size * (1.0f - pivot.y);
    child->SetAnchoredPosition(anchored);
}
} // namespace

void LayoutGroup::Awake()
{
    RectTransform::Require(gameObject());
    RectTransform::InvalidateParts();
}

void LayoutGroup::OnDestroy() { RectTransform::InvalidateParts(); }

void LayoutGroup::ChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const
{
    // On an axis the group does not control, the child's current size is both minimum and
    // preferred, so a shortage of room never shrinks its cell.
    if (!Controls(axis))
    {
        min = child->sizeDelta()[axis];
        preferred = min;
        flexible = 0.0f;
    }
    else
    {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Applies to uncontrolled axes too: the cell then expands although the child keeps its size.
    if (ForceExpands(axis))
        flexible = std::max(flexible, 1.0f);
}

LayoutGroup::Totals LayoutGroup::CalcAlongAxis(int axis) const
{
    // True when the axis runs across the stack: for a horizontal group that is axis 1, for a
    // vertical one axis 0. Across, the largest child counts; along, the children add up.
    const bool alongOtherAxis = isVertical() != (axis == 1);
    Totals t;
    int count = 0;
    ForEachLayoutChild(GetComponent<RectTransform>(), [&](RectTransform* child) {
        float min, preferred, flexible;
        ChildSizes(child, axis, min, preferred, flexible);
        if (alongOtherAxis)
        {
            t.min = std::max(t.min, min);
            t.preferred = std::max(t.preferred, preferred);
            t.flexible = std::max(t.flexible, flexible);
        }
        else
        {
            t.min += min;
            t.preferred += preferred;
            t.flexible += flexible;
        }
        ++count;
    });
    if (!alongOtherAxis && count > 0)
    {
        // Spacing lies only between children, so three children add two gaps, and the count check
        // keeps an empty group from subtracting one.
        t.min += spacing * static_cast<float>(count - 1);
        t.preferred += spacing * static_cast<float>(count - 1);
    }
    // Keeps the range from minimum to preferred from being negative, which the interpolation in
    // SetChildrenAlongAxis divides by.
    t.preferred = std::max(t.min, t.preferred);
    t.min += Padding(axis);
    t.preferred += Padding(axis);
    return t;
}

float LayoutGroup::GetMinSize(int axis) const { return CalcAlongAxis(axis).min; }
float LayoutGroup::GetPreferredSize(int axis) const { return CalcAlongAxis(axis).preferred; }
float LayoutGroup::GetFlexibleSize(int axis) const { return CalcAlongAxis(axis).flexible; }

// Returns where content starts, from the left or top edge. In a width of 200 with 10 padding on
// each side, content of 100 leaves 80 over; an alignment fraction of 0.5 gives 10 + 40 = 50.
float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const
{
    const RectTransform* rt = GetComponent<RectTransform>();
    const float available = rt ? rt->rect().size()[axis] : 0.0f;
    const float surplus = available - (requiredSpaceWithoutPadding + Padding(axis));
    const float alignment = axis == 0 ? AnchorColumn(childAlignment) : AnchorRowFromTop(childAlignment);
    return (axis == 0 ? padding.left : padding.top) + surplus * alignment;
}

void LayoutGroup::SetChildrenAlongAxis(int axis)
{
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt)
        return;
    const float size = rt->rect().size()[axis];
    const bool controls = Controls(axis);
    const float alignment = axis == 0 ? AnchorColumn(childAlignment) : AnchorRowFromTop(childAlignment);
    const bool alongOtherAxis = isVertical() != (axis == 1);

    if (alongOtherAxis)
    {
        const float innerSize = size - Padding(axis);
        ForEachLayoutChild(GetComponent<RectTransform>(), [&](RectTransform* child) {
            float min, preferred, flexible;
            ChildSizes(child, axis, min, preferred, flexible);
            // With an inner size of 100, minimum 20 and preferred 60, an inflexible child gets 60
            // and a flexible one 100.
            const float required = std::clamp(innerSize, min, flexible > 0.0f ? size : preferred);
            const float start = StartOffset(axis, required);
            if (controls)
                SetChildAlongAxis(child, axis, start, required);
            else
                SetChildAlongAxis(child, axis, start + (required - child->sizeDelta()[axis]) * alignment, -1.0f);
        });
        return;
    }

    // The totals already include padding and spacing, so they compare directly with the group's
    // full size.
    const Totals totals = CalcAlongAxis(axis);
    float pos = axis == 0 ? padding.left : padding.top;
    float flexibleMultiplier = 0.0f;
    const float surplus = size - totals.preferred;
    if (surplus > 0.0f)
    {
        // With nothing flexible the whole row shifts by the alignment; StartOffset adds the
        // padding itself, so it is taken off here. Otherwise a surplus of 60 over a flexible total
        // of 3 gives 20 per unit.
        if (totals.flexible == 0.0f)
            pos = StartOffset(axis, totals.preferred - Padding(axis));
        else
            flexibleMultiplier = surplus / totals.flexible;
    }
    float minMaxLerp = 0.0f;
    // The test avoids dividing by zero. With totals of 100 and 200 and a size of 150 the factor is
    // 0.5, so a child ranging from 20 to 60 gets 40.
    if (totals.min != totals.preferred)
        minMaxLerp = std::clamp((size - totals.min) / (totals.preferred - totals.min), 0.0f, 1.0f);

    ForEachLayoutChild(GetComponent<RectTransform>(), [&](RectTransform* child) {
        float min, preferred, flexible;
        ChildSizes(child, axis, min, preferred, flexible);
        const float childSize = min + (preferred - min) * minMaxLerp + flexible * flexibleMultiplier;
        if (controls)
            SetChildAlongAxis(child, axis, pos, childSize);
        else
            SetChildAlongAxis(child, axis, pos + (childSize - child->sizeDelta()[axis]) * alignment, -1.0f);
        // Advances by the cell, not by the child's own size, so an uncontrolled child does not
        // shift the cells after it.
        pos += childSize + spacing;
    });
}

void LayoutGroup::SetLayout()
{
    // Widths first: a text's preferred height may depend on the width it got.
    SetChildrenAlongAxis(0);
    SetChildrenAlongAxis(1);
}

void LayoutGroup::DescribeFields(TypeBuilder<LayoutGroup>& t)
{
    t.Field("padding", &LayoutGroup::padding);
    t.Field("spacing", &LayoutGroup::spacing);
    t.Field("childAlignment", &LayoutGroup::childAlignment);
    t.Field("childControlWidth", &LayoutGroup::childControlWidth);
    t.Field("childControlHeight", &LayoutGroup::childControlHeight);
    t.Field("childForceExpandWidth", &LayoutGroup::childForceExpandWidth);
    t.Field("childForceExpandHeight", &LayoutGroup::childForceExpandHeight);
}
VARNOCK_REGISTER_COMPONENT(LayoutGroup, "LayoutGroup");

void RectOffset::DescribeFields(TypeBuilder<RectOffset>& t)
{
    t.Field("left", &RectOffset::left);
    t.Field("right", &RectOffset::right);
    t.Field("top", &RectOffset::top);
    t.Field("bottom", &RectOffset::bottom);
}
VARNOCK_REGISTER_RECORD(RectOffset, "RectOffset");
} // namespace engine
