#include "engine/render/CapsuleImpostor.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
float Length(const Vector3& v)
{
    return std::sqrt(glm::dot(v, v));
}

// Any unit vector perpendicular to unit `v`.
Vector3 Perpendicular(const Vector3& v)
{
    const Vector3 other = std::fabs(v.x) < 0.9f ? Vector3(1.0f, 0.0f, 0.0f) : Vector3(0.0f, 0.0f, 1.0f);
    return glm::normalize(glm::cross(v, other));
}
} // namespace

void CapsuleImpostor::WriteTriangle(const Matrix4x4& model, const Vector3& cameraPosition, ImpostorVertex* corners)
{
    const Vector3 centre(model[3]);
    const Vector3 axisScaled(model[1]);
    const float axisLength = Length(axisScaled);
    const Vector3 axis = axisLength > 1e-8f ? axisScaled / axisLength : Vector3(0.0f, 1.0f, 0.0f);
    // The capsule: a straight body from -0.5 to 0.5 along Y with round ends of radius 0.5.
    const float halfBody = 0.5f * axisLength;
    const float radius = 0.5f * std::max(Length(Vector3(model[0])), Length(Vector3(model[2])));

    const Vector3 toCamera = cameraPosition - centre;
    const float distance = Length(toCamera);
    const Vector3 view = distance > 1e-8f ? -toCamera / distance : Vector3(0.0f, 0.0f, 1.0f); // camera to centre
    // Across: perpendicular to the axis and to the line of sight (any perpendicular when the
    // camera looks straight along the axis).
    Vector3 right = glm::cross(axis, toCamera);
    const float rightLength = Length(right);
    right = rightLength > 1e-6f * std::max(distance, 1e-8f) ? right / rightLength : Perpendicular(axis);
    // Along: the axis as the camera sees it, in the plane across the line of sight.
    const Vector3 along = axis - glm::dot(axis, view) * view;
    const float alongLength = Length(along);
    const Vector3 alongUnit = alongLength > 1e-6f ? along / alongLength : glm::normalize(glm::cross(view, right));
    const float projectedHalfBody = halfBody * alongLength;
    const float k = radius > 0.0f ? projectedHalfBody / radius : 0.0f;

    // In radii, from the foot of the outline: the round top end is a unit circle centred at
    // c = 2k + 1. A side from (b, 0) to the apex (0, h) touches it when b = h / sqrt((h - c)^2 - 1);
    // the area b h is least where u = h - c solves u^2 - c u - 2 = 0.
    const float a = k + 1.0f;
    const float c = 2.0f * k + 1.0f;
    const float u = 0.5f * (c + std::sqrt(c * c + 8.0f));
    const float h = c + u;
    const float b = h / std::sqrt(u * u - 1.0f);
    const float across[3] = {-b, b, 0.0f};
    const float lengthwise[3] = {-a, -a, h - a};
    for (int i = 0; i < 3; ++i)
    {
        ImpostorVertex& v = corners[i];
        v.position = centre + right * (across[i] * radius) + alongUnit * (lengthwise[i] * radius);
        v.quad = Vector3(across[i], lengthwise[i], k);
        v.right = right;
        v.axis = axis;
    }
}
} // namespace engine
