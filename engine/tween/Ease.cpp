/*
 * Maps linear progress to eased progress with one closed formula per curve, keeping no state
 * between calls. Input is clamped first, so the formulas see only 0..1. The In-Out forms run a
 * squeezed copy of each half and join at 0.5, and the bounce family is derived from a single
 * helper by mirroring and scaling.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine
{
namespace
{
constexpr float kPi = 3.14159265358979323846f;
// The overshoot of the Back eases: about 10% past the end.
constexpr float kBack = 1.70158f;
// InOutBack halves its output, which would halve the overshoot too; the larger constant brings it
// back to about 10%.
constexpr float kBackInOut = kBack * 1.525f;

float OutBounce(float t)
{
    // Four parabolic hops of falling height: 1/2.75, 2/2.75, 2.5/2.75 and the rest.
    constexpr float n = 7.5625f;
    // n is d squared, so each hop reaches exactly 1 at its edges: at t = 2/d the second is 0.5
    // from its centre in units of 1/d, giving 0.25 + 0.75.
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d)
    {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d)
    {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
} // namespace

float EvaluateEase(Ease ease, float t)
{
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    switch (ease)
    {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
    {
        const float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    case Ease::InOutCubic:
    {
        if (t < 0.5f)
            return 4.0f * t * t * t;
        const float u = 1.0f - t;
        return 1.0f - 4.0f * u * u * u;
    }
    case Ease::InSine:
        return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine:
        return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine:
        return 0.5f * (1.0f - std::cos(kPi * t));
    case Ease::InBack:
        // Negative until t passes kBack / (kBack + 1), about 0.63: this is the pull back before
        // the start.
        return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutBack:
    {
        const float u = t - 1.0f;
        return 1.0f + u * u * ((kBack + 1.0f) * u + kBack);
    }
    case Ease::InOutBack:
    {
        if (t < 0.5f)
        {
            const float u = 2.0f * t;
            return 0.5f * u * u * ((kBackInOut + 1.0f) * u - kBackInOut);
        }
        const float u = 2.0f * t - 2.0f;
        return 0.5f * (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f);
    }
    case Ease::InElastic:
    {
        // The formula misses 0 slightly at the start, by about 0.0005, so the ends are returned
        // exactly.
        if (t <= 0.0f || t >= 1.0f)
            return t;
        // A sine of period 0.3 under an exponential envelope growing towards the end.
        return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * (2.0f * kPi / 3.0f));
    }
    case Ease::OutElastic:
    {
        if (t <= 0.0f || t >= 1.0f)
            return t;
        return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
    }
    case Ease::InOutElastic:
    {
        if (t <= 0.0f || t >= 1.0f)
            return t;
        // Both halves share this sine, which is -1 at t = 0.5, so each gives 0.5 there.
        const float s = std::sin((20.0f * t - 11.125f) * (2.0f * kPi / 4.5f));
        if (t < 0.5f)
            return -0.5f * std::pow(2.0f, 20.0f * t - 10.0f) * s;
        return 0.5f * std::pow(2.0f, -20.0f * t + 10.0f) * s + 1.0f;
    }
    case Ease::InBounce:
        // OutBounce turned about the centre: at t = 0.5 it is 1 - 0.765625 = 0.234375.
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
    }
    // Reached only by a value outside the listed eases, which then acts as Linear.
    return t;
}
} // namespace engine
