#pragma once
// IncrementalButton: the upgrade button of one incremental value. It shows the price of the next
// step, the current value and the step number (from 1), is interactable exactly when the next
// step can be bought with the currency held, and buys it when clicked. It refreshes when enabled,
// after a click and on every currency change.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/event/Event.h"

#include <cstdint>
#include <string>

namespace engine
{
class Button;
class Text;
} // namespace engine

namespace IncrementalFramework
{
class IncrementalData;

class IncrementalButton : public engine::Component
{
    VARNOCK_FIELDS(IncrementalButton);

public:
    IncrementalButton() = default;
    // A copy is not hooked into its button or the currency yet.
    IncrementalButton(const IncrementalButton& other);
    ~IncrementalButton() override;

    std::string m_PriceFormatting = "${0}";
    std::string m_ValueFormatting;
    std::string m_StepFormatting;
    bool m_RoundValue = false;
    engine::Ref<IncrementalData> m_IncrementalData;
    engine::Ref<engine::Button> m_IncrementButton;
    engine::Ref<engine::Text> m_PriceDisplay;
    engine::Ref<engine::Text> m_ValueDisplay;
    engine::Ref<engine::Text> m_StepDisplay;
    engine::Event<> m_OnIncremented;
    engine::Event<> m_OnRefreshed;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    virtual void Refresh();
    bool ReceivesFrameCalls() const override { return false; }

protected:
    virtual void OnIncrementButtonPressed();
    virtual int32_t GetCurrency();

private:
    void OnCurrencyChanged(int32_t current, int32_t difference);
    void Unhook();

    engine::Ref<engine::Button> m_Hooked;
    bool m_Subscribed = false;
};
} // namespace IncrementalFramework
