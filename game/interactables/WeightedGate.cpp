/*
 * Describes the weight, with a range of -1000000 to 1000000, and the effector, and registers the
 * type as a record.
 */
#include "game/interactables/WeightedGate.h"

#include "game/interactables/Effector.h"

void WeightedGate::DescribeFields(engine::TypeBuilder<WeightedGate>& t)
{
    t.Field("m_Weight", &WeightedGate::m_Weight, {-1000000, 1000000});
    t.Field("m_Effector", &WeightedGate::m_Effector);
}
VARNOCK_REGISTER_RECORD(WeightedGate, "WeightedGate");
