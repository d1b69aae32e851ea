#pragma once
// Rotations in the engine's convention (left-handed, Y up, Z forward, degrees).
//
// Euler angles apply Z, then X, then Y, about the fixed axes: q = Y * X * Z. Read back, angles come
// in [0, 360).

#include "engine/math/Types.h"

namespace engine
{
Quaternion Euler(float x, float y, float z);
inline Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
Vector3 ToEulerAngles(const Quaternion& q);

Quaternion AngleAxis(float degrees, const Vector3& axis);
// The rotation that turns +Z to `forward` with +Y as close to `up` as possible. A zero forward
// gives the identity; a forward parallel to up picks a stable perpendicular.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vectors::up);
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
// Angle in degrees between two rotations.
float Angle(const Quaternion& a, const Quaternion& b);
} // namespace engine
