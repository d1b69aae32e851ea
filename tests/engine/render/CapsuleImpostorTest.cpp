// Capsule impostors: the triangle that stands for a far capsule lies across the line of sight,
// covers the capsule's whole outline, keeps an upright unit upright, reaches nowhere below the
// capsule and stays finite when the camera looks straight along the axis.
#include "engine/math/Rotation.h"
#include "engine/render/CapsuleImpostor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace rendertest
{
namespace
{
using namespace engine;

Matrix4x4 Placed(const Vector3& position, const Quaternion& rotation, float scale)
{
    return glm::translate(Matrix4x4(1.0f), position) * glm::mat4_cast(rotation) *
           glm::scale(Matrix4x4(1.0f), Vector3(scale));
}

// How far inside the triangle `p` (in its plane) lies: its distance to the nearest edge, negative
// outside.
float Margin(const Vector3& p, const ImpostorVertex* t)
{
    const Vector3 normal = glm::normalize(glm::cross(t[1].position - t[0].position, t[2].position - t[0].position));
    float margin = 1e30f;
    for (int i = 0; i < 3; ++i)
    {
        const Vector3& a = t[i].position;
        const Vector3& b = t[(i + 1) % 3].position;
        margin = std::min(margin, glm::dot(glm::cross(b - a, p - a), normal) / glm::length(b - a));
    }
    return margin;
}

TEST(CapsuleImpostorTest, TheTriangleFacesTheCameraAndCoversTheCapsulesOutline)
{
    struct Case
    {
        const char* name;
        Vector3 camera;
        Quaternion rotation;
        bool upright; // the capsule's top is up on screen
    };
    const Vector3 centre(2.0f, 0.45f, 20.0f);
    const Case cases[] = {
        {"level, in front", {2.0f, 0.45f, 0.0f}, Euler(0, 0, 0), true},
        {"from above at 45 degrees", {0.0f, 15.0f, 5.0f}, Euler(0, 0, 0), true},
        {"from the side, a unit leaning", {-20.0f, 3.0f, 20.0f}, Euler(0, 0, 30), true},
        {"a unit lying down, from above", {2.0f, 12.0f, 18.0f}, Euler(0, 0, 90), false},
        {"straight down the axis", {2.0f, 30.0f, 20.0f}, Euler(0, 0, 0), false},
    };
    const float scale = 0.45f, radius = 0.5f * scale, halfBody = 0.5f * scale;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Matrix4x4 model = Placed(centre, c.rotation, scale);
        ImpostorVertex q[3];
        CapsuleImpostor::WriteTriangle(model, c.camera, q);
        const Vector3 axis = glm::normalize(Vector3(model[1]));
        const Vector3 view = glm::normalize(centre - c.camera);

        // Across the line of sight through the centre, its front towards the camera.
        for (const ImpostorVertex& v : q)
        {
            ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.position.z));
            EXPECT_NEAR(glm::dot(v.position - centre, view), 0.0f, 1e-4f);
            EXPECT_GT(glm::dot(glm::cross(v.right, v.axis), c.camera - centre), -1e-4f);
        }
        // The outline seen from here: 2 radii wide, a straight body as long as the capsule's seen
        // from here, with a round end of one radius at each end. All of it lies inside the
        // triangle, so every pixel of the capsule is drawn.
        const Vector3 right = glm::normalize(q[1].position - q[0].position);
        const Vector3 along = glm::normalize(glm::cross(view, right)) * (glm::dot(glm::cross(view, right), q[2].position - centre) > 0.0f ? 1.0f : -1.0f);
        const Vector3 body = axis * halfBody; // from the centre to a round end's centre
        const float seenBody = glm::length(body - glm::dot(body, view) * view);
        // No larger than it needs to be: its sides touch the round top end.
        float closest = 1e30f;
        for (int i = 0; i < 360; ++i)
        {
            const float angle = 2.0f * 3.14159265f * static_cast<float>(i) / 360.0f;
            const float x = std::cos(angle), y = std::sin(angle) + (std::sin(angle) >= 0.0f ? 1.0f : -1.0f) * seenBody / radius;
            const float margin = Margin(centre + right * (x * radius) + along * (y * radius), q);
            EXPECT_GT(margin, -1e-4f) << "outline point at " << i << " degrees";
            if (i > 0 && i < 180) // the top end
                closest = std::min(closest, margin);
        }
        EXPECT_LT(closest, 0.01f * radius);
        // The corners' coordinates say where they are, in radii, and the straight body's half length.
        for (const ImpostorVertex& v : q)
        {
            EXPECT_NEAR(glm::dot(v.position - centre, right), v.quad.x * radius, 1e-4f);
            EXPECT_NEAR(glm::dot(v.position - centre, along), v.quad.y * radius, 1e-4f);
            EXPECT_NEAR(v.quad.z, seenBody / radius, 1e-4f);
        }
        // The base lies on the outline's foot.
        EXPECT_NEAR(q[0].quad.y, -(seenBody / radius + 1.0f), 1e-4f);
        EXPECT_NEAR(q[1].quad.y, q[0].quad.y, 1e-4f);
        if (c.upright)
        {
            EXPECT_GT(q[2].position.y, q[0].position.y);
            EXPECT_NEAR(q[0].position.y, q[1].position.y, 1e-4f);
            // Nothing of the triangle sinks below the capsule's lowest point (into the ground it stands on).
            for (const ImpostorVertex& v : q)
                EXPECT_GE(v.position.y, centre.y - std::fabs(axis.y) * halfBody - radius - 1e-4f);
        }
    }
}
} // namespace
} // namespace rendertest
