/*
 * Runs one layout pass over a subtree, parents before children, because a nested group divides up
 * the size its parent's group has just set. A null root does nothing.
 */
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
    // Returning here skips the whole subtree, not only this element's group.
    if (!rt->gameObject()->activeInHierarchy())
        return; // laid out when it becomes active: the pass runs every frame
    if (LayoutGroup* group = rt->parts().layoutGroup; group && group->IsActiveAndEnabled())
        group->SetLayout();
    const std::vector<RectTransform*>& children = rt->childRects();
    for (std::size_t i = 0; i < children.size(); ++i)
        Pass(children[i]);
}
} // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root)
{
    if (root)
        Pass(root);
}
} // namespace engine
