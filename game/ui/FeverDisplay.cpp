/*
 * Drives the fever gauge in two ways: the fill is polled every frame, while the colour changes
 * only on the fever's events. Handlers are added in OnEnable and removed in OnDisable, so each new
 * enabling subscribes once and can pick up a fever that was not found before.
 */
#include "game/ui/FeverDisplay.h"

#include "engine/ui/UI.h"
#include "game/crowd/PlayerFever.h"
#include "game/ui/HudSources.h"

using namespace engine;

void FeverDisplay::DescribeFields(TypeBuilder<FeverDisplay>& t)
{
    t.Field("m_PlayerFever", &FeverDisplay::m_PlayerFever);
    t.Field("m_Fill", &FeverDisplay::m_Fill);
    t.Field("m_ChargeColor", &FeverDisplay::m_ChargeColor);
    t.Field("m_FeverColor", &FeverDisplay::m_FeverColor);
}
VARNOCK_REGISTER_COMPONENT(FeverDisplay, "FeverDisplay");

// 1.
void FeverDisplay::OnEnable()
{
    if (!m_PlayerFever)
        m_PlayerFever = HudSources::ShooterFever();
    PlayerFever* fever = m_PlayerFever.Get();
    if (fever)
    {
        fever->OnEnableFever.Add(this, &FeverDisplay::OnEnableFever);
        // Triggering fever and resetting it share one handler, since both return the gauge to the
        // charge colour.
        fever->OnTriggerFeverBehaviour.Add(this, &FeverDisplay::OnChargeAgain);
        fever->OnResetState.Add(this, &FeverDisplay::OnChargeAgain);
        m_Subscribed = fever;
    }
    SetColor(m_ChargeColor);
    // Called directly so that the fill is current at once, without waiting for the next frame's
    // update.
    Update();
}

void FeverDisplay::OnDisable()
{
    if (PlayerFever* fever = m_Subscribed.Get())
    {
        fever->OnEnableFever.Remove(this, &FeverDisplay::OnEnableFever);
        fever->OnTriggerFeverBehaviour.Remove(this, &FeverDisplay::OnChargeAgain);
        fever->OnResetState.Remove(this, &FeverDisplay::OnChargeAgain);
    }
    m_Subscribed = nullptr;
}

// 2.
void FeverDisplay::Update()
{
    PlayerFever* fever = m_PlayerFever.Get();
    Image* fill = m_Fill.Get();
    // With no units required there is no share to show, and the fill keeps its last value.
    if (fever && fill && fever->RequiredUnits() > 0)
        fill->fillAmount = fever->GetChargePercent();
}

// 3.
void FeverDisplay::OnEnableFever()
{
    SetColor(m_FeverColor);
}

void FeverDisplay::OnChargeAgain()
{
    SetColor(m_ChargeColor);
}

void FeverDisplay::SetColor(const Color& color)
{
    if (Image* fill = m_Fill.Get())
        fill->color = color;
}
