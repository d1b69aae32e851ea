/*
 * Binds the tuning values of the enemy side to their field names and refuses, at validation,
 * settings the wave computation could not divide by or cycle through. The force records and spawn
 * weights bring their own checks, so only rules about the wave list, the error offset and the
 * fatigue times stand here.
 */
#include "game/opponents/OpponentData.h"

#include "game/opponents/UnitWaveData.h"

#include <string>

void OpponentData::DescribeFields(engine::TypeBuilder<OpponentData>& t)
{
    t.Field("m_HumanErrorOffset", &OpponentData::m_HumanErrorOffset);
    t.Field("m_AverageMultiplier", &OpponentData::m_AverageMultiplier);
    t.Field("m_TimeBeforeDynamicMechanic", &OpponentData::m_TimeBeforeDynamicMechanic);
    t.Field("m_OverwhelmMechanic", &OpponentData::m_OverwhelmMechanic);
    t.Field("m_UnderwhelmMechanic", &OpponentData::m_UnderwhelmMechanic);
    t.Field("m_Waves", &OpponentData::m_Waves);
    t.Field("m_SpawnsWeights", &OpponentData::m_SpawnsWeights);
    t.Field("m_StartFatigueTime", &OpponentData::m_StartFatigueTime);
    t.Field("m_EndFatigueTime", &OpponentData::m_EndFatigueTime);
    t.Field("m_MinMaxFatigueEffect", &OpponentData::m_MinMaxFatigueEffect);
    t.Field("m_FatigueEffectOverTime", &OpponentData::m_FatigueEffectOverTime);
    t.Validate([](const OpponentData& d, engine::Validation& v) {
        if (d.m_Waves.empty())
            v.Fault("/m_Waves", "no waves", "at least one UnitWaveData");
        // The index becomes part of the pointer, so an empty second entry is reported at
        // /m_Waves/1 and can be found in a long list.
        for (std::size_t i = 0; i < d.m_Waves.size(); ++i)
            if (!d.m_Waves[i])
                v.Fault("/m_Waves/" + std::to_string(i), "an empty wave", "a UnitWaveData asset");
        // The brain divides the charge speed by it.
        if (d.m_HumanErrorOffset <= 0.0f)
            v.Fault("/m_HumanErrorOffset", "a human error offset of " + engine::FaultNumber(d.m_HumanErrorOffset),
                    "a divisor above 0");
        // Equal times are refused as well: a start and an end both at 5 s leave a span of 0, while
        // the defaults 0 and 1 pass.
        if (d.m_EndFatigueTime <= d.m_StartFatigueTime)
            v.Fault("/m_EndFatigueTime",
                    "fatigue ending at " + engine::FaultNumber(d.m_EndFatigueTime) + " s, not after its start at " +
                        engine::FaultNumber(d.m_StartFatigueTime) + " s",
                    "an end time after m_StartFatigueTime");
    });
}
VARNOCK_REGISTER_ASSET(OpponentData, "OpponentData");
