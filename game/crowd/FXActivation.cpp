/*
 * Switches one particle effect on or off according to the meter fill passed to CheckActivation,
 * and checks the authored range when content is validated.
 */
#include "game/crowd/FXActivation.h"

void FXActivation::DescribeFields(engine::TypeBuilder<FXActivation>& t)
{
    t.Field("m_MinMaxActivationPercent", &FXActivation::m_MinMaxActivationPercent);
    t.Field("m_ParticleSystem", &FXActivation::m_ParticleSystem);
    t.Validate([](const FXActivation& a, engine::Validation& v) {
        // Equal limits are accepted: a range of [1, 1] plays at exactly full.
        if (a.m_MinMaxActivationPercent.x > a.m_MinMaxActivationPercent.y)
            v.Fault("/m_MinMaxActivationPercent", "a fill range that ends below its start", "[lowest, highest] fill");
        if (!a.m_ParticleSystem)
            v.Fault("/m_ParticleSystem", "a fever effect without a particle system", "a ParticleSystem component");
    });
}
VARNOCK_REGISTER_RECORD(FXActivation, "FXActivation");

void FXActivation::CheckActivation(float fill)
{
    engine::ParticleSystem* fx = m_ParticleSystem.Get();
    if (!fx)
        return;
    if (m_MinMaxActivationPercent.x <= fill && fill <= m_MinMaxActivationPercent.y)
    {
        // Fill updates arrive repeatedly, so an effect already playing is left alone instead of
        // being started again on each one.
        if (!fx->isPlaying())
            fx->Play(true);
        IsEnabled = true;
    }
    else if (fx->isPlaying())
    {
        fx->Stop(true);
        IsEnabled = false;
    }
}

// Stops without asking whether the effect plays, and clears the flag even when the reference is
// empty, which gives callers a known starting state.
void FXActivation::Stop()
{
    if (engine::ParticleSystem* fx = m_ParticleSystem.Get())
        fx->Stop(true);
    IsEnabled = false;
}
