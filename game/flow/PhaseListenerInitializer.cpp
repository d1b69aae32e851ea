/*
 * Gathers the listeners under this object by type and subscribes each through its Initialize,
 * without waiting for its own Awake.
 */
#include "game/flow/PhaseListenerInitializer.h"

#include "game/flow/GamePhaseListener.h"
#include "game/flow/GameSubPhaseListener.h"

#include <vector>

namespace StarterKit
{
void PhaseListenerInitializer::DescribeFields(engine::TypeBuilder<PhaseListenerInitializer>&) {}
VARNOCK_REGISTER_COMPONENT(PhaseListenerInitializer, "PhaseListenerInitializer");

void PhaseListenerInitializer::Awake()
{
    std::vector<GamePhaseListener*> phaseListeners;
    GetComponentsInChildren(phaseListeners, true);
    for (GamePhaseListener* listener : phaseListeners)
        listener->Initialize();

    std::vector<GameSubPhaseListener*> subPhaseListeners;
    GetComponentsInChildren(subPhaseListeners, true);
    // A listener whose Awake ran earlier, or runs later, is still subscribed once, because
    // Initialize returns early when its flag is set.
    for (GameSubPhaseListener* listener : subPhaseListeners)
        listener->Initialize();
}
} // namespace StarterKit
