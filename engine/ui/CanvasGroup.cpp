/*
 * Folds the enabled groups on an element and its ancestor rectangles into one Effect, reading the
 * lists in RectTransform's parts, which a group invalidates when it awakes or is destroyed.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine
{
void CanvasGroup::Awake() { RectTransform::InvalidateParts(); }
void CanvasGroup::OnDestroy() { RectTransform::InvalidateParts(); }

CanvasGroup::Effect CanvasGroup::Evaluate(const GameObject* object)
{
    // A null object, or one without a RectTransform, gets the default Effect: alpha 1,
    // interactable, blocking rays.
    return Evaluate(object ? object->GetComponent<RectTransform>() : nullptr);
}

CanvasGroup::Effect CanvasGroup::Evaluate(const RectTransform* element)
{
    Effect e;
    for (const RectTransform* rt = element; rt; rt = rt->parentRect())
    {
        bool stop = false;
        for (const CanvasGroup* g : rt->parts().groups)
        {
            if (!g->IsEnabled() || g->IsDestroyPending())
                continue;
            e.alpha *= g->alpha;
            e.interactable = e.interactable && g->interactable;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Tested after the inner loop, so every group on this element still counts: alpha 0.5 here
        // with ignoreParentGroups under a parent's 0.5 gives 0.5, not 0.25.
        if (stop)
            break;
    }
    return e;
}

void CanvasGroup::DescribeFields(TypeBuilder<CanvasGroup>& t)
{
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}
VARNOCK_REGISTER_COMPONENT(CanvasGroup, "CanvasGroup");
} // namespace engine
