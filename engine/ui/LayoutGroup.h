#pragma once
// LayoutGroup: stacks the active children of its element along one axis (HorizontalLayoutGroup:
// left to right; VerticalLayoutGroup: top to bottom), inside the padding, `spacing` apart.
//
// Per child and axis the group reads a minimum, a preferred and a flexible size (LayoutUtility).
//   Along the stacking axis: every child gets its preferred size when there is room (between
//   minimum and preferred, interpolated alike for all, when there is not); room left over goes to
//   the flexible children in proportion, or, when none is flexible, moves the whole row by the
//   child alignment.
//   Across: a child gets the inner size clamped between its minimum and its preferred size (or
//   the whole inner size when flexible) and is placed by the child alignment.
// With childControlWidth/Height the group sets the children's sizes on that axis; without it a
// child keeps its own size and is placed inside the cell it would have had. childForceExpand
// makes every child flexible on that axis (at least 1). Children get top-left anchors.
//
// The group itself reports padding + the sum of its children (stacking axis) or the largest
// child (across) as its own sizes, so groups nest.

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine
{
class RectTransform;

class LayoutGroup : public Component
{
    VARNOCK_FIELDS(LayoutGroup);

public:
    bool ReceivesFrameCalls() const override { return false; }
    void Awake() override;
    void OnDestroy() override;

    RectOffset padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    virtual bool isVertical() const = 0;

    // Sizes and places the children (one layout pass over this group only).
    void SetLayout();

    // This group's own sizes on an axis, from its children.
    float GetMinSize(int axis) const;
    float GetPreferredSize(int axis) const;
    float GetFlexibleSize(int axis) const;

protected:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup&) = default;

private:
    struct Totals
    {
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
    };
    Totals CalcAlongAxis(int axis) const;
    void SetChildrenAlongAxis(int axis);
    void ChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float Padding(int axis) const { return axis == 0 ? padding.left + padding.right : padding.top + padding.bottom; }
    bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
    bool ForceExpands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
};
} // namespace engine
