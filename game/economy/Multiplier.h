#pragma once
// Multiplier: one entry of a reward multiplier list — the whole-number factor applied to a won
// level's reward and its relative chance of being drawn. A plain record, copied by value; the
// empty record (amount 0, weight 0) is what a draw from nothing would give.

#include "engine/assets/Assets.h"

#include <cstdint>

struct Multiplier
{
    VARNOCK_FIELDS(Multiplier);

public:
    int32_t m_MultiplierAmount = 0; // 2 doubles the reward
    int32_t m_Weight = 0;           // relative chance; 0 is never drawn

    friend bool operator==(const Multiplier&, const Multiplier&) = default;
};
