/*
 * Checks the vector and quaternion helpers: angles and handedness, length operations, smoothed
 * movement, and interpolation or stepping between rotations. Rotations are compared by the angle
 * between them rather than by component, because q and -q are the same rotation. Zero vectors and
 * nearly equal rotations are included as the inputs where normalising could divide by zero.
 */
#include "engine/math/Math.h"

#include <gtest/gtest.h>

using namespace engine;

namespace
{
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}
} // namespace

TEST(VectorMath, AnglesFollowTheLeftHandedConvention)
{
    // Seen about up, turning from forward to right is positive; swapping the two vectors flips the
    // sign.
    EXPECT_NEAR(SignedAngle(Vectors::forward, Vectors::right, Vectors::up), 90.0f, 1e-4f);
    EXPECT_NEAR(SignedAngle(Vectors::right, Vectors::forward, Vectors::up), -90.0f, 1e-4f);
    EXPECT_NEAR(Angle(Vectors::forward, Vectors::back), 180.0f, 1e-4f);
    EXPECT_NEAR(Angle(Vector3(1, 0, 0), Vector3(1, 1, 0)), 45.0f, 1e-4f);
    // A zero vector has no direction, so the angle is defined as 0 instead of NaN.
    EXPECT_EQ(Angle(Vector3(0.0f), Vectors::up), 0.0f);
    EXPECT_NEAR(SignedAngle(Vector2(1, 0), Vector2(0, 1)), 90.0f, 1e-4f);
    // Cross(forward, right) is up, matching a positive rotation about Y turning +Z to +X.
    ExpectNear(Cross(Vectors::forward, Vectors::right), Vectors::up);
    ExpectNear(Euler(0, 90, 0) * Vectors::forward, Vectors::right);
}

TEST(VectorMath, LengthHelpersHandleZeroVectors)
{
    ExpectNear(Normalized(Vector3(0.0f)), Vector3(0.0f));
    ExpectNear(Normalized(Vector3(3, 0, 4)), Vector3(0.6f, 0, 0.8f));
    // The length is 5, so a limit of 2.5 halves each component; a limit above the length changes
    // nothing.
    ExpectNear(ClampMagnitude(Vector3(3, 0, 4), 2.5f), Vector3(1.5f, 0, 2.0f));
    ExpectNear(ClampMagnitude(Vector3(3, 0, 4), 10.0f), Vector3(3, 0, 4));
    // The normal need not have unit length: (0, 2, 0) still removes exactly the y part. A zero
    // normal describes no plane and leaves the vector as it is.
    ExpectNear(ProjectOnPlane(Vector3(1, 2, 3), Vector3(0, 2, 0)), Vector3(1, 0, 3));
    ExpectNear(ProjectOnPlane(Vector3(1, 2, 3), Vector3(0.0f)), Vector3(1, 2, 3));
    ExpectNear(MoveTowards(Vector3(0.0f), Vector3(10, 0, 0), 3.0f), Vector3(3, 0, 0));
    ExpectNear(MoveTowards(Vector3(9, 0, 0), Vector3(10, 0, 0), 3.0f), Vector3(10, 0, 0));
    EXPECT_FLOAT_EQ(Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5.0f);
}

TEST(VectorMath, SmoothDampVectorArrivesWithoutPassing)
{
    Vector3 p(0.0f);
    Vector3 velocity(0.0f);
    Vector3 target(3, -4, 12);
    float previous = Distance(p, target);
    // 600 frames of 1/60 s are 10 seconds, or 25 smoothing times.
    for (int i = 0; i < 600; ++i)
    {
        p = SmoothDamp(p, target, velocity, 0.4f, Mathf::Infinity, 1.0f / 60.0f);
        float d = Distance(p, target);
        ASSERT_LE(d, previous + 1e-5f);
        // The dot product turns negative once p crosses the plane through the target at right
        // angles to the path, which the distance check alone could miss for a small overshoot.
        ASSERT_GE(Dot(target - p, target), -1e-4f); // never beyond the target along the path
        previous = d;
    }
    ExpectNear(p, target, 1e-3f);
}

TEST(VectorMath, SlerpFollowsTheShorterArcAtConstantSpeed)
{
    Quaternion a = QuaternionIdentity;
    Quaternion b = Euler(0, 90, 0);
    EXPECT_NEAR(Angle(Slerp(a, b, 0.5f), Euler(0, 45, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(Angle(Slerp(a, b, 0.25f), Euler(0, 22.5f, 0)), 0.0f, 0.05f);
    // -b is the same rotation; the interpolation must not take the long way round.
    EXPECT_NEAR(Angle(Slerp(a, -b, 0.5f), Euler(0, 45, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(Angle(Lerp(a, -b, 0.5f), Euler(0, 45, 0)), 0.0f, 0.05f);
    EXPECT_NEAR(Angle(Slerp(a, b, 2.0f), b), 0.0f, 0.05f); // clamped
    // Without the clamp a factor of 2 carries on along the same arc, from 90 to 180 degrees.
    EXPECT_NEAR(Angle(SlerpUnclamped(a, b, 2.0f), Euler(0, 180, 0)), 0.0f, 0.05f);
    // Nearly equal rotations do not divide by zero.
    Quaternion c = Euler(0, 0.001f, 0);
    Quaternion mid = Slerp(a, c, 0.5f);
    EXPECT_FALSE(std::isnan(mid.w));
    EXPECT_NEAR(glm::length(mid), 1.0f, 1e-5f);
}

TEST(VectorMath, RotateTowardsStepsAndStops)
{
    Quaternion from = QuaternionIdentity;
    Quaternion to = Euler(0, 90, 0);
    EXPECT_NEAR(Angle(RotateTowards(from, to, 30.0f), Euler(0, 30, 0)), 0.0f, 0.05f);
    // A step larger than the remaining 90 degrees lands on the target instead of passing it.
    EXPECT_NEAR(Angle(RotateTowards(from, to, 500.0f), to), 0.0f, 0.05f);
    EXPECT_NEAR(Angle(RotateTowards(to, to, 5.0f), to), 0.0f, 0.05f);
    Quaternion inv = Inverse(Euler(10, 20, 30));
    EXPECT_NEAR(Angle(inv * Euler(10, 20, 30), QuaternionIdentity), 0.0f, 0.05f);
}
