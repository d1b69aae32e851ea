/*
 * Collects opponents by walking a chunk's object tree depth first, using the type registry to turn
 * each component into an Opponent pointer or null.
 */
#include "game/level/OpponentGathering.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Core.h"

namespace LevelOpponents
{
namespace
{
void Walk(const engine::GameObject& object, void* (*fromObject)(engine::Object*), std::vector<Opponent*>& out)
{
    if (!object.activeInHierarchy())
        return;
    for (const auto& component : object.Components())
        if (component && !component->IsDestroyPending())
            if (void* opponent = fromObject(component.get()))
                out.push_back(static_cast<Opponent*>(opponent)); // fromObject answers the Opponent* itself
    engine::Transform* transform = object.transform();
    for (int i = 0; i < transform->childCount(); ++i)
        Walk(*transform->GetChild(i)->gameObject(), fromObject, out);
}
} // namespace

void Gather(const engine::GameObject& root, std::vector<Opponent*>& out)
{
    // Clearing comes before the lookup, so a program without the type gets an empty list, not the
    // last call's results.
    out.clear();
    const engine::TypeInfo* type = engine::TypeRegistry::Find("Opponent");
    if (!type || !type->fromObject)
        return;
    Walk(root, type->fromObject, out);
}
} // namespace LevelOpponents
