#include "game/economy/IncrementalCurrency.h"

#include "game/economy/CurrencyData.h"
#include "game/economy/PriceMath.h"

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"

namespace IncrementalFramework
{
int32_t IncrementalCurrency::GetCurrency()
{
    if (engine::PlayerPrefs::HasKey(CURRENCY_KEY))
        return engine::PlayerPrefs::GetInt(CURRENCY_KEY);
    int32_t amount = CurrencyData().m_BaseAmount;
    if (const CurrencyData* data = CurrencyData::Load())
        amount = data->BaseAmount();
    else
        engine::Log::Error("IncrementalCurrency: the " + CurrencyData::ResourceName() +
                           " resource is missing; the currency starts at " + std::to_string(amount));
    engine::PlayerPrefs::SetInt(CURRENCY_KEY, amount);
    return amount;
}

void IncrementalCurrency::AddCurrency(int32_t _Currency)
{
    const int32_t previous = GetCurrency();
    const int32_t current = PriceMath::SaturatingAdd(previous, _Currency);
    engine::PlayerPrefs::SetInt(CURRENCY_KEY, current);
    onCurrencyChanged.Invoke(current, PriceMath::SaturatingAdd(current, -static_cast<int64_t>(previous)));
}

void IncrementalCurrency::SetCurrency(int32_t _Currency)
{
    const int32_t previous = GetCurrency();
    engine::PlayerPrefs::SetInt(CURRENCY_KEY, _Currency);
    onCurrencyChanged.Invoke(_Currency, PriceMath::SaturatingAdd(_Currency, -static_cast<int64_t>(previous)));
}

void IncrementalCurrency::ResetCurrency()
{
    engine::PlayerPrefs::DeleteKey(CURRENCY_KEY);
    onCurrencyChanged.Invoke(0, 0);
}
} // namespace IncrementalFramework
