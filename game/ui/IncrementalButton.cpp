/*
 * Ties one upgrade's data to a button and up to three labels. Awake hooks the button's click and
 * the static currency event, and both hooks stay until Unhook, whether or not the component is
 * enabled. Enabling, a currency change and a click all end in Refresh, which rereads everything
 * from the data and keeps no copy of price, value or step. A subclass can replace Refresh, the
 * click handling or the source of the balance.
 */
#include "game/ui/IncrementalButton.h"

#include "engine/prefs/Prefs.h"
#include "engine/ui/UI.h"
#include "game/economy/IncrementalCurrency.h"
#include "game/economy/IncrementalData.h"
#include "game/economy/NumberFormat.h"

#include <cmath>

using namespace engine;

namespace IncrementalFramework
{
void IncrementalButton::DescribeFields(TypeBuilder<IncrementalButton>& t)
{
    t.Field("m_PriceFormatting", &IncrementalButton::m_PriceFormatting);
    t.Field("m_ValueFormatting", &IncrementalButton::m_ValueFormatting);
    t.Field("m_StepFormatting", &IncrementalButton::m_StepFormatting);
    t.Field("m_RoundValue", &IncrementalButton::m_RoundValue);
    t.Field("m_IncrementalData", &IncrementalButton::m_IncrementalData);
    t.Field("m_IncrementButton", &IncrementalButton::m_IncrementButton);
    t.Field("m_PriceDisplay", &IncrementalButton::m_PriceDisplay);
    t.Field("m_ValueDisplay", &IncrementalButton::m_ValueDisplay);
    t.Field("m_StepDisplay", &IncrementalButton::m_StepDisplay);
    t.Validate([](const IncrementalButton& button, Validation& v) {
        if (!button.m_IncrementalData)
            v.Fault("/m_IncrementalData", "no upgrade", "the incremental value this button buys");
        if (!button.m_IncrementButton)
            v.Fault("/m_IncrementButton", "no button", "the Button that buys the next step");
    });
}
VARNOCK_REGISTER_COMPONENT(IncrementalButton, "IncrementalButton");

// Copies the described fields only. m_Hooked and m_Subscribed keep their defaults, so a copy that
// never wakes has nothing to unhook, and the listeners of the two events stay with the original.
IncrementalButton::IncrementalButton(const IncrementalButton& other)
    : Component(other), m_PriceFormatting(other.m_PriceFormatting), m_ValueFormatting(other.m_ValueFormatting),
      m_StepFormatting(other.m_StepFormatting), m_RoundValue(other.m_RoundValue),
      m_IncrementalData(other.m_IncrementalData), m_IncrementButton(other.m_IncrementButton),
      m_PriceDisplay(other.m_PriceDisplay), m_ValueDisplay(other.m_ValueDisplay), m_StepDisplay(other.m_StepDisplay)
{
}

IncrementalButton::~IncrementalButton()
{
    Unhook();
}

void IncrementalButton::Awake()
{
    // 1.
    if (Button* button = m_IncrementButton.Get())
    {
        button->onClick.Add(this, &IncrementalButton::OnIncrementButtonPressed);
        // Remembers the button actually hooked, so Unhook finds it even if m_IncrementButton is
        // pointed elsewhere later.
        m_Hooked = button;
    }
    IncrementalCurrency::onCurrencyChanged.Add(this, &IncrementalButton::OnCurrencyChanged);
    m_Subscribed = true;
}

void IncrementalButton::OnDestroy()
{
    Unhook();
}

void IncrementalButton::Unhook()
{
    // Runs from both OnDestroy and the destructor. Clearing m_Hooked and m_Subscribed makes the
    // second run do nothing. Without the removal, the static currency event would keep calling a
    // destroyed button.
    if (Button* button = m_Hooked.Get())
        button->onClick.Remove(this, &IncrementalButton::OnIncrementButtonPressed);
    m_Hooked = nullptr;
    if (m_Subscribed)
        IncrementalCurrency::onCurrencyChanged.Remove(this, &IncrementalButton::OnCurrencyChanged);
    m_Subscribed = false;
}

// 2.
void IncrementalButton::OnEnable()
{
    Refresh();
}

void IncrementalButton::OnCurrencyChanged(int32_t, int32_t)
{
    Refresh();
}

// 3. Buying changes the currency, which refreshes once already through the subscription.
void IncrementalButton::OnIncrementButtonPressed()
{
    if (IncrementalData* data = m_IncrementalData.Get())
        data->Buy();
    // Needed when the press raised no currency change. It comes before m_OnIncremented, so those
    // listeners find the labels already rewritten.
    Refresh();
    m_OnIncremented.Invoke();
}

int32_t IncrementalButton::GetCurrency()
{
    // An override changes the balance used for the buyable test only; the subscription made in
    // Awake still follows IncrementalCurrency.
    return IncrementalCurrency::GetCurrency();
}

// 4.
void IncrementalButton::Refresh()
{
    IncrementalData* data = m_IncrementalData.Get();
    // Without data the labels keep their old text and m_OnRefreshed is not raised.
    if (!data)
        return;
    // 4.1
    if (Button* button = m_IncrementButton.Get())
        button->SetInteractable(data->IsNextStepBuyable(GetCurrency()));
    // 4.2
    if (Text* price = m_PriceDisplay.Get())
        price->SetText(NumberFormat::Integer(m_PriceFormatting, data->GetPrice()));
    // 4.3 Rounded halves go to the even neighbour.
    if (Text* value = m_ValueDisplay.Get())
    {
        const float v = data->GetCurrentValue();
        // With rounding, 2.5 shows as 2 and 3.5 as 4. Without it the value keeps its fraction, and
        // an empty format writes the plain number.
        if (m_RoundValue)
            value->SetText(NumberFormat::Integer(m_ValueFormatting, static_cast<int64_t>(std::nearbyint(v))));
        else
            value->SetText(m_ValueFormatting.empty() ? NumberFormat::General(v)
                                                     : NumberFormat::Apply(m_ValueFormatting, NumberFormat::General(v)));
    }
    // 4.4 A fresh upgrade shows step 1.
    if (Text* step = m_StepDisplay.Get())
        step->SetText(NumberFormat::Integer(m_StepFormatting, static_cast<int64_t>(PlayerPrefs::GetInt(data->Key(), 0)) + 1));
    // 4.5
    m_OnRefreshed.Invoke();
}
} // namespace IncrementalFramework
