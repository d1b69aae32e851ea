#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine
{
CanvasGroup::Effect CanvasGroup::Evaluate(const GameObject* object)
{
    Effect e;
    for (const Transform* t = object->transform(); t; t = t->parent())
    {
        bool stop = false;
        for (const auto& c : t->gameObject()->Components())
        {
            const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->IsEnabled() || g->IsDestroyPending())
                continue;
            e.alpha *= g->alpha;
            e.interactable = e.interactable && g->interactable;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop)
            break;
    }
    return e;
}
} // namespace engine
