/*
 * Gives drawable components their link to the element's rectangle, and invalidates RectTransform's
 * parts when a graphic appears or goes.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine
{
void Graphic::Awake()
{
    RectTransform::Require(gameObject());
    RectTransform::InvalidateParts();
}

void Graphic::OnDestroy() { RectTransform::InvalidateParts(); }

RectTransform* Graphic::rectTransform() const
{
    RectTransform* rt = m_Rect.Get();
    // A copied graphic also copies the cached link, so the owner is compared and a foreign or
    // dying rectangle is looked up again.
    if (!rt || rt->gameObject() != gameObject() || rt->IsDestroyPending())
    {
        rt = GetComponent<RectTransform>();
        m_Rect = rt;
    }
    return rt;
}

void Graphic::DescribeFields(TypeBuilder<Graphic>& t)
{
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}
VARNOCK_REGISTER_COMPONENT(Graphic, "Graphic");
} // namespace engine
