/*
 * Shows the visual recorded for an amount and hides the rest, so that one slot can be reused for a
 * different amount on a later play.
 */
#include "game/economy/MultiplierSlot.h"

void MultiplierSlot::Object::DescribeFields(engine::TypeBuilder<Object>& t)
{
    t.Field("m_Amount", &Object::m_Amount);
    t.Field("m_Object", &Object::m_Object);
}
VARNOCK_REGISTER_RECORD(MultiplierSlot::Object, "MultiplierSlot.Object");

void MultiplierSlot::DescribeFields(engine::TypeBuilder<MultiplierSlot>& t)
{
    t.Field("m_Objects", &MultiplierSlot::m_Objects);
}
VARNOCK_REGISTER_COMPONENT(MultiplierSlot, "MultiplierSlot");

void MultiplierSlot::SetMultiplier(int32_t multiplier)
{
    m_Multiplier = multiplier;
    // Visits each record, since the visual shown before must be switched off; records without an
    // object are skipped.
    for (const Object& record : m_Objects)
        if (engine::GameObject* visual = record.m_Object.Get())
            visual->SetActive(record.m_Amount == multiplier);
}
