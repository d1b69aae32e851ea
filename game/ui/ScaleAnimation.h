#pragma once
// ScaleAnimation: a short scale bounce along `curve` (time 0..1 of `duration` to a scale value),
// on the axes that are not ignored; the success screen plays it on a label each time its number
// changes. A `duration` of 0 or less takes the time of the curve's last key (and keeps it). Every
// Play starts a routine of its own, so two plays close together run side by side. The end, and
// disabling the component, apply the curve's last value to all three axes.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/math/AnimationCurve.h"

class ScaleAnimation : public engine::Component
{
    VARNOCK_FIELDS(ScaleAnimation);

public:
    float duration = 1.0f;
    engine::AnimationCurve curve;
    bool playOnAwake = true;
    bool loop = false;
    bool ignoreX = false;
    bool ignoreY = false;
    bool ignoreZ = false;
    bool ignoreTimeScale = false;

    bool PlayOnAwake() const { return playOnAwake; }
    bool Loop() const { return loop; }
    // Routines running now.
    int Playing() const { return m_Playing; }

    // Starts a routine when the object is active in the hierarchy; otherwise nothing.
    void Play();

    void OnEnable() override;
    void OnDisable() override;
    bool ReceivesFrameCalls() const override { return false; }

private:
    engine::Routine Animate();
    void ApplyFinal();

    int m_Playing = 0;
};
