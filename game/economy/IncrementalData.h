#pragma once
// IncrementalData: one upgradeable value (charge speed, units per burst, reward per kill…).
//
// Its only run-time state is the number of steps bought, an int32 in the preferences store under
// m_Key (absent = step 0); two assets with the same key share their step. From the step it derives
// the value gameplay reads and the price of the next step. All arithmetic is single precision:
//   price of step n  = floor(m_PriceMultiplier ^ n × m_BasePrice)   (paid to go from n to n + 1)
//   value at step s  = m_BaseValue + m_ValueIncrementationPerStep × s (not clamped by m_MaxStep)
// Impossible purchases and increments past m_MaxStep log a warning and change nothing.

#include "engine/event/Event.h"
#include "engine/assets/Assets.h"

#include <cstdint>
#include <string>

namespace IncrementalFramework
{
class IncrementalData : public engine::Asset
{
    VARNOCK_FIELDS(IncrementalData);

public:
    IncrementalData() = default;
    IncrementalData(const IncrementalData& other) = default;

    using IncrementationEvent = engine::Event<IncrementalData*>;
    // Raised with this asset after each successful step increment.
    IncrementationEvent onIncremented;

    // Authored
    std::string m_Key = "MyIncrementalValue";
    float m_BaseValue = 1.0f;
    float m_ValueIncrementationPerStep = 1.0f;
    int32_t m_MaxStep = -1; // negative: no maximum
    int32_t m_BasePrice = 100;
    float m_PriceMultiplier = 1.07f;

    const std::string& Key() const { return m_Key; }

    // The stored step, 0 when absent.
    int32_t GetCurrentStep() const;
    // The price of the next step.
    virtual int32_t GetPrice() const;
    virtual int32_t GetPriceAtStep(int32_t _Step) const;
    virtual float GetCurrentValue() const;

    bool IsMaxStep() const;
    // Buyable with the currency held now.
    bool IsNextStepBuyable() const;
    bool IsNextStepBuyable(int32_t _Currency) const;

    // Stores step + 1 and raises onIncremented; at the maximum step it logs "Trying to increment
    // beyond max step of {m_MaxStep}" and changes nothing.
    void IncrementStep();
    // Deletes the stored step (back to 0) without raising anything.
    void ResetStep();
    // Pays GetPrice() (onCurrencyChanged, the step still the old one) and then increments
    // (onIncremented). When not buyable it logs "Cannot buy next step of the incremental value
    // (currency: {c}, price: {p})" and changes nothing.
    void Buy();
};
} // namespace IncrementalFramework
