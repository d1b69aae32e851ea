/*
 * Shows and hides a screen by animating its local scale. Display and Hide differ only in the
 * target they pass to StartTransition, which stops the routine held in m_TransitionRoutine and
 * then sets the scale directly or starts a new routine.
 */
#include "game/template/UIScreen.h"

#include "engine/loop/Loop.h"
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

void UIScreen::DescribeFields(engine::TypeBuilder<UIScreen>& t)
{
    t.Field("m_DefautTransitionDuration", &UIScreen::m_DefautTransitionDuration);
    t.Validate([](const UIScreen& s, engine::Validation& v) {
        // The negated comparison also catches NaN. An infinite duration is refused because elapsed
        // would never reach it and the transition would not end.
        if (!(s.m_DefautTransitionDuration >= 0.0f) || !std::isfinite(s.m_DefautTransitionDuration))
            v.Fault("/m_DefautTransitionDuration", "a transition of " + engine::FaultNumber(s.m_DefautTransitionDuration) +
                                                       " seconds",
                    "a duration of 0 seconds or more");
    });
}
VARNOCK_REGISTER_COMPONENT(UIScreen, "UIScreen");

void UIScreen::Display(float _Duration)
{
    StartTransition(engine::Vector3(1.0f), _Duration);
}

void UIScreen::Hide(float _Duration)
{
    StartTransition(engine::Vector3(0.0f), _Duration);
}

void UIScreen::StartTransition(const engine::Vector3& target, float duration)
{
    // Two routines left running would both write the scale in the same frames.
    if (m_TransitionRoutine.IsValid())
        StopRoutine(m_TransitionRoutine);
    if (duration < 0.0f)
        duration = m_DefautTransitionDuration;
    if (!(duration > 0.0f) || !IsActiveAndEnabled())
    {
        // At once: nothing to wait for (and an inactive screen runs no routine).
        transform()->SetLocalScale(target);
        return;
    }
    m_TransitionRoutine = StartRoutine(Transition(target, duration));
}

// The target is taken by value: the temporary vector made in Display or Hide is gone by the time
// the routine resumes.
engine::Routine UIScreen::Transition(engine::Vector3 target, float duration)
{
    // Starting from the current scale avoids a jump: a Hide that interrupts a Display at 0.6
    // shrinks from 0.6.
    const engine::Vector3 from = transform()->localScale();
    float elapsed = 0.0f;
    while (elapsed < duration)
    {
        co_await engine::NextFrame();
        elapsed += engine::Time::unscaledDeltaTime();
        // The cap prevents overshoot: 0.52 s elapsed of 0.5 s gives 1.04, cut to 1.
        transform()->SetLocalScale(glm::mix(from, target, std::min(elapsed / duration, 1.0f)));
    }
    transform()->SetLocalScale(target);
    m_TransitionRoutine = {};
}
