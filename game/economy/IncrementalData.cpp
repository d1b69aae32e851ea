#include "game/economy/IncrementalData.h"

#include "game/economy/IncrementalCurrency.h"
#include "game/economy/PriceMath.h"

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"

#include <cmath>

namespace IncrementalFramework
{
int32_t IncrementalData::GetCurrentStep() const
{
    return engine::PlayerPrefs::GetInt(m_Key, 0);
}

int32_t IncrementalData::GetPrice() const
{
    return GetPriceAtStep(GetCurrentStep());
}

int32_t IncrementalData::GetPriceAtStep(int32_t _Step) const
{
    // powf: the single-precision power, as the prices are defined.
    const float growth = std::pow(m_PriceMultiplier, static_cast<float>(_Step));
    return PriceMath::FloorToInt32(growth * static_cast<float>(m_BasePrice));
}

float IncrementalData::GetCurrentValue() const
{
    return m_BaseValue + m_ValueIncrementationPerStep * static_cast<float>(GetCurrentStep());
}

bool IncrementalData::IsMaxStep() const
{
    if (m_MaxStep < 0)
        return false;
    return GetCurrentStep() >= m_MaxStep;
}

bool IncrementalData::IsNextStepBuyable() const
{
    return IsNextStepBuyable(IncrementalCurrency::GetCurrency());
}

bool IncrementalData::IsNextStepBuyable(int32_t _Currency) const
{
    if (m_MaxStep >= 0 && GetCurrentStep() >= m_MaxStep)
        return false;
    return _Currency >= GetPrice();
}

void IncrementalData::IncrementStep()
{
    // 1.
    const int32_t step = GetCurrentStep();
    // 2.
    if (m_MaxStep >= 0 && step >= m_MaxStep)
    {
        engine::Log::Warning("Trying to increment beyond max step of " + std::to_string(m_MaxStep), this);
        return;
    }
    // 3.
    engine::PlayerPrefs::SetInt(m_Key, PriceMath::SaturatingAdd(step, 1));
    onIncremented.Invoke(this);
}

void IncrementalData::ResetStep()
{
    engine::PlayerPrefs::DeleteKey(m_Key);
}

void IncrementalData::Buy()
{
    const int32_t currency = IncrementalCurrency::GetCurrency();
    if (IsNextStepBuyable(currency))
    {
        IncrementalCurrency::AddCurrency(PriceMath::SaturatingAdd(0, -static_cast<int64_t>(GetPrice())));
        IncrementStep();
        return;
    }
    engine::Log::Warning("Cannot buy next step of the incremental value (currency: " + std::to_string(currency) +
                             ", price: " + std::to_string(GetPrice()) + ")",
                         this);
}
} // namespace IncrementalFramework
