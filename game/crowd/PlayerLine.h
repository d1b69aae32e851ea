#pragma once
// PlayerLine: the defence trigger near the shooter. A unit that reaches it is destroyed, and the
// process-wide onCrossed tells the level run controller that the line was crossed (which loses the
// level during play).
//
// The crossing is raised before the unit is destroyed: the unit that beats the player must not be
// counted (and paid) as a kill, and the level run controller stops counting kills when it hears of
// the crossing.
//
// Which units can reach the line is the layer set-up's decision: the line takes the units whose
// collider is on one of m_UnitLayers (the enemy unit layer in the game) and ignores every other
// collider, so the allies fired just past it and the crowd a runner section places around the
// carrier never lose the level.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/event/Event.h"

#include <cstdint>

class PlayerLine : public engine::Component
{
    VARNOCK_FIELDS(PlayerLine);

public:
    // Shared by every line.
    static inline engine::Event<> onCrossed;

    // Layers of the units that cross the line (a mask of layer indices).
    uint32_t m_UnitLayers = 0xFFFFFFFFu;

    void OnTriggerEnter(engine::Collider* other) override;
};
