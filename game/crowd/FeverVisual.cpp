/*
 * Mirrors the fever meter in particles and in a material value. OnEnable subscribes to the fever's
 * events, and Start brings the visuals in line with the current charge. From then on each charge
 * update re-checks the effect ranges and rewrites the renderer's values, while a trigger plays the
 * shot effect. OnDisable ends the subscription.
 */
#include "game/crowd/FeverVisual.h"

#include "game/crowd/PlayerFever.h"

void FeverVisual::DescribeFields(engine::TypeBuilder<FeverVisual>& t)
{
    t.Field("m_PlayerFever", &FeverVisual::m_PlayerFever);
    t.Field("m_FeverShootFX", &FeverVisual::m_FeverShootFX);
    t.Field("m_FXActivations", &FeverVisual::m_FXActivations);
    t.Field("m_FresnelRenderer", &FeverVisual::m_FresnelRenderer);
    t.Field("m_FresnelProperty", &FeverVisual::m_FresnelProperty);
    t.Field("m_FresnelColor", &FeverVisual::m_FresnelColor);
    t.Validate([](const FeverVisual& f, engine::Validation& v) {
        if (!f.m_PlayerFever)
            v.Fault("/m_PlayerFever", "a fever visual without the fever it shows", "a PlayerFever component");
        // The renderer is optional, but once one is set the property name is required, because
        // WriteFresnel writes the fill under it.
        if (f.m_FresnelRenderer && f.m_FresnelProperty.empty())
            v.Fault("/m_FresnelProperty", "a renderer without the name of the value to write", "a property name");
    });
}
VARNOCK_REGISTER_COMPONENT(FeverVisual, "FeverVisual");

void FeverVisual::OnEnable()
{
    if (PlayerFever* fever = m_PlayerFever.Get())
    {
        fever->OnUpdateCharge.Add(this, &FeverVisual::OnUpdateCharge);
        fever->OnTriggerFeverBehaviour.Add(this, &FeverVisual::OnTriggerFeverBehaviour);
        // Remembers which fever was subscribed to, so that OnDisable unsubscribes from that same
        // object even if m_PlayerFever has been reassigned meanwhile.
        m_Listened = fever;
    }
}

void FeverVisual::OnDisable()
{
    if (PlayerFever* fever = m_Listened.Get())
    {
        fever->OnUpdateCharge.Remove(this, &FeverVisual::OnUpdateCharge);
        fever->OnTriggerFeverBehaviour.Remove(this, &FeverVisual::OnTriggerFeverBehaviour);
    }
    m_Listened = nullptr;
}

void FeverVisual::Start()
{
    const PlayerFever* fever = m_PlayerFever.Get();
    const float fill = fever ? fever->GetChargePercent() : 0.0f;
    for (FXActivation& activation : m_FXActivations)
    {
        // Stopping first clears whatever state the effect began with; the check then starts it
        // only if the current fill is in range. Without a fever the fill counts as 0.
        activation.Stop();
        activation.CheckActivation(fill);
    }
    if (engine::ParticleSystem* shot = m_FeverShootFX.Get())
        shot->Stop(true);
    WriteFresnel();
}

void FeverVisual::OnUpdateCharge(float fill)
{
    for (FXActivation& activation : m_FXActivations)
        activation.CheckActivation(fill);
    WriteFresnel();
}

void FeverVisual::OnTriggerFeverBehaviour()
{
    if (engine::ParticleSystem* shot = m_FeverShootFX.Get())
        shot->Play(true);
}

void FeverVisual::WriteFresnel()
{
    engine::MeshRenderer* renderer = m_FresnelRenderer.Get();
    const PlayerFever* fever = m_PlayerFever.Get();
    if (!renderer || !fever)
        return;
    // Read from the fever rather than passed in, so Start and OnUpdateCharge can share this
    // method.
    const float fill = fever->GetChargePercent();
    // The renderer's other overrides stay.
    renderer->GetPropertyBlock(m_Block);
    m_Block.SetFloat(m_FresnelProperty, fill);
    // Alpha serves only as a switch and does not scale the glow. A red of 0.8 at fill 0.5 is
    // written as 0.4, with alpha 1.
    if (m_FresnelColor.a > 0.0f)
        m_Block.SetColor("_EmissionColor", engine::Color{m_FresnelColor.r * fill, m_FresnelColor.g * fill,
                                                         m_FresnelColor.b * fill, 1.0f});
    renderer->SetPropertyBlock(m_Block);
}
