/*
 * Runs the scale bounce as coroutines: Play starts one, which sets the local scale once a frame
 * and finishes through ApplyFinal. m_Playing counts the routines under way, so OnDisable knows
 * whether a final value is still owed.
 */
#include "game/ui/ScaleAnimation.h"

#include "engine/loop/Loop.h"

using namespace engine;

void ScaleAnimation::DescribeFields(TypeBuilder<ScaleAnimation>& t)
{
    t.Field("duration", &ScaleAnimation::duration);
    t.Field("curve", &ScaleAnimation::curve);
    t.Field("playOnAwake", &ScaleAnimation::playOnAwake);
    t.Field("loop", &ScaleAnimation::loop);
    t.Field("ignoreX", &ScaleAnimation::ignoreX);
    t.Field("ignoreY", &ScaleAnimation::ignoreY);
    t.Field("ignoreZ", &ScaleAnimation::ignoreZ);
    t.Field("ignoreTimeScale", &ScaleAnimation::ignoreTimeScale);
}
VARNOCK_REGISTER_COMPONENT(ScaleAnimation, "ScaleAnimation");

void ScaleAnimation::OnEnable()
{
    if (playOnAwake)
        Play();
}

void ScaleAnimation::OnDisable()
{
    // Disabling stops the routines before they can finish; they end with the final value.
    if (m_Playing > 0)
        ApplyFinal();
    // The stopped routines never reach their own decrement, so the count is cleared here.
    m_Playing = 0;
}

void ScaleAnimation::Play()
{
    if (!gameObject()->activeInHierarchy() || !IsActiveAndEnabled())
        return;
    StartRoutine(Animate());
}

void ScaleAnimation::ApplyFinal()
{
    if (!curve.keys.empty())
        transform()->SetLocalScale(Vector3(curve.Evaluate(curve.keys.back().time)));
}

Routine ScaleAnimation::Animate()
{
    ++m_Playing;
    // 1.
    const Vector3 start = transform()->localScale();
    if (duration <= 0.0f && !curve.keys.empty())
        duration = curve.keys.back().time;
    // Avoids dividing by zero when duration is 0 and the curve has no keys to take a time from.
    const float divisor = duration > 0.0f ? duration : 1.0f;
    float t = 0.0f;
    for (;;)
    {
        // 2.
        if (t > duration || !IsEnabled())
        {
            ApplyFinal();
            --m_Playing;
            co_return;
        }
        // 3.
        const float v = curve.Evaluate(t / divisor);
        // Ignored axes keep the scale this routine found at its start.
        transform()->SetLocalScale(Vector3(ignoreX ? start.x : v, ignoreY ? start.y : v, ignoreZ ? start.z : v));
        co_await NextFrame();
        // 4. A looping animation never ends by itself.
        t += ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
        // Wrapping before the test at the top keeps a loop out of the ending branch: with duration
        // 1, t 1.02 becomes 0 and the extra 0.02 is dropped.
        if (loop && t > duration)
            t = 0.0f;
    }
}
