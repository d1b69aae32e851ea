/*
 * Checks curve evaluation against values worked out by hand, then key insertion and sorting.
 * Between two keys the curve is a cubic Hermite segment, with the tangents multiplied by the
 * segment's width. Outside the keys it holds the nearest end value. The second test also evaluates
 * keys that are out of time order and requires a result that is not NaN.
 */
#include "engine/math/Math.h"

#include <gtest/gtest.h>
#include <limits>

using namespace engine;

namespace
{
struct CurveCase
{
    const char* name;
    AnimationCurve curve;
    float t;
    float expected;
};
} // namespace

TEST(AnimationCurve, EvaluatesAtBetweenAndOutsideKeys)
{
    const float inf = std::numeric_limits<float>::infinity();
    // Tangent 0 at both ends of a 0→1 segment is the smoothstep polynomial 3s² − 2s³.
    AnimationCurve hermite({Keyframe{0, 0, 0, 0}, Keyframe{2, 1, 0, 0}});
    // One key with slope 1 out of (0, 0), into (1, 0) with slope -1: a bump h10 − h11 = s − s².
    AnimationCurve bump({Keyframe{0, 0, 0, 1}, Keyframe{1, 0, -1, 0}});
    // An infinite outgoing tangent turns interpolation off: the value stays 1 right up to the next
    // key and is 5 exactly on it.
    AnimationCurve stepped({Keyframe{0, 1, 0, inf}, Keyframe{1, 5, 0, 0}});
    // Two keys share time 1. Just before it the curve heads for the first one's value, 1, and on
    // it the later key wins with 3.
    AnimationCurve jump(
        {Keyframe{0, 0, 1, 1}, Keyframe{1, 1, 1, 1}, Keyframe{1, 3, 0, 0}, Keyframe{2, 3, 0, 0}});
    // The second segment is 2 wide, so its tangents 1 and -1 count as 2 and -2. Halfway, at t=2,
    // that gives 0.5 + 0.25 - 0.5 + 0.25 = 0.5.
    AnimationCurve three({Keyframe{0, 0, 1, 1}, Keyframe{1, 1, 1, 1}, Keyframe{3, -1, -1, -1}});

    // The ease quarter is 10 × (3/16 − 2/64) = 1.5625. "hermite quarter" is asked at t=0.5 because
    // that curve spans 2 seconds. A segment of zero width must not divide by its width, and a NaN
    // time has to give a plain number.
    const CurveCase cases[] = {
        {"default at 0", AnimationCurve(), 0.0f, 0.0f},
        {"default between", AnimationCurve(), 0.3f, 0.3f},
        {"default at 1", AnimationCurve(), 1.0f, 1.0f},
        {"default after", AnimationCurve(), 7.0f, 1.0f},
        {"default before", AnimationCurve(), -3.0f, 0.0f},
        {"linear mid", AnimationCurve::Linear(1, 10, 3, 20), 2.0f, 15.0f},
        {"linear quarter", AnimationCurve::Linear(1, 10, 3, 20), 1.5f, 12.5f},
        {"linear before", AnimationCurve::Linear(1, 10, 3, 20), 0.0f, 10.0f},
        {"linear after", AnimationCurve::Linear(1, 10, 3, 20), 9.0f, 20.0f},
        {"linear zero width", AnimationCurve::Linear(1, 10, 1, 20), 1.0f, 10.0f},
        {"constant", AnimationCurve::Constant(0, 5, 2.5f), 3.0f, 2.5f},
        {"ease mid", AnimationCurve::EaseInOut(0, 0, 1, 10), 0.5f, 5.0f},
        {"ease quarter", AnimationCurve::EaseInOut(0, 0, 1, 10), 0.25f, 1.5625f},
        {"hermite quarter", hermite, 0.5f, 0.15625f},
        {"bump mid", bump, 0.5f, 0.25f},
        {"stepped holds the first value", stepped, 0.99f, 1.0f},
        {"stepped reaches the second key", stepped, 1.0f, 5.0f},
        {"jump before", jump, 0.5f, 0.5f},
        {"jump on the shared time", jump, 1.0f, 3.0f},
        {"three keys, second segment", three, 2.0f, 0.5f},
        {"three keys, on the middle key", three, 1.0f, 1.0f},
        {"one key", AnimationCurve({Keyframe{4, 7, 0, 0}}), -100.0f, 7.0f},
        {"no keys", AnimationCurve(std::vector<Keyframe>{}), 0.5f, 0.0f},
        {"NaN time", AnimationCurve(), std::nanf(""), 0.0f},
    };
    for (const CurveCase& c : cases)
        EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f) << c.name;
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndUnsortedKeysAreSafe)
{
    // Built from an explicit empty list because a default curve already has keys of its own.
    AnimationCurve curve(std::vector<Keyframe>{});
    curve.AddKey(2.0f, 20.0f);
    curve.AddKey(0.0f, 0.0f);
    // Returns the index where the key landed: time 1 goes between 0 and 2.
    EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 1);
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve.keys[0].time, 0.0f);
    EXPECT_EQ(curve.keys[2].time, 2.0f);

    // Keys edited out of order must not read out of bounds; SortKeys restores the curve.
    AnimationCurve messy({Keyframe{1, 1, 0, 0}, Keyframe{0, 0, 0, 0}, Keyframe{2, 2, 0, 0}});
    // Covers times before, on, between and after the keys, to reach each way a lookup can go.
    for (float t : {-1.0f, 0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 3.0f})
        EXPECT_FALSE(std::isnan(messy.Evaluate(t)));
    messy.SortKeys();
    // Sorted, the first segment runs from (0,0) to (1,1) with flat tangents, so its midpoint is
    // 0.5.
    EXPECT_NEAR(messy.Evaluate(0.5f), 0.5f, 1e-5f);
}
