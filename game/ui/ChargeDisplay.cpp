/*
 * Shows a shooter's charge as a row of pips. Awake finds the player and subscribes; OnEnable and
 * the charge event both round the charge down and pass it to ShowUnits, which adds missing pips
 * and repaints the row. m_Subscribed keeps the player the handler was added to, so Unsubscribe
 * does not depend on m_Player staying the same.
 */
#include "game/ui/ChargeDisplay.h"

#include "engine/ui/UI.h"
#include "game/crowd/Player.h"
#include "game/ui/HudSources.h"

#include <cmath>

using namespace engine;

void ChargeDisplay::DescribeFields(TypeBuilder<ChargeDisplay>& t)
{
    t.Field("m_Player", &ChargeDisplay::m_Player);
    t.Field("m_Fill", &ChargeDisplay::m_Fill);
    t.Field("m_Charge", &ChargeDisplay::m_Charge);
    t.Field("m_ChargingColor", &ChargeDisplay::m_ChargingColor);
    t.Field("m_FullyChargedColor", &ChargeDisplay::m_FullyChargedColor);
    t.Validate([](const ChargeDisplay& display, Validation& v) {
        if (!display.m_Charge)
            v.Fault("/m_Charge", "no pip", "the first pip Image, the template of the others");
    });
}
VARNOCK_REGISTER_COMPONENT(ChargeDisplay, "ChargeDisplay");

// m_Charges and m_Subscribed are left out on purpose: a copy sharing them would repaint the
// original's pips and try to remove a subscription it never made.
ChargeDisplay::ChargeDisplay(const ChargeDisplay& other)
    : Component(other), m_Player(other.m_Player), m_Fill(other.m_Fill), m_Charge(other.m_Charge),
      m_ChargingColor(other.m_ChargingColor), m_FullyChargedColor(other.m_FullyChargedColor)
{
}

ChargeDisplay::~ChargeDisplay()
{
    Unsubscribe();
}

void ChargeDisplay::Awake()
{
    if (!m_Player)
        m_Player = HudSources::Shooter();
    if (Player* player = m_Player.Get())
    {
        player->m_OnChargeUpdated.Add(this, &ChargeDisplay::OnChargeUpdated);
        m_Subscribed = player;
    }
}

void ChargeDisplay::OnDestroy()
{
    Unsubscribe();
}

void ChargeDisplay::Unsubscribe()
{
    if (Player* player = m_Subscribed.Get())
        player->m_OnChargeUpdated.Remove(this, &ChargeDisplay::OnChargeUpdated);
    m_Subscribed = nullptr;
}

// 1.
void ChargeDisplay::OnEnable()
{
    Player* player = m_Player.Get();
    if (!player)
        return;
    // With m_StartAmo at 0 or less the display switches off its own object before any pip is made.
    if (player->m_StartAmo <= 0)
    {
        gameObject()->SetActive(false);
        return;
    }
    // Only whole units count: a charge of 2.9 lights two pips.
    ShowUnits(static_cast<int>(std::floor(player->GetAdaptedCharge())));
}

// 2.
void ChargeDisplay::OnChargeUpdated(float charge)
{
    ShowUnits(static_cast<int>(std::floor(charge)));
}

// 3.
void ChargeDisplay::ShowUnits(int units)
{
    Player* player = m_Player.Get();
    Image* charge = m_Charge.Get();
    if (!player || !charge)
        return;
    // 3.1
    const int max = player->CurrentMaxBurst();
    // The template is itself the first pip, so a burst of 4 needs only three copies.
    if (m_Charges.empty())
        m_Charges.push_back(charge);
    while (static_cast<int>(m_Charges.size()) < max)
    {
        GameObject* copy = Instantiate(charge->gameObject(), charge->transform()->parent());
        m_Charges.push_back(copy->GetComponent<Image>());
    }
    // 3.2, 3.3
    const Color& color = units < max ? m_ChargingColor : m_FullyChargedColor;
    for (std::size_t k = 0; k < m_Charges.size(); ++k)
        if (Image* pip = m_Charges[k].Get())
        {
            // An unlit pip has only its Image disabled; its object stays active.
            pip->SetEnabled(static_cast<int>(k) < units);
            pip->color = color;
        }
}
