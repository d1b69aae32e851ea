/*
 * Prices upgrade steps from a fixed table first, then by repeated multiplication with a shrinking
 * multiplier. The validation keeps table prices at 0 or more and the floor above 0.
 */
#include "game/economy/DMIncrementalData.h"

#include "game/economy/PriceMath.h"

#include <algorithm>
#include <cmath>

namespace IncrementalFramework
{
void DMIncrementalData::DescribeFields(engine::TypeBuilder<DMIncrementalData>& t)
{
    t.Base<IncrementalData>();
    t.Field("m_MinPriceMultiplier", &DMIncrementalData::m_MinPriceMultiplier);
    t.Field("m_PriceMultiplierDecrease", &DMIncrementalData::m_PriceMultiplierDecrease);
    t.Field("m_FixedPrices", &DMIncrementalData::m_FixedPrices, {-1000000000, 1000000000});
    t.Validate([](const DMIncrementalData& d, engine::Validation& v) {
        // Written as a negated comparison so that NaN is reported too.
        if (!(d.m_MinPriceMultiplier > 0.0f))
            v.Fault("/m_MinPriceMultiplier", "a price multiplier floor that is not above 0", "a number above 0");
        for (std::size_t i = 0; i < d.m_FixedPrices.size(); ++i)
            if (d.m_FixedPrices[i] < 0)
                v.Fault("/m_FixedPrices/" + std::to_string(i), "a negative price", "0 or more");
    });
}
// With base 100, multiplier 1.2, decrease 0.05, floor 1.08 and no table, step 3 is 100 × 1.2 ×
// 1.15 × 1.10 = 151.8, floored to 151. A negative step skips both table and loop and yields the
// base price.
int32_t DMIncrementalData::GetPriceAtStep(int32_t _Step) const
{
    // 1.
    if (_Step >= 0 && static_cast<std::size_t>(_Step) < m_FixedPrices.size())
        return m_FixedPrices[static_cast<std::size_t>(_Step)];
    // 2.
    float price = static_cast<float>(m_BasePrice);
    float multiplier = m_PriceMultiplier;
    for (int32_t i = 0; i < _Step; ++i)
    {
        price = price * multiplier;
        multiplier = std::max(multiplier - m_PriceMultiplierDecrease, m_MinPriceMultiplier);
        if (std::isinf(price))
            break; // it stays infinite: no need to walk the remaining steps
    }
    // 3.
    return PriceMath::FloorToInt32(price);
}
} // namespace IncrementalFramework

VARNOCK_REGISTER_ASSET(IncrementalFramework::DMIncrementalData, "DMIncrementalData");
