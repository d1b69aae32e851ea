#pragma once
// PoolFreeDelayer: gives its pooled object back to its pool `duration` game seconds after it was
// enabled (with startOnAwake) or after StartDelayedFree(). A short effect that needs no other
// owner frees itself this way. Disabling the object (returning it early) stops the wait.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

#include <string>

class PoolFreeDelayer : public engine::Component
{
    VARNOCK_FIELDS(PoolFreeDelayer);

public:
    std::string poolId;       // a label for designers; the pool is the object's own PoolObject
    float duration = 1.0f;    // game seconds
    bool startOnAwake = true; // start the wait whenever the object is enabled

    void OnEnable() override;
    bool ReceivesFrameCalls() const override { return false; }

    // Starts (or restarts) the wait.
    void StartDelayedFree();

private:
    engine::Routine DelayedFree();
    engine::RoutineHandle m_Routine;
};
