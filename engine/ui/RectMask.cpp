#include "engine/ui/RectMask.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine
{
void RectMask::Awake() { RectTransform::Require(gameObject()); }

UiRect RectMask::ScreenClipRect() const
{
    const RectTransform* rt = GetComponent<RectTransform>();
    return rt ? rt->ScreenRect() : UiRect{};
}

bool RectMask::IsVisibleThroughMasks(const GameObject* object, Vector2 screenPoint)
{
    for (const Transform* t = object->transform()->parent(); t; t = t->parent())
        for (const auto& c : t->gameObject()->Components())
            if (const auto* mask = dynamic_cast<const RectMask*>(c.get()); mask && mask->IsActiveAndEnabled())
                if (!mask->ScreenClipRect().Contains(screenPoint))
                    return false;
    return true;
}
} // namespace engine
