#pragma once
// DMIncrementalData: an upgrade value whose price multiplier decays step by step down to a floor,
// with an optional table of fixed prices for the first steps.
//
// Price of step n: m_FixedPrices[n] when the table covers n; otherwise start from m_BasePrice and,
// n times, multiply by the multiplier and then lower the multiplier by m_PriceMultiplierDecrease,
// never below m_MinPriceMultiplier (the first multiplication always uses m_PriceMultiplier). Steps
// beyond the table are computed from the base price; the table's last price plays no part.

#include "game/economy/IncrementalData.h"

#include <vector>

namespace IncrementalFramework
{
class DMIncrementalData : public IncrementalData
{
    VARNOCK_FIELDS(DMIncrementalData);

public:
    float m_MinPriceMultiplier = 1.08f;
    float m_PriceMultiplierDecrease = 0.01f;
    std::vector<int32_t> m_FixedPrices;

    int32_t GetPriceAtStep(int32_t _Step) const override;
};
} // namespace IncrementalFramework
