#pragma once
// MinMaxValueBasedOnRequirement: a force that grows with a requirement, shaped by a curve.
//   GetPercent(r) = (r - min requirement) / (max requirement - min requirement), clamped to [0, 1]
//   GetForce(r)   = lerp(min force, max force, clamp01(curve(GetPercent(r))))
// With equal minimum and maximum requirements the percent is a step: 1 from the requirement on,
// 0 below it (instead of a division by zero).

#include "engine/assets/Assets.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Types.h"

struct MinMaxValueBasedOnRequirement
{
    VARNOCK_FIELDS(MinMaxValueBasedOnRequirement);

    engine::Vector2 m_MinMaxForce{0.0f, 1.0f};       // x: force at or below the minimum, y: at or above the maximum
    engine::Vector2 m_MinMaxRequirement{0.0f, 1.0f}; // x: minimum requirement, y: maximum
    engine::AnimationCurve m_Curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    float GetPercent(float _Requirement) const;
    float GetForce(float _Requirement) const;
    float GetMaxForce() const { return m_MinMaxForce.y; }
    float GetMaxRequirement() const { return m_MinMaxRequirement.y; }
};
