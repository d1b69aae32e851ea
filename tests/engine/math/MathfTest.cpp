/*
 * Checks the scalar math helpers: wrapping, angle arithmetic, interpolation, rounding, approximate
 * equality and smoothed movement. The wrapping and angle tests loop over tables of inputs and
 * print the failing call, while the others mostly state single calls. SmoothDamp carries its
 * velocity from call to call through a reference argument, so each simulated run keeps one
 * velocity variable alive. The last test resets the shared Time state before relying on the
 * default delta.
 */
#include "engine/loop/Time.h"
#include "engine/math/Math.h"

#include <gtest/gtest.h>

using namespace engine;

namespace
{
// Two arguments and the result expected from a two-argument helper; failure messages rebuild the
// call from a and b.
struct Case3
{
    float a, b, expected;
};
} // namespace

TEST(Mathf, RepeatWrapsIntoZeroToLength)
{
    // Negative input wraps upwards: -4.5 with length 3 is two lengths below 1.5. The -1e-9 row
    // matters because 360 - 1e-9 rounds to 360 in float, which would break the rule that the
    // result stays below the length. A zero length must give 0, not NaN.
    const Case3 cases[] = {
        {0.0f, 3.0f, 0.0f},     {1.0f, 3.0f, 1.0f},  {3.0f, 3.0f, 0.0f},  {4.5f, 3.0f, 1.5f},
        {-1.0f, 3.0f, 2.0f},    {-3.0f, 3.0f, 0.0f}, {-4.5f, 3.0f, 1.5f}, {720.0f, 360.0f, 0.0f},
        {-1e-9f, 360.0f, 0.0f}, {5.0f, 0.0f, 0.0f},
    };
    for (const Case3& c : cases)
    {
        float r = Mathf::Repeat(c.a, c.b);
        EXPECT_NEAR(r, c.expected, 1e-5f) << "Repeat(" << c.a << ", " << c.b << ")";
        // The half-open range can only hold for a positive length; with length 0 no result is both
        // at least 0 and below 0.
        if (c.b > 0.0f)
        {
            EXPECT_GE(r, 0.0f);
            EXPECT_LT(r, c.b);
        }
    }
}

TEST(Mathf, PingPongBouncesBetweenZeroAndLength)
{
    // The pattern repeats every two lengths. With length 2, 5.5 is 1.5 into the second period and
    // still rising, while 3 is on the way down and gives 4 - 3 = 1. Negative input mirrors, so -1
    // gives 1.
    const Case3 cases[] = {{0.0f, 2.0f, 0.0f}, {1.0f, 2.0f, 1.0f}, {2.0f, 2.0f, 2.0f}, {3.0f, 2.0f, 1.0f},
                           {4.0f, 2.0f, 0.0f}, {5.5f, 2.0f, 1.5f}, {-1.0f, 2.0f, 1.0f}};
    for (const Case3& c : cases)
        EXPECT_NEAR(Mathf::PingPong(c.a, c.b), c.expected, 1e-5f) << "PingPong(" << c.a << ", " << c.b << ")";
}

TEST(Mathf, DeltaAngleTakesTheShortestWayRound)
{
    // The raw difference is brought into one turn: 350 to 10 is -340, plus 360 gives 20. Whole
    // extra turns vanish, as in -720 to 45.
    const Case3 cases[] = {
        {0.0f, 90.0f, 90.0f},      {90.0f, 0.0f, -90.0f},  {350.0f, 10.0f, 20.0f},  {10.0f, 350.0f, -20.0f},
        {0.0f, 180.0f, 180.0f},    {180.0f, 0.0f, 180.0f}, {0.0f, 181.0f, -179.0f}, {-720.0f, 45.0f, 45.0f},
        {1080.0f, -30.0f, -30.0f}, {0.0f, 360.0f, 0.0f},
    };
    for (const Case3& c : cases)
    {
        float d = Mathf::DeltaAngle(c.a, c.b);
        EXPECT_NEAR(d, c.expected, 1e-4f) << "DeltaAngle(" << c.a << ", " << c.b << ")";
        // The lower bound is strict because a half turn is reported as +180 in both directions,
        // never as -180.
        EXPECT_GT(d, -180.0f);
        EXPECT_LE(d, 180.0f);
    }
}

TEST(Mathf, LerpAngleInterpolatesAcrossTheWrap)
{
    struct Case
    {
        float a, b, t, expected;
    };
    // The result is the start plus a share of the shortest difference and is not wrapped again:
    // 350 + 20 * 0.5 stays 360. From -170 to 170 the way is -20, so a quarter of it ends at -175.
    // Factors outside 0 to 1 are clamped.
    const Case cases[] = {
        {350.0f, 10.0f, 0.5f, 360.0f}, {10.0f, 350.0f, 0.5f, 0.0f}, {0.0f, 270.0f, 0.5f, -45.0f},
        {0.0f, 90.0f, 2.0f, 90.0f},    {0.0f, 90.0f, -1.0f, 0.0f},  {-170.0f, 170.0f, 0.25f, -175.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Mathf::LerpAngle(c.a, c.b, c.t), c.expected, 1e-4f)
            << "LerpAngle(" << c.a << ", " << c.b << ", " << c.t << ")";
}

TEST(Mathf, MoveTowardsStopsOnTheTarget)
{
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(5.0f, 10.0f, -1.0f), 4.0f); // negative delta moves away
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // Only 20 degrees remain, less than the step of 30, so the target comes back as it was given:
    // 10, not the equivalent 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(10.0f, 350.0f, 5.0f), 5.0f);
}

TEST(Mathf, InterpolationClampsItsFactor)
{
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, -0.5f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    // A reversed range works too: (3.5 - 4) / (2 - 4) = 0.25.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(4.0f, 2.0f, 3.5f), 0.25f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f); // no division by zero
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    // The eased factor is t * t * (3 - 2t): 0.0625 * 2.5 = 0.15625, times the range of 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 3.0f), 10.0f);
}

TEST(Mathf, RoundingAndSign)
{
    // Ties go to the even neighbour, so 2.5 goes down to 2 while 3.5 goes up to 4.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(0.1f), 1);
    // Converting a float outside the int range is undefined in C++, so the helpers must saturate
    // before the cast; NaN has no nearest integer and becomes 0.
    EXPECT_EQ(Mathf::FloorToInt(1e20f), 2147483647);
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), -2147483647 - 1);
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
}

TEST(Mathf, ApproximatelyScalesWithMagnitude)
{
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    // A difference of 0.5 passes here because it is only 5e-7 of the value, while 1e-4 at
    // magnitude 1 is too much.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, -0.0f));
}

// A spring driven for many small frames must arrive and never pass the target.
TEST(Mathf, SmoothDampConvergesWithoutOvershoot)
{
    const float frameTimes[] = {1.0f / 120.0f, 1.0f / 30.0f, 0.1f, 0.5f};
    const float smoothTimes[] = {0.05f, 0.3f, 1.0f};
    for (float dt : frameTimes)
    {
        for (float smoothTime : smoothTimes)
        {
            for (float target : {10.0f, -10.0f})
            {
                float x = 0.0f;
                float velocity = 0.0f;
                float previousDistance = std::fabs(target);
                // Each run covers about 20 simulated seconds whatever the frame time, for example
                // 40 steps at 0.5, so even the slowest smoothing time of 1 has settled.
                for (int i = 0; i < static_cast<int>(20.0f / dt); ++i)
                {
                    x = Mathf::SmoothDamp(x, target, velocity, smoothTime, Mathf::Infinity, dt);
                    // Flipping the sign for a negative target lets one comparison catch overshoot
                    // in both directions. It allows no tolerance.
                    ASSERT_LE(target > 0 ? x : -x, std::fabs(target))
                        << "overshoot dt=" << dt << " st=" << smoothTime;
                    float distance = std::fabs(target - x);
                    ASSERT_LE(distance, previousDistance + 1e-6f)
                        << "moved away dt=" << dt << " st=" << smoothTime;
                    previousDistance = distance;
                }
                EXPECT_NEAR(x, target, 1e-3f) << "dt=" << dt << " smoothTime=" << smoothTime;
            }
        }
    }
}

TEST(Mathf, SmoothDampHonoursMaxSpeedAndZeroFrames)
{
    float x = 0.0f;
    float velocity = 0.0f;
    // maxSpeed 2 with smoothTime 0.5 lets the spring see at most 1 unit of the distance.
    for (int i = 0; i < 10; ++i)
    {
        float before = x;
        x = Mathf::SmoothDamp(x, 100.0f, velocity, 0.5f, 2.0f, 0.1f);
        EXPECT_LE(x - before, 2.0f * 0.1f + 1e-5f);
    }
    // A zero delta must leave the position untouched and the velocity a number; dividing a
    // displacement of 0 by that delta would yield NaN and spoil every later step.
    float still = Mathf::SmoothDamp(x, 100.0f, velocity, 0.5f, 2.0f, 0.0f);
    EXPECT_EQ(still, x);
    EXPECT_FALSE(std::isnan(velocity));

    // Starting on the target stays there with no velocity.
    float v2 = 0.0f;
    EXPECT_EQ(Mathf::SmoothDamp(5.0f, 5.0f, v2, 0.3f, Mathf::Infinity, 0.02f), 5.0f);
    EXPECT_EQ(v2, 0.0f);
}

TEST(Mathf, SmoothDampUsesTheFrameDeltaByDefault)
{
    Time::Reset(); // delta 0 before the first frame: nothing moves
    float velocity = 0.0f;
    EXPECT_EQ(Mathf::SmoothDamp(0.0f, 1.0f, velocity, 0.1f), 0.0f);
}
