// Eases: endpoints, the shape in between, and a curve as an ease.
#include "engine/math/AnimationCurve.h"
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace
{
// Kept by hand: an ease added to the enum gets its endpoints checked once it is listed here too.
constexpr Ease kAll[] = {Ease::Linear,    Ease::InQuad,      Ease::OutQuad,     Ease::InOutQuad,  Ease::InCubic,
                         Ease::OutCubic,  Ease::InOutCubic,  Ease::InSine,      Ease::OutSine,    Ease::InOutSine,
                         Ease::InBack,    Ease::OutBack,     Ease::InOutBack,   Ease::InElastic,  Ease::OutElastic,
                         Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,   Ease::InOutBounce};
}

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne)
{
    for (Ease e : kAll)
    {
        // Failures name the ease by its enum number, as the loop would otherwise hide which one
        // broke.
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_NEAR(EvaluateEase(e, 0.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(EvaluateEase(e, 1.0f), 1.0f, 1e-5f);
        // Outside 0..1 the progress is clamped.
        EXPECT_NEAR(EvaluateEase(e, -3.0f), 0.0f, 1e-5f);
        EXPECT_NEAR(EvaluateEase(e, 7.0f), 1.0f, 1e-5f);
    }
}

TEST(EaseTest, InOutEasesPassHalfwayAtHalfTime)
{
    // These eases mirror their first half in the second, so the halves must meet at 0.5; a
    // mismatch would show as a jump mid-way.
    for (Ease e : {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutSine, Ease::InOutBack, Ease::InOutElastic,
                   Ease::InOutBounce, Ease::Linear})
    {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_NEAR(EvaluateEase(e, 0.5f), 0.5f, 1e-4f);
    }
}

// One sample of a curve: the eased value expected at progress t.
struct Shape
{
    Ease ease;
    float t;
    float expected;
};

TEST(EaseTest, ShapesInBetween)
{
    // Worked from the formulas: 0.5 squared is 0.25 and cubed is 0.125, and each Out form is one
    // minus its In form at 1 - t, giving 0.75 and 0.875. The sine pair uses 45 degrees, about
    // 0.293 and 0.707.
    const Shape cases[] = {
        {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)}, {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f}, // the first hop lands on the end
    };
    for (const Shape& c : cases)
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-4f) << static_cast<int>(c.ease);
    // Back dips below the start before going, and overshoots the end before settling.
    EXPECT_LT(EvaluateEase(Ease::InBack, 0.2f), 0.0f);
    // Overshoot is intended, so callers cannot assume that an eased value stays within 0..1.
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.8f), 1.0f);
    EXPECT_GT(EvaluateEase(Ease::OutElastic, 0.1f), 1.0f);
    // Bounce never leaves 0..1.
    for (int i = 0; i <= 100; ++i)
    {
        const float v = EvaluateEase(Ease::OutBounce, i / 100.0f);
        EXPECT_GE(v, 0.0f);
        // The slack at the top allows for rounding where a hop touches the end.
        EXPECT_LE(v, 1.0f + 1e-5f);
    }
}
