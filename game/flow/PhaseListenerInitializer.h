#pragma once
// PhaseListenerInitializer: when created, initializes every GamePhaseListener and then every
// GameSubPhaseListener on its object and below it, hidden ones included, so that listeners on
// objects that start hidden still hear the phase that shows them.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

namespace StarterKit
{
class PhaseListenerInitializer : public engine::Component
{
    VARNOCK_FIELDS(PhaseListenerInitializer);

public:
    void Awake() override;
    bool ReceivesFrameCalls() const override { return false; }
};
} // namespace StarterKit
