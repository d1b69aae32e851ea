#include "game/economy/DMIncrementalData.h"

#include "game/economy/PriceMath.h"

#include <algorithm>
#include <cmath>

namespace IncrementalFramework
{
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
