#pragma once
// Pusher: sits on unit templates beside the Unit. It remembers the pushable block its unit was
// enrolled in, and releases the unit from that block when the unit's object is disabled (death or
// return to the pool), so a pooled unit never pushes as a ghost.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

class PushableBlock;
class Unit;

class Pusher : public engine::Component
{
    VARNOCK_FIELDS(Pusher);

public:
    // The Unit on the same object, fetched on creation.
    engine::Ref<Unit> m_Unit;
    // The block the unit pushes, or none.
    engine::Ref<PushableBlock> CurrentPushableBlock;

    void Awake() override;
    void OnDisable() override;
    bool ReceivesFrameCalls() const override { return false; }

    void InitPusher(PushableBlock* _PushableBlock) { CurrentPushableBlock = _PushableBlock; }
};
