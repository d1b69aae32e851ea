#pragma once
// A unit's side. Pushable blocks tell allied pushers (ALLY) from all others by it.

#include <cstdint>

enum class UnitType : int32_t
{
    NEUTRAL = 0,
    ALLY = 1,
    ENEMY = 2,
};
