/*
 * Turns a stored step count into an upgrade's value and price, and charges the currency for the
 * next step. The step is read from PlayerPrefs under m_Key on each query, so price, value and the
 * maximum test follow a write at once. Buy tests the currency it has read, pays through
 * IncrementalCurrency and then calls IncrementStep, in that order because the price depends on the
 * step. DescribeFields exposes the authored fields and reports values the store or the arithmetic
 * cannot work with.
 */
#include "game/economy/IncrementalData.h"

#include "game/economy/IncrementalCurrency.h"
#include "game/economy/PriceMath.h"

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"

#include <cmath>

namespace IncrementalFramework
{
void IncrementalData::DescribeFields(engine::TypeBuilder<IncrementalData>& t)
{
    t.Field("m_Key", &IncrementalData::m_Key);
    t.Field("m_BaseValue", &IncrementalData::m_BaseValue);
    t.Field("m_ValueIncrementationPerStep", &IncrementalData::m_ValueIncrementationPerStep);
    t.Field("m_MaxStep", &IncrementalData::m_MaxStep, {-1000000, 1000000});
    t.Field("m_BasePrice", &IncrementalData::m_BasePrice, {-1000000000, 1000000000});
    t.Field("m_PriceMultiplier", &IncrementalData::m_PriceMultiplier, {-100.0f, 100.0f});
    // Values an upgrade cannot work with.
    t.Validate([](const IncrementalData& d, engine::Validation& v) {
        if (d.m_Key.empty())
            v.Fault("/m_Key", "an upgrade without a key (its step could not be stored)", "a non-empty key");
        if (d.m_BasePrice < 0)
            v.Fault("/m_BasePrice", "a negative base price (" + std::to_string(d.m_BasePrice) + ")", "0 or more");
        // Written as a negated test so that NaN, which fails the comparison, is reported too;
        // isfinite catches infinity.
        if (!(d.m_PriceMultiplier > 0.0f) || !std::isfinite(d.m_PriceMultiplier))
            v.Fault("/m_PriceMultiplier", "a price multiplier that is not a positive number", "a number above 0");
        if (!std::isfinite(d.m_BaseValue) || !std::isfinite(d.m_ValueIncrementationPerStep))
            v.Fault("", "a value that is not a finite number", "finite base and per-step values");
    });
}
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
    // With the default base 100 and multiplier 1.07, step 0 costs 100, step 1 costs 107 and step 2
    // costs 114 (114.49 floored). A growth beyond the float range becomes infinity, which ends as
    // UNBUYABLE_PRICE.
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
    const int32_t price = GetPrice();
    // The currency saturates at the same limit the price does: a saturated price stays out of reach.
    if (price == PriceMath::UNBUYABLE_PRICE)
        return false;
    return _Currency >= price;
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
    // Raised after the write, so a listener that asks for the step, value or price gets the new
    // one.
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
        // Must come before IncrementStep: with the default prices at step 1 and 250 held, 107 is
        // paid and 143 remain, whereas after the increment GetPrice() would already answer 114.
        // The price is negated in 64 bits because the lowest int32 has no positive int32
        // counterpart.
        IncrementalCurrency::AddCurrency(PriceMath::SaturatingAdd(0, -static_cast<int64_t>(GetPrice())));
        IncrementStep();
        return;
    }
    engine::Log::Warning("Cannot buy next step of the incremental value (currency: " + std::to_string(currency) +
                             ", price: " + std::to_string(GetPrice()) + ")",
                         this);
}
} // namespace IncrementalFramework

VARNOCK_REGISTER_ASSET(IncrementalFramework::IncrementalData, "IncrementalData");
