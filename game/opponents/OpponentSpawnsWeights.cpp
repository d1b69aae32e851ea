/*
 * Stores one draw weight per spawn priority, refuses negative weights at validation, and maps a
 * priority to its weight.
 */
#include "game/opponents/OpponentSpawnsWeights.h"

#include <string>

void OpponentSpawnsWeights::DescribeFields(engine::TypeBuilder<OpponentSpawnsWeights>& t)
{
    t.Field("m_LowSpawnWeight", &OpponentSpawnsWeights::m_LowSpawnWeight, {0, 1000000});
    t.Field("m_MediumSpawnWeight", &OpponentSpawnsWeights::m_MediumSpawnWeight, {0, 1000000});
    t.Field("m_HighSpawnWeight", &OpponentSpawnsWeights::m_HighSpawnWeight, {0, 1000000});
    // A negative weight would take from the draw's sum and skew every other spawner's share.
    t.Validate([](const OpponentSpawnsWeights& w, engine::Validation& v) {
        // Pairing each weight with its pointer lets one loop check them and still name the field
        // at fault. Zero passes: a spawner of that priority then has no share in the draw.
        const std::pair<const char*, int32_t> weights[] = {{"/m_LowSpawnWeight", w.m_LowSpawnWeight},
                                                           {"/m_MediumSpawnWeight", w.m_MediumSpawnWeight},
                                                           {"/m_HighSpawnWeight", w.m_HighSpawnWeight}};
        for (const auto& [pointer, weight] : weights)
            if (weight < 0)
                v.Fault(pointer, "a negative spawn weight (" + std::to_string(weight) + ")", "0 or more");
    });
}
VARNOCK_REGISTER_RECORD(OpponentSpawnsWeights, "OpponentSpawnsWeights");

// With weights 1, 2 and 5 and one spawner of each priority in the chunk, the HIGH spawner gets
// about 5/8 of a wave and the LOW one about 1/8.
int32_t OpponentSpawnsWeights::GetWeight(ESpawnPriority _Priority) const
{
    switch (_Priority)
    {
    case ESpawnPriority::MEDIUM:
        return m_MediumSpawnWeight;
    case ESpawnPriority::HIGH:
        return m_HighSpawnWeight;
    default:
        return m_LowSpawnWeight;
    }
}
