#include "game/crowd/PlayerLine.h"

#include "engine/physics/Physics.h"
#include "game/crowd/Unit.h"

#include <limits>

void PlayerLine::OnTriggerEnter(engine::Collider* other)
{
    engine::GameObject* object = other->gameObject();
    if (!((m_UnitLayers >> (object->layer() & 31)) & 1u))
        return;
    // Colliders without a unit are ignored.
    Unit* unit = object->GetComponent<Unit>();
    if (!unit)
        return;
    engine::Ref<Unit> crossing = unit;
    onCrossed.Invoke();
    // The largest damage kills any unit with a life of 0 or more; a unit already dead ignores it.
    if (Unit* still = crossing.Get())
        still->TakeDamage(std::numeric_limits<int32_t>::max());
}

void PlayerLine::DescribeFields(engine::TypeBuilder<PlayerLine>& t)
{
    t.Field("m_UnitLayers", &PlayerLine::m_UnitLayers);
    t.Validate([](const PlayerLine& line, engine::Validation& v) {
        if (line.m_UnitLayers == 0)
            v.Fault("/m_UnitLayers", "a line no unit can cross (mask 0)", "the mask of the enemy unit layer");
    });
}
VARNOCK_REGISTER_COMPONENT(PlayerLine, "PlayerLine");
