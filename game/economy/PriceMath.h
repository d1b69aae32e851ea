#pragma once
// Single-precision helpers shared by the upgrade values.

#include <cstdint>

namespace IncrementalFramework::PriceMath
{
// A price that outgrew int32: FloorToInt32 answers it, and no currency buys it — not even a
// currency saturated at the same limit.
inline constexpr int32_t UNBUYABLE_PRICE = 2147483647;

// The largest int32 not above `value`: floor, saturated at the int32 range (NaN reads as the
// maximum, UNBUYABLE_PRICE), so a price that outgrows int32 never wraps.
int32_t FloorToInt32(float value);
// a + b, saturated at the int32 range.
int32_t SaturatingAdd(int32_t a, int64_t b);
} // namespace IncrementalFramework::PriceMath
