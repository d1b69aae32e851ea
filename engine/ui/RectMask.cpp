/*
 * Turns a mask's rectangle into a screen clip rect and tests points against the masks above an
 * object. Waking and dying invalidate the gathered components, because the upward walk finds masks
 * through them.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine
{
void RectMask::Awake()
{
    RectTransform::Require(gameObject());
    RectTransform::InvalidateParts();
}

void RectMask::OnDestroy() { RectTransform::InvalidateParts(); }

UiRect RectMask::ScreenClipRect() const
{
    const RectTransform* rt = GetComponent<RectTransform>();
    return rt ? rt->ScreenRect() : UiRect{};
}

bool RectMask::IsVisibleThroughMasks(const GameObject* object, Vector2 screenPoint)
{
    // An object without a RectTransform has no chain to climb and counts as visible.
    const RectTransform* rt = object->GetComponent<RectTransform>();
    for (const RectTransform* p = rt ? rt->parentRect() : nullptr; p; p = p->parentRect())
        if (const RectMask* mask = p->parts().mask; mask && mask->IsActiveAndEnabled())
            if (!mask->ScreenClipRect().Contains(screenPoint))
                return false;
    return true;
}

void RectMask::DescribeFields(TypeBuilder<RectMask>&) {}
VARNOCK_REGISTER_COMPONENT(RectMask, "RectMask");
} // namespace engine
