#pragma once
// Obstacle: an effector that destroys every unit that reaches it — it marks the unit, then deals
// it damage equal to its whole life.

#include "engine/assets/Assets.h"
#include "game/interactables/Effector.h"

class Obstacle : public Effector
{
public:
    VARNOCK_FIELDS(Obstacle);

    // Replaces the effector default: mark, then kill.
    void ApplyEffect(Unit* _Unit) override;
};
