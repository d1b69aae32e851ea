/*
 * Keeps a label in step with the currency held. Enabling and the static currency event both end in
 * Refresh, which reads the total again.
 */
#include "game/ui/CurrencyDisplay.h"

#include "engine/ui/UI.h"
#include "game/economy/IncrementalCurrency.h"
#include "game/economy/NumberFormat.h"

using namespace engine;

namespace IncrementalFramework
{
void CurrencyDisplay::DescribeFields(TypeBuilder<CurrencyDisplay>& t)
{
    t.Field("m_Formatting", &CurrencyDisplay::m_Formatting);
    t.Field("m_AmountDisplay", &CurrencyDisplay::m_AmountDisplay);
}
VARNOCK_REGISTER_COMPONENT(CurrencyDisplay, "CurrencyDisplay");

CurrencyDisplay::~CurrencyDisplay()
{
    Unsubscribe();
}

void CurrencyDisplay::Awake()
{
    IncrementalCurrency::onCurrencyChanged.Add(this, &CurrencyDisplay::OnCurrencyChanged);
    m_Subscribed = true;
}

void CurrencyDisplay::OnDestroy()
{
    Unsubscribe();
}

void CurrencyDisplay::Unsubscribe()
{
    if (m_Subscribed)
        IncrementalCurrency::onCurrencyChanged.Remove(this, &CurrencyDisplay::OnCurrencyChanged);
    // A copied display starts with this flag false, because the copy constructor leaves it out,
    // and subscribes for itself in Awake.
    m_Subscribed = false;
}

void CurrencyDisplay::OnEnable()
{
    Refresh();
}

// The event's arguments are ignored; Refresh is virtual, so an override covers both enabling and
// currency changes.
void CurrencyDisplay::OnCurrencyChanged(int32_t, int32_t)
{
    Refresh();
}

void CurrencyDisplay::Refresh()
{
    if (Text* text = m_AmountDisplay.Get())
        text->SetText(NumberFormat::Integer(m_Formatting, IncrementalCurrency::GetCurrency()));
}
} // namespace IncrementalFramework
