#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine
{
namespace
{
void Pass(RectTransform* rt)
{
    rt->SyncToParent();
    GameObject* g = rt->gameObject();
    if (!g->activeInHierarchy())
        return; // laid out when it becomes active: the pass runs every frame
    for (const auto& c : g->Components())
        if (auto* group = dynamic_cast<LayoutGroup*>(c.get()); group && group->IsActiveAndEnabled())
            group->SetLayout();
    const Transform* t = rt->transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (RectTransform* child = t->GetChild(i)->gameObject()->GetComponent<RectTransform>())
            Pass(child);
}
} // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root)
{
    if (root)
        Pass(root);
}
} // namespace engine
