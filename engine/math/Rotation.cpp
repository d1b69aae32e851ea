#include "engine/math/Rotation.h"

#include <cmath>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine
{
namespace
{
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

float Wrap360(float degrees)
{
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f)
        r += 360.0f;
    // fmod can round a tiny negative up to exactly 360
    return r >= 360.0f ? 0.0f : r;
}
} // namespace

Quaternion Euler(float x, float y, float z)
{
    Quaternion qx = glm::angleAxis(x * kDegToRad, Vector3(1, 0, 0));
    Quaternion qy = glm::angleAxis(y * kDegToRad, Vector3(0, 1, 0));
    Quaternion qz = glm::angleAxis(z * kDegToRad, Vector3(0, 0, 1));
    return qy * qx * qz;
}

Vector3 ToEulerAngles(const Quaternion& q)
{
    // M = Ry * Rx * Rz, so M[1][2] = -sin x, M[1][0] / M[1][1] give z and M[0][2] / M[2][2] give y
    // (row, column). glm matrices are indexed [column][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float m12 = m[2][1];
    float sx = glm::clamp(-m12, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f)
    {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    else
    {
        // Gimbal lock: only y + z (or y - z) is defined; put it all in y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * kRadToDeg), Wrap360(y * kRadToDeg), Wrap360(z * kRadToDeg)};
}

Quaternion AngleAxis(float degrees, const Vector3& axis)
{
    float len = glm::length(axis);
    if (len < 1e-12f)
        return QuaternionIdentity;
    return glm::angleAxis(degrees * kDegToRad, axis / len);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up)
{
    float len = glm::length(forward);
    if (len < 1e-12f)
        return QuaternionIdentity;
    Vector3 z = forward / len;
    Vector3 x = glm::cross(up, z);
    if (glm::dot(x, x) < 1e-12f)
    {
        // forward parallel to up: any perpendicular will do, pick one from the world axes
        x = glm::cross(std::fabs(z.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0), z);
    }
    x = glm::normalize(x);
    Vector3 y = glm::cross(z, x);
    glm::mat3 m(x, y, z);
    return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to)
{
    float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-12f || lt < 1e-12f)
        return QuaternionIdentity;
    return glm::rotation(from / lf, to / lt);
}

float Angle(const Quaternion& a, const Quaternion& b)
{
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return d >= 1.0f ? 0.0f : 2.0f * std::acos(d) * kRadToDeg;
}
} // namespace engine
