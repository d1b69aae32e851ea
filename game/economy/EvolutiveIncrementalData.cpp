/*
 * Computes an upgrade's value in two phases: a curve from the base value to the end value, then a
 * straight line beyond the end step. An end step of 0 leaves just a line from the base.
 */
#include "game/economy/EvolutiveIncrementalData.h"

#include "engine/math/Mathf.h"

#include <algorithm>

void EvolutiveIncrementalData::DescribeFields(engine::TypeBuilder<EvolutiveIncrementalData>& t)
{
    t.Base<IncrementalFramework::IncrementalData>();
    t.Field("m_EvolutionEndValue", &EvolutiveIncrementalData::m_EvolutionEndValue);
    t.Field("m_EvolutionEndStep", &EvolutiveIncrementalData::m_EvolutionEndStep, {-1000000, 1000000});
    t.Field("m_IncrementValueEvolutionCurve", &EvolutiveIncrementalData::m_IncrementValueEvolutionCurve);
    t.Validate([](const EvolutiveIncrementalData& d, engine::Validation& v) {
        if (d.m_EvolutionEndStep < 0)
            v.Fault("/m_EvolutionEndStep", "a negative end step", "0 (no curve phase) or more");
    });
}
VARNOCK_REGISTER_ASSET(EvolutiveIncrementalData, "EvolutiveIncrementalData");

// With base 10, end value 50, end step 20 and increment 2, a curve result of 0.5 at step 10 gives
// 30, and step 25 gives 50 + 2 × 5 = 60.
float EvolutiveIncrementalData::GetValueAtStep(int32_t step) const
{
    const int32_t endStep = m_EvolutionEndStep;
    // 1. No curve phase.
    if (endStep == 0)
        return m_BaseValue + m_ValueIncrementationPerStep * static_cast<float>(step);
    // 2. On the curve.
    if (endStep >= step)
    {
        // The end step cannot be 0 here, so the division is defined.
        float t = static_cast<float>(step) / static_cast<float>(endStep);
        // The curve is not read past its last key.
        if (!m_IncrementValueEvolutionCurve.keys.empty())
            t = std::min(t, m_IncrementValueEvolutionCurve.keys.back().time);
        // Clamping keeps an overshooting curve between the base and end values.
        const float fraction = engine::Mathf::Clamp01(m_IncrementValueEvolutionCurve.Evaluate(t));
        return engine::Mathf::Lerp(m_BaseValue, m_EvolutionEndValue, fraction);
    }
    // 3. Past the end step.
    return m_EvolutionEndValue + m_ValueIncrementationPerStep * static_cast<float>(step - endStep);
}
