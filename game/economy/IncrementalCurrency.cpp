#include "game/economy/IncrementalCurrency.h"

#include "game/economy/CurrencyData.h"
#include "game/economy/PriceMath.h"

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"

#include <string>

namespace IncrementalFramework
{
namespace
{
// The key as the store takes it, made once: the balance is read every frame by whoever shows or
// watches it, and the key is too long for a string to hold without the heap.
const std::string& CurrencyKey()
{
    static const std::string key = IncrementalCurrency::CURRENCY_KEY;
    return key;
}
} // namespace

int32_t IncrementalCurrency::GetCurrency()
{
    if (engine::PlayerPrefs::HasKey(CurrencyKey()))
        return engine::PlayerPrefs::GetInt(CurrencyKey());
    int32_t amount = CurrencyData().m_BaseAmount;
    if (const CurrencyData* data = CurrencyData::Load())
        amount = data->BaseAmount();
    else
        engine::Log::Error("IncrementalCurrency: the " + CurrencyData::ResourceName() +
                           " resource is missing; the currency starts at " + std::to_string(amount));
    engine::PlayerPrefs::SetInt(CurrencyKey(), amount);
    return amount;
}

void IncrementalCurrency::AddCurrency(int32_t _Currency)
{
    const int32_t previous = GetCurrency();
    const int32_t current = PriceMath::SaturatingAdd(previous, _Currency);
    engine::PlayerPrefs::SetInt(CurrencyKey(), current);
    onCurrencyChanged.Invoke(current, PriceMath::SaturatingAdd(current, -static_cast<int64_t>(previous)));
}

void IncrementalCurrency::SetCurrency(int32_t _Currency)
{
    const int32_t previous = GetCurrency();
    engine::PlayerPrefs::SetInt(CurrencyKey(), _Currency);
    onCurrencyChanged.Invoke(_Currency, PriceMath::SaturatingAdd(_Currency, -static_cast<int64_t>(previous)));
}

void IncrementalCurrency::ResetCurrency()
{
    engine::PlayerPrefs::DeleteKey(CurrencyKey());
    onCurrencyChanged.Invoke(0, 0);
}
} // namespace IncrementalFramework
