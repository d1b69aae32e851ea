/*
 * Validates an authored list of weighted multipliers and draws one entry from it by weight.
 * Validation and drawing share one rule, that only weights above 0 count, so a list that passes
 * validation has something to draw. The draw fills a temporary WeightedRandomizer on each call, so
 * the asset itself keeps no draw state.
 */
#include "game/economy/RandomMultiplier.h"

#include "engine/log/Log.h"
#include "game/foundation/WeightedRandomizer.h"

#include <cstdint>
#include <limits>

void RandomMultiplier::DescribeFields(engine::TypeBuilder<RandomMultiplier>& t)
{
    t.Field("m_Multipliers", &RandomMultiplier::m_Multipliers);
    t.Validate([](const RandomMultiplier& r, engine::Validation& v) {
        // Summed in 64 bits so that a total past the 32-bit limit is still seen: 2000000000 +
        // 2000000000 gives 4000000000 and is reported.
        int64_t total = 0;
        for (const Multiplier& m : r.m_Multipliers)
            total += m.m_Weight > 0 ? m.m_Weight : 0;
        // An empty list also has total 0, so it is tested first to get its own message.
        if (r.m_Multipliers.empty())
            v.Fault("/m_Multipliers", "an empty multiplier list (a won level would have nothing to draw)",
                    "at least one multiplier with a weight above 0");
        else if (total == 0)
            v.Fault("/m_Multipliers", "a multiplier list whose weights are all 0 (none can ever be drawn)",
                    "at least one multiplier with a weight above 0");
        else if (total > std::numeric_limits<int32_t>::max())
            v.Fault("/m_Multipliers", "weights that add up to " + std::to_string(total),
                    "weights whose sum fits a 32-bit integer (2147483647 at most)");
    });
}
VARNOCK_REGISTER_ASSET(RandomMultiplier, "RandomMultiplier");

Multiplier RandomMultiplier::SelectRandomMultiplier() const
{
    // The entries are drawn by index: the same amount may stand in several entries, each with its
    // own weight, and the randomizer's elements must be distinct.
    WeightedRandomizer<int32_t> entries;
    // Weights 3, 0, 1 add indices 0 and 2 only, and index 0 is then drawn 3 times in 4.
    for (std::size_t i = 0; i < m_Multipliers.size(); ++i)
        if (m_Multipliers[i].m_Weight > 0)
            entries.AddElement(static_cast<int32_t>(i), m_Multipliers[i].m_Weight);
    if (entries.Count() == 0)
    {
        engine::Log::Warning("The reward multiplier list has no multiplier with a weight above 0; the reward is "
                             "not multiplied (x1)",
                             this);
        return NEUTRAL_MULTIPLIER;
    }
    return m_Multipliers[static_cast<std::size_t>(entries.TakeOne())];
}
