#pragma once
// Single-precision helpers shared by the upgrade values.

#include <cstdint>

namespace IncrementalFramework::PriceMath
{
// The largest int32 not above `value`: floor, saturated at the int32 range (NaN reads as the
// maximum, an unaffordable price), so a price that outgrows int32 never wraps.
int32_t FloorToInt32(float value);
// a + b, saturated at the int32 range.
int32_t SaturatingAdd(int32_t a, int64_t b);
} // namespace IncrementalFramework::PriceMath
