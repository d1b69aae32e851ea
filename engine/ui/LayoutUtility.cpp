/*
 * Reports how an element wants to be sized on one axis and whether a group should place it. The
 * size calls share one query that reads the element's gathered components, skips disabled or dying
 * ones, and lets a LayoutElement's value beat what graphics and the group report. No result is
 * stored here, so a call reflects the components as they are now.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine
{
namespace
{
enum class Kind
{
    Min,
    Preferred,
    Flexible,
};

float Query(const RectTransform* rt, int axis, Kind kind)
{
    if (!rt)
        return 0.0f;
    // -1 stands for "no answer", which keeps an explicit 0 distinct. With a text reporting 80,
    // minWidth 0 gives 0, while minWidth -1 gives 80.
    float fromElements = -1.0f;
    float overridden = -1.0f;
    const RectTransform::Parts& parts = rt->parts();
    if (const LayoutElement* le = parts.layoutElement; le && le->IsEnabled() && !le->IsDestroyPending())
    {
        switch (kind)
        {
        case Kind::Min: overridden = axis == 0 ? le->minWidth : le->minHeight; break;
        case Kind::Preferred: overridden = axis == 0 ? le->preferredWidth : le->preferredHeight; break;
        case Kind::Flexible: overridden = axis == 0 ? le->flexibleWidth : le->flexibleHeight; break;
        }
    }
    for (const Graphic* g : parts.graphics)
    {
        if (!g->IsEnabled() || g->IsDestroyPending())
            continue;
        const float v = kind == Kind::Min         ? g->GetMinSize(axis)
                        : kind == Kind::Preferred ? g->GetPreferredSize(axis)
                                                  : g->GetFlexibleSize(axis);
        fromElements = std::max(fromElements, v);
    }
    if (const LayoutGroup* group = parts.layoutGroup; group && group->IsEnabled() && !group->IsDestroyPending())
    {
        const float v = kind == Kind::Min         ? group->GetMinSize(axis)
                        : kind == Kind::Preferred ? group->GetPreferredSize(axis)
                                                  : group->GetFlexibleSize(axis);
        fromElements = std::max(fromElements, v);
    }
    const float v = overridden >= 0.0f ? overridden : fromElements;
    return std::max(v, 0.0f);
}
} // namespace

float LayoutUtility::GetMinSize(const RectTransform* rt, int axis) { return Query(rt, axis, Kind::Min); }

// A LayoutElement with minWidth 120 and preferredWidth 80 therefore prefers 120.
float LayoutUtility::GetPreferredSize(const RectTransform* rt, int axis)
{
    // Never below the minimum.
    return std::max(Query(rt, axis, Kind::Min), Query(rt, axis, Kind::Preferred));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rt, int axis) { return Query(rt, axis, Kind::Flexible); }

bool LayoutUtility::TakesPartInLayout(const RectTransform* rt)
{
    if (!rt || !rt->gameObject()->activeInHierarchy() || rt->IsDestroyPending())
        return false;
    const LayoutElement* le = rt->parts().layoutElement;
    // A disabled LayoutElement loses its say, so its ignoreLayout no longer keeps the element out
    // of the group.
    return !(le && le->IsEnabled() && le->ignoreLayout);
}
} // namespace engine
