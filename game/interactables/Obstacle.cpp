/*
 * Kills through the unit's own TakeDamage, passing its current life, once the base effect has
 * marked it.
 */
#include "game/interactables/Obstacle.h"

#include "game/crowd/Unit.h"

void Obstacle::ApplyEffect(Unit* _Unit)
{
    Effector::ApplyEffect(_Unit);
    _Unit->TakeDamage(_Unit->CurrentLife);
}

void Obstacle::DescribeFields(engine::TypeBuilder<Obstacle>& t)
{
    t.Base<Effector>();
    t.Validate([](const Obstacle& o, engine::Validation& v) { RequireQueryShape(o, v); });
}
VARNOCK_REGISTER_COMPONENT(Obstacle, "Obstacle");
