/*
 * Implements the vector and quaternion helpers that are not inline. Vector2 and Vector3 overloads
 * share the templates in the anonymous namespace, so both sizes treat degenerate input alike. The
 * clamped interpolations limit t and hand over to their Unclamped forms, and RotateTowards turns
 * an angle limit into a Slerp fraction. No state is kept between calls: SmoothDamp's velocity
 * belongs to the caller, who passes the same variable again each step.
 */
#include "engine/math/VectorMath.h"

#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"

#include <cmath>

namespace engine
{
namespace
{
constexpr float kNormalizeEpsilon = 1e-5f;

template <class V> V NormalizedImpl(const V& v)
{
    float m = glm::length(v);
    // Written with > so that a NaN length also gives zero.
    return m > kNormalizeEpsilon ? v / m : V(0.0f);
}

template <class V> V ClampMagnitudeImpl(const V& v, float maxLength)
{
    float sq = glm::dot(v, v);
    // Comparing squares spares short vectors the square root. An infinite limit never clamps. (3,
    // 4) with limit 2 has 25 > 4 and becomes (1.2, 1.6).
    if (sq > maxLength * maxLength)
        return v / std::sqrt(sq) * maxLength;
    return v;
}

template <class V> V MoveTowardsImpl(const V& current, const V& target, float maxDistanceDelta)
{
    V toTarget = target - current;
    float sq = glm::dot(toTarget, toTarget);
    // The zero test prevents 0/0 below. A negative delta moves away from the target, so it is kept
    // out of the arrival test, where its square would look like reach.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + toTarget / std::sqrt(sq) * maxDistanceDelta;
}

template <class V> float AngleImpl(const V& from, const V& to)
{
    float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f)
        return 0.0f;
    // Rounding can push the quotient just past 1, where acos gives NaN.
    float cosine = Mathf::Clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}
} // namespace

Vector3 Normalized(const Vector3& v)
{
    return NormalizedImpl(v);
}
Vector2 Normalized(const Vector2& v)
{
    return NormalizedImpl(v);
}
Vector3 ClampMagnitude(const Vector3& v, float maxLength)
{
    return ClampMagnitudeImpl(v, maxLength);
}
Vector2 ClampMagnitude(const Vector2& v, float maxLength)
{
    return ClampMagnitudeImpl(v, maxLength);
}
Vector3 Lerp(const Vector3& a, const Vector3& b, float t)
{
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}
Vector2 Lerp(const Vector2& a, const Vector2& b, float t)
{
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta)
{
    return MoveTowardsImpl(current, target, maxDistanceDelta);
}
Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta)
{
    return MoveTowardsImpl(current, target, maxDistanceDelta);
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                   float maxSpeed, float deltaTime)
{
    // The negated test also catches a NaN deltaTime.
    if (!(deltaTime > 0.0f))
        return current;
    // The same spring as Mathf::SmoothDamp, with the change limited by length, not per axis.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // The polynomial approximates e^x, so decay is close to e^-x: smoothTime 0.5 and deltaTime 0.1
    // give x = 0.4 and decay 0.670.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    // Kept because limitedTarget may lie short of the real target, and the overshoot test needs
    // the real one.
    Vector3 originalTarget = target;
    Vector3 change = ClampMagnitudeImpl(current - target, maxSpeed * smoothTime);
    Vector3 limitedTarget = current - change;

    Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector3 output = limitedTarget + (change + temp) * decay;

    // Never overshoot: stop on the target once the step would carry past it.
    if (glm::dot(originalTarget - current, output - originalTarget) > 0.0f)
    {
        // The dot is positive when output lies beyond the target: in one dimension, current 0,
        // target 10 and output 10.5 give 10 × 0.5 = 5. Clearing the velocity stops the next call
        // from carrying on past it.
        output = originalTarget;
        currentVelocity = Vector3(0.0f);
    }
    return output;
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                   float maxSpeed)
{
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, Time::deltaTime());
}

Vector3 Project(const Vector3& v, const Vector3& onNormal)
{
    float sq = glm::dot(onNormal, onNormal);
    if (sq < std::numeric_limits<float>::epsilon())
        return Vector3(0.0f);
    // Dividing by the squared length lets onNormal have any length: (2, 3, 0) onto (0, 2, 0) gives
    // 6 / 4 × 2 = 3 along Y.
    return onNormal * (glm::dot(v, onNormal) / sq);
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal)
{
    float sq = glm::dot(planeNormal, planeNormal);
    if (sq < std::numeric_limits<float>::epsilon())
        return v;
    return v - planeNormal * (glm::dot(v, planeNormal) / sq);
}

Vector3 Reflect(const Vector3& direction, const Vector3& inNormal)
{
    return direction - 2.0f * glm::dot(inNormal, direction) * inNormal;
}

float Angle(const Vector3& from, const Vector3& to)
{
    return AngleImpl(from, to);
}
float Angle(const Vector2& from, const Vector2& to)
{
    return AngleImpl(from, to);
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis)
{
    float unsignedAngle = AngleImpl(from, to);
    // Only the sign of the dot is used, so axis need not be unit length. Exactly opposite vectors
    // have a zero cross product and give +180.
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -unsignedAngle : unsignedAngle;
}

float SignedAngle(const Vector2& from, const Vector2& to)
{
    float unsignedAngle = AngleImpl(from, to);
    return from.x * to.y - from.y * to.x < 0.0f ? -unsignedAngle : unsignedAngle;
}

Quaternion Inverse(const Quaternion& q)
{
    float sq = glm::dot(q, q);
    if (sq == 0.0f)
        return QuaternionIdentity;
    // The division keeps q times its inverse at identity for non-unit q too.
    return glm::conjugate(q) / sq;
}

Quaternion Normalize(const Quaternion& q)
{
    float len = std::sqrt(glm::dot(q, q));
    if (len < 1e-12f)
        return QuaternionIdentity;
    return q / len;
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t)
{
    Quaternion from = Normalize(a);
    Quaternion to = Normalize(b);
    // This is the cosine of half the turn between the rotations: 90 degrees apart gives about
    // 0.707.
    float cosine = glm::dot(from, to);
    // q and -q are the same rotation: go the shorter way round.
    if (cosine < 0.0f)
    {
        to = -to;
        cosine = -cosine;
    }
    if (cosine > 0.9995f)
        return Normalize(from + (to - from) * t); // nearly parallel: lerp is exact enough, no 0/0
    float angle = std::acos(Mathf::Min(cosine, 1.0f));
    float sine = std::sin(angle);
    // The weights are 1 and 0 at t = 0, and 0 and 1 at t = 1. A t outside that range continues
    // along the same arc.
    float wa = std::sin((1.0f - t) * angle) / sine;
    float wb = std::sin(t * angle) / sine;
    return Normalize(from * wa + to * wb);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t)
{
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t)
{
    Quaternion to = glm::dot(a, b) < 0.0f ? -b : b;
    // Inputs are blended at their given lengths, so a longer quaternion weighs more; only the
    // result is normalised.
    return Normalize(a + (to - a) * t);
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t)
{
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta)
{
    float angle = Angle(from, to);
    // Returning here avoids dividing by a zero angle below.
    if (angle == 0.0f)
        return Normalize(to);
    // 30 of 90 degrees gives t = 1/3; a delta of -30 gives -1/3, which extrapolates away from the
    // target.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}
} // namespace engine
