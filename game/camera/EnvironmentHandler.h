#pragma once
// EnvironmentHandler: shows one of several scenery variants. The variant is a process-wide value
// (the debug panel changes it while the game runs); every live handler follows it. A new handler
// starts on variant 0 whatever the current value.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "game/foundation/ValueWithEvent.h"

#include <vector>

class EnvironmentHandler : public engine::Component
{
    VARNOCK_FIELDS(EnvironmentHandler);

public:
    std::vector<engine::Ref<engine::GameObject>> m_Environments;

    static inline ValueWithEvent<int> s_EnvironmentID{0};

    // Shows variant `_ID` wrapped into range (positive modulo) and hides the others.
    void ActivateEnvironment(int _ID);

    void Awake() override;
    void OnDestroy() override;

private:
    void OnEnvironmentChanged(int id) { ActivateEnvironment(id); }
};
