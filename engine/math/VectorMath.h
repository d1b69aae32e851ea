#pragma once
// Vector and quaternion helpers in the engine's convention (Y up, Z forward, X right, left-handed,
// degrees). Free functions in namespace engine; interpolation factors are clamped to [0, 1] unless
// the name says "Unclamped". Nothing here asserts: degenerate input (zero vectors, zero axes) gives
// a documented safe result.

#include "engine/math/Types.h"

#include <limits>

namespace engine
{
// ---- vectors ---------------------------------------------------------------------------------

inline float Dot(const Vector3& a, const Vector3& b)
{
    return glm::dot(a, b);
}
inline float Dot(const Vector2& a, const Vector2& b)
{
    return glm::dot(a, b);
}
// Cross product; in this convention Cross(forward, right) == up.
inline Vector3 Cross(const Vector3& a, const Vector3& b)
{
    return glm::cross(a, b);
}

inline float SqrMagnitude(const Vector3& v)
{
    return glm::dot(v, v);
}
inline float SqrMagnitude(const Vector2& v)
{
    return glm::dot(v, v);
}
inline float Magnitude(const Vector3& v)
{
    return glm::length(v);
}
inline float Magnitude(const Vector2& v)
{
    return glm::length(v);
}
inline float Distance(const Vector3& a, const Vector3& b)
{
    return glm::length(a - b);
}
inline float Distance(const Vector2& a, const Vector2& b)
{
    return glm::length(a - b);
}

// Unit vector in the same direction; vectors shorter than 1e-5 give zero.
Vector3 Normalized(const Vector3& v);
Vector2 Normalized(const Vector2& v);

// `v` shortened to at most `maxLength` (kept as is when shorter).
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
Vector2 ClampMagnitude(const Vector2& v, float maxLength);

Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
inline Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t)
{
    return a + (b - a) * t;
}
inline Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t)
{
    return a + (b - a) * t;
}

// Moves `current` in a straight line towards `target` by at most `maxDistanceDelta`, never past it.
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);

// Critically damped spring towards `target` (see Mathf::SmoothDamp); the change per call is
// limited in length to maxSpeed × smoothTime and the result never passes the target. deltaTime
// of 0 or less returns `current` and leaves the velocity alone.
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                   float maxSpeed, float deltaTime);
// Uses Time::deltaTime().
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                   float maxSpeed = std::numeric_limits<float>::infinity());

// Projection of `v` onto `onNormal` (zero when onNormal is zero).
Vector3 Project(const Vector3& v, const Vector3& onNormal);
// `v` with its component along `planeNormal` removed (v itself when the normal is zero).
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
// `direction` mirrored off the plane with unit normal `inNormal`.
Vector3 Reflect(const Vector3& direction, const Vector3& inNormal);

// Unsigned angle in degrees in [0, 180] between two directions; 0 when either is zero.
float Angle(const Vector3& from, const Vector3& to);
float Angle(const Vector2& from, const Vector2& to);
// Angle in degrees in [-180, 180], positive when turning from `from` to `to` is a positive
// rotation about `axis` (SignedAngle(forward, right, up) == 90).
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
// In the plane: positive counter-clockwise (SignedAngle((1,0), (0,1)) == 90).
float SignedAngle(const Vector2& from, const Vector2& to);

// ---- quaternions -----------------------------------------------------------------------------

inline Vector3 Rotate(const Quaternion& q, const Vector3& v)
{
    return q * v;
}
inline float Dot(const Quaternion& a, const Quaternion& b)
{
    return glm::dot(a, b);
}
// The inverse rotation (the conjugate divided by the squared norm).
Quaternion Inverse(const Quaternion& q);
// Unit quaternion; a zero quaternion gives the identity.
Quaternion Normalize(const Quaternion& q);

// Spherical interpolation along the shorter arc; the result is a unit quaternion.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
// Normalised linear interpolation along the shorter arc: cheaper than Slerp, not constant speed.
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
// Turns `from` towards `to` by at most `maxDegreesDelta`, never past it; a negative delta turns away.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
} // namespace engine
