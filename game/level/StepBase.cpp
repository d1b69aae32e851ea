/*
 * Validates the arena base, opens or closes its boundary by toggling one parent object, and fits
 * the ground to the radius.
 */
#include "game/level/StepBase.h"

void StepBase::DescribeFields(engine::TypeBuilder<StepBase>& t)
{
    t.Field("m_Radius", &StepBase::m_Radius);
    t.Field("m_CollidersParent", &StepBase::m_CollidersParent);
    t.Field("m_Ground", &StepBase::m_Ground);
    t.Validate([](const StepBase& s, engine::Validation& v) {
        // The negated comparison also refuses NaN, for which the test is false, along with zero
        // and negatives.
        if (!(s.m_Radius > 0.0f))
            v.Fault("/m_Radius", "a step base radius that is not a positive number", "a radius above 0");
        if (!s.m_CollidersParent)
            v.Fault("/m_CollidersParent", "a step base without boundary colliders",
                    "a reference to the object holding the arena's boundary colliders");
    });
}
VARNOCK_REGISTER_COMPONENT(StepBase, "StepBase");

void StepBase::EnableColliders(bool enable)
{
    if (engine::GameObject* colliders = m_CollidersParent.Get())
        colliders->SetActive(enable);
}

void StepBase::ResetState()
{
    EnableColliders(true);
}

void StepBase::SetRadius()
{
    engine::Transform* ground = m_Ground.Get();
    if (!ground)
        return;
    // A radius of 6 gives 12 on x and z; y is read back so the authored height stays.
    const engine::Vector3 scale = ground->localScale();
    ground->SetLocalScale({2.0f * m_Radius, scale.y, 2.0f * m_Radius});
}
