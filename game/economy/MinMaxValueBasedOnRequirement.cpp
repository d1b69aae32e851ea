/*
 * Maps a requirement to a force: GetPercent places it between the two requirement bounds, and
 * GetForce bends that fraction by the curve before interpolating between the two forces.
 */
#include "game/economy/MinMaxValueBasedOnRequirement.h"

#include "engine/math/Mathf.h"

void MinMaxValueBasedOnRequirement::DescribeFields(engine::TypeBuilder<MinMaxValueBasedOnRequirement>& t)
{
    t.Field("m_MinMaxForce", &MinMaxValueBasedOnRequirement::m_MinMaxForce);
    t.Field("m_MinMaxRequirement", &MinMaxValueBasedOnRequirement::m_MinMaxRequirement);
    t.Field("m_Curve", &MinMaxValueBasedOnRequirement::m_Curve);
    t.Validate([](const MinMaxValueBasedOnRequirement& d, engine::Validation& v) {
        if (d.m_MinMaxRequirement.x == d.m_MinMaxRequirement.y)
            v.Fault("/m_MinMaxRequirement", "equal minimum and maximum requirements",
                    "a minimum different from the maximum");
    });
}
VARNOCK_REGISTER_RECORD(MinMaxValueBasedOnRequirement, "MinMaxValueBasedOnRequirement");

float MinMaxValueBasedOnRequirement::GetPercent(float _Requirement) const
{
    const float span = m_MinMaxRequirement.y - m_MinMaxRequirement.x;
    if (span == 0.0f)
        return _Requirement >= m_MinMaxRequirement.y ? 1.0f : 0.0f;
    // For bounds 10 and 30, a requirement of 15 gives 5 / 20 = 0.25. Reversed bounds work too:
    // from 30 to 10 it gives -15 / -20 = 0.75.
    return engine::Mathf::Clamp01((_Requirement - m_MinMaxRequirement.x) / span);
}

float MinMaxValueBasedOnRequirement::GetForce(float _Requirement) const
{
    // Clamped again because a curve may overshoot 0..1, which would push the force past its
    // bounds.
    const float fraction = engine::Mathf::Clamp01(m_Curve.Evaluate(GetPercent(_Requirement)));
    return engine::Mathf::Lerp(m_MinMaxForce.x, m_MinMaxForce.y, fraction);
}
