#pragma once
// EvolutiveIncrementalData: an upgrade value that follows an authored curve from m_BaseValue to
// m_EvolutionEndValue over its first m_EvolutionEndStep steps, then grows linearly by
// m_ValueIncrementationPerStep. With an end step of 0 it is a plain IncrementalData.

#include "game/economy/IncrementalData.h"

#include "engine/math/AnimationCurve.h"

class EvolutiveIncrementalData : public IncrementalFramework::IncrementalData
{
    VARNOCK_FIELDS(EvolutiveIncrementalData);

public:
    float m_EvolutionEndValue = 0.0f;
    int32_t m_EvolutionEndStep = 0;
    // Time 0..1 (the fraction of the end step) to the interpolation fraction; a straight line from
    // (0, 0) to (1, 1) by default.
    engine::AnimationCurve m_IncrementValueEvolutionCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    float GetValueAtStep(int32_t step) const;
    float GetCurrentValue() const override { return GetValueAtStep(GetCurrentStep()); }
};
