#pragma once
// AppearDisappearTween: pops an element in (or out) along m_ScaleCurve after m_Delay, the curve's
// value applied to all three axes of the target's local scale (absolute, not relative to the
// initial scale). At the end it hides the target (m_DisableOnEnd) or plays again (m_Loop).
// Enabling restores the scale the target had on creation; disabling stops the animation.
//
// A length of 0 or less completes at once with the curve's end value, and every round of a loop
// waits at least one frame (the delay wait does), so a looping tween of length 0 never spins
// within a frame.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/math/AnimationCurve.h"

class AppearDisappearTween : public engine::Component
{
    VARNOCK_FIELDS(AppearDisappearTween);

public:
    engine::Ref<engine::Transform> m_Target;
    float m_Delay = 0.0f;
    float m_Duration = 0.0f;
    engine::AnimationCurve m_ScaleCurve;
    bool m_PlayOnEnable = false;
    bool m_DisableOnEnd = false;
    bool m_Loop = false;

    bool IsPlaying() const { return m_IsPlaying; }
    const engine::Vector3& InitialScale() const { return m_InitialScale; }

    // Starts the animation with length `_Duration`, unless one is playing.
    void PlayAnimation(float _Duration);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool ReceivesFrameCalls() const override { return false; }

private:
    engine::Routine Animate(float duration);
    void ApplyScale(float fraction);

    bool m_IsPlaying = false;
    engine::Vector3 m_InitialScale{1.0f};
};
