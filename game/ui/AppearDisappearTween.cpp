/*
 * Plays a scale curve on a target from a routine, with m_IsPlaying as the gate. PlayAnimation
 * refuses to start while it is set, Animate sets and clears it in each round, and OnDisable clears
 * it after stopping the routine. Awake has to come before OnEnable, because it records the scale
 * that OnEnable restores.
 */
#include "game/ui/AppearDisappearTween.h"

#include "engine/loop/Loop.h"

using namespace engine;

void AppearDisappearTween::DescribeFields(TypeBuilder<AppearDisappearTween>& t)
{
    t.Field("m_Target", &AppearDisappearTween::m_Target);
    t.Field("m_Delay", &AppearDisappearTween::m_Delay);
    t.Field("m_Duration", &AppearDisappearTween::m_Duration);
    t.Field("m_ScaleCurve", &AppearDisappearTween::m_ScaleCurve);
    t.Field("m_PlayOnEnable", &AppearDisappearTween::m_PlayOnEnable);
    t.Field("m_DisableOnEnd", &AppearDisappearTween::m_DisableOnEnd);
    t.Field("m_Loop", &AppearDisappearTween::m_Loop);
}
VARNOCK_REGISTER_COMPONENT(AppearDisappearTween, "AppearDisappearTween");

void AppearDisappearTween::Awake()
{
    if (!m_Target)
        m_Target = transform();
    m_InitialScale = m_Target->localScale();
}

void AppearDisappearTween::OnEnable()
{
    if (Transform* target = m_Target.Get())
        target->SetLocalScale(m_InitialScale);
    if (m_PlayOnEnable)
        PlayAnimation(m_Duration);
}

void AppearDisappearTween::OnDisable()
{
    StopAllRoutines();
    // A stopped routine never reaches its own reset of the flag; left true, it would block every
    // later PlayAnimation.
    m_IsPlaying = false;
}

void AppearDisappearTween::PlayAnimation(float _Duration)
{
    // A call on an inactive tween is dropped, not queued until it is enabled.
    if (m_IsPlaying || !IsActiveAndEnabled())
        return;
    StartRoutine(Animate(_Duration));
}

void AppearDisappearTween::ApplyScale(float fraction)
{
    if (Transform* target = m_Target.Get())
        target->SetLocalScale(Vector3(m_ScaleCurve.Evaluate(fraction)));
}

Routine AppearDisappearTween::Animate(float duration)
{
    for (;;)
    {
        // 1. The wait lasts at least one frame, even for a delay of 0.
        m_IsPlaying = true;
        // The curve's start value is held through the whole delay.
        ApplyScale(0.0f);
        float elapsed = 0.0f;
        co_await WaitForSeconds(m_Delay);
        // 2. The last value is the one of the last frame before the end, not the curve at 1.
        if (duration > 0.0f)
        {
            // The scale is applied before time is added, so the first frame uses fraction 0. With
            // a duration of 0.5 and frames of 0.2 the fractions are 0, 0.4 and 0.8.
            while (elapsed < duration)
            {
                ApplyScale(elapsed / duration);
                elapsed += Time::deltaTime();
                co_await NextFrame();
            }
        }
        else
            ApplyScale(1.0f);
        // 3.
        m_IsPlaying = false;
        // Checked before m_Loop, so with both set the tween plays one round and ends.
        if (m_DisableOnEnd)
        {
            if (Transform* target = m_Target.Get())
                target->gameObject()->SetActive(false);
            co_return;
        }
        if (!m_Loop)
            co_return;
    }
}
