/*
 * Brings float prices and integer sums into the int32 range by saturating, so that neither wraps.
 */
#include "game/economy/PriceMath.h"

#include <cmath>
#include <limits>

namespace IncrementalFramework::PriceMath
{
int32_t FloorToInt32(float value)
{
    // The limit is 2^31 because a float holds it exactly, unlike the int32 maximum. Casting a
    // float outside the range is undefined, hence both tests before the cast.
    constexpr float kTwo31 = 2147483648.0f;
    const float floored = std::floor(value);
    if (!(floored < kTwo31)) // also NaN
        return std::numeric_limits<int32_t>::max();
    if (floored < -kTwo31)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(floored);
}

int32_t SaturatingAdd(int32_t a, int64_t b)
{
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}
} // namespace IncrementalFramework::PriceMath
