/*
 * Shows a hint object while fever is ready and hides it once fever is triggered or reset. The
 * subscription runs from Awake to destruction and does not depend on enabling, so the events still
 * arrive while this component is disabled.
 */
#include "game/ui/FeverHint.h"

#include "game/crowd/PlayerFever.h"
#include "game/ui/HudSources.h"

using namespace engine;

void FeverHint::DescribeFields(TypeBuilder<FeverHint>& t)
{
    t.Field("m_PlayerFever", &FeverHint::m_PlayerFever);
    t.Field("m_HintTextGO", &FeverHint::m_HintTextGO);
}
VARNOCK_REGISTER_COMPONENT(FeverHint, "FeverHint");

FeverHint::~FeverHint()
{
    Unsubscribe();
}

void FeverHint::Awake()
{
    if (!m_PlayerFever)
        m_PlayerFever = HudSources::ShooterFever();
    if (PlayerFever* fever = m_PlayerFever.Get())
    {
        fever->OnEnableFever.Add(this, &FeverHint::OnEnableFever);
        fever->OnTriggerFeverBehaviour.Add(this, &FeverHint::OnFeverOver);
        fever->OnResetState.Add(this, &FeverHint::OnFeverOver);
        // Set only when a fever was found; otherwise Unsubscribe has nothing to remove.
        m_Subscribed = fever;
    }
}

void FeverHint::Start()
{
    // Hides the hint at the start, whatever active state it was set up with.
    SetHint(false);
}

void FeverHint::OnDestroy()
{
    Unsubscribe();
}

void FeverHint::Unsubscribe()
{
    if (PlayerFever* fever = m_Subscribed.Get())
    {
        fever->OnEnableFever.Remove(this, &FeverHint::OnEnableFever);
        fever->OnTriggerFeverBehaviour.Remove(this, &FeverHint::OnFeverOver);
        fever->OnResetState.Remove(this, &FeverHint::OnFeverOver);
    }
    // Cleared so that the destructor's call, after OnDestroy, does not remove the handlers twice.
    m_Subscribed = nullptr;
}

void FeverHint::OnEnableFever()
{
    m_IsFeverEnabled = true;
    SetHint(true);
}

void FeverHint::OnFeverOver()
{
    m_IsFeverEnabled = false;
    SetHint(false);
}

void FeverHint::SetHint(bool shown)
{
    if (GameObject* hint = m_HintTextGO.Get())
        hint->SetActive(shown);
}
