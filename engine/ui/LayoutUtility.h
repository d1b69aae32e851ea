#pragma once
// LayoutUtility: the minimum, preferred and flexible sizes of an element on an axis (0 = width,
// 1 = height), in canvas units, as layout groups read them. A LayoutElement's non-negative values
// win; otherwise the largest value any Graphic or LayoutGroup on the element reports (0 for
// sizes, 0 for flexible when nothing is flexible).

namespace engine
{
class RectTransform;

class LayoutUtility
{
public:
    static float GetMinSize(const RectTransform* rt, int axis);
    static float GetPreferredSize(const RectTransform* rt, int axis);
    static float GetFlexibleSize(const RectTransform* rt, int axis);
    // Whether a layout group places the element (active, and not marked ignoreLayout).
    static bool TakesPartInLayout(const RectTransform* rt);
};
} // namespace engine
