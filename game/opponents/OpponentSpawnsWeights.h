#pragma once
// OpponentSpawnsWeights: the weight of a spawner in the draw that spreads a wave, by priority.
// A spawner of weight w receives about w / (sum of the chunk's weights) of every wave.

#include "engine/assets/Assets.h"
#include "game/opponents/ESpawnPriority.h"

#include <cstdint>

struct OpponentSpawnsWeights
{
    VARNOCK_FIELDS(OpponentSpawnsWeights);

    int32_t m_LowSpawnWeight = 1;
    int32_t m_MediumSpawnWeight = 1;
    int32_t m_HighSpawnWeight = 1;

    // The medium weight for MEDIUM, the high weight for HIGH, the low weight for LOW and for any
    // other value.
    int32_t GetWeight(ESpawnPriority _Priority) const;
};
