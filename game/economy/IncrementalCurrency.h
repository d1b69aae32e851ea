#pragma once
// IncrementalCurrency: the one soft currency, an int32 in the preferences store under
// "IncrementalCurrency".
//
// The first read creates the entry with CurrencyData's starting amount (raising nothing); after
// ResetCurrency the entry is gone and the next read creates it again. The amount is not clamped at
// zero: only IncrementalData::Buy guards against spending more than is held. Sums saturate at the
// int32 range instead of wrapping.

#include "engine/event/Event.h"

#include <cstdint>

namespace IncrementalFramework
{
class IncrementalCurrency
{
public:
    static constexpr const char* CURRENCY_KEY = "IncrementalCurrency";

    // (_CurrentCurrency: the amount now stored, _Difference: the change)
    using CurrencyChangeEvent = engine::Event<int32_t, int32_t>;
    static inline CurrencyChangeEvent onCurrencyChanged;

    static int32_t GetCurrency();
    // Stores amount + _Currency (negative spends) and raises (new amount, change).
    static void AddCurrency(int32_t _Currency);
    // Stores _Currency and raises (_Currency, _Currency - previous).
    static void SetCurrency(int32_t _Currency);
    // Deletes the entry and raises (0, 0).
    static void ResetCurrency();
};
} // namespace IncrementalFramework
