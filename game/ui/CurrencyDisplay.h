#pragma once
// CurrencyDisplay: a label that always shows the soft currency held, in m_Formatting ("{0}" is the
// amount; empty shows the plain number). It refreshes when enabled and on every currency change.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

#include <cstdint>
#include <string>

namespace engine
{
class Text;
}

namespace IncrementalFramework
{
class CurrencyDisplay : public engine::Component
{
    VARNOCK_FIELDS(CurrencyDisplay);

public:
    CurrencyDisplay() = default;
    CurrencyDisplay(const CurrencyDisplay& other)
        : Component(other), m_Formatting(other.m_Formatting), m_AmountDisplay(other.m_AmountDisplay)
    {
    }
    ~CurrencyDisplay() override;

    std::string m_Formatting = "${0}";
    engine::Ref<engine::Text> m_AmountDisplay;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    virtual void Refresh();
    bool ReceivesFrameCalls() const override { return false; }

private:
    void OnCurrencyChanged(int32_t current, int32_t difference);
    void Unsubscribe();
    bool m_Subscribed = false;
};
} // namespace IncrementalFramework
