#pragma once
// ESpawnPriority: how large a share of each wave a spawner receives (its weight comes from the
// opponent data's OpponentSpawnsWeights).

#include <cstdint>

enum class ESpawnPriority : int32_t
{
    LOW = 0,
    MEDIUM = 1,
    HIGH = 2,
};
