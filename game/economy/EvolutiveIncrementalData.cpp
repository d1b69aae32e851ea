#include "game/economy/EvolutiveIncrementalData.h"

#include "engine/math/Mathf.h"

#include <algorithm>

float EvolutiveIncrementalData::GetValueAtStep(int32_t step) const
{
    const int32_t endStep = m_EvolutionEndStep;
    // 1. No curve phase.
    if (endStep == 0)
        return m_BaseValue + m_ValueIncrementationPerStep * static_cast<float>(step);
    // 2. On the curve.
    if (endStep >= step)
    {
        float t = static_cast<float>(step) / static_cast<float>(endStep);
        if (!m_IncrementValueEvolutionCurve.keys.empty())
            t = std::min(t, m_IncrementValueEvolutionCurve.keys.back().time);
        const float fraction = engine::Mathf::Clamp01(m_IncrementValueEvolutionCurve.Evaluate(t));
        return engine::Mathf::Lerp(m_BaseValue, m_EvolutionEndValue, fraction);
    }
    // 3. Past the end step.
    return m_EvolutionEndValue + m_ValueIncrementationPerStep * static_cast<float>(step - endStep);
}
