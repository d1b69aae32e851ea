// Capsule impostors: the quad that stands for a far capsule lies across the line of sight, covers
// the capsule's outline exactly, keeps an upright unit upright and stays finite when the camera
// looks straight along the axis.
#include "engine/math/Rotation.h"
#include "engine/render/CapsuleImpostor.h"

#include <gtest/gtest.h>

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

TEST(CapsuleImpostorTest, TheQuadFacesTheCameraAndCoversTheCapsulesOutline)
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
        ImpostorVertex q[4];
        CapsuleImpostor::WriteQuad(model, c.camera, q);
        const Vector3 axis = glm::normalize(Vector3(model[1]));
        const Vector3 view = glm::normalize(centre - c.camera);

        // Across the line of sight through the centre, its front towards the camera.
        for (const ImpostorVertex& v : q)
        {
            ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.position.z));
            EXPECT_NEAR(glm::dot(v.position - centre, view), 0.0f, 1e-4f);
            EXPECT_GT(glm::dot(glm::cross(v.right, v.axis), c.camera - centre), -1e-4f);
        }
        // 2 radii wide; long enough for both round ends seen from here, and no longer.
        const Vector3 across = q[1].position - q[0].position, lengthwise = q[3].position - q[0].position;
        EXPECT_NEAR(glm::length(across), 2.0f * radius, 1e-4f);
        EXPECT_NEAR(glm::dot(across, lengthwise), 0.0f, 1e-4f);
        const Vector3 body = axis * halfBody; // from the centre to a round end's centre
        const float seenBody = glm::length(body - glm::dot(body, view) * view);
        EXPECT_NEAR(glm::length(lengthwise), 2.0f * (seenBody + radius), 1e-4f);
        // The corners' coordinates say the same, in radii.
        EXPECT_NEAR(q[2].quad.y, seenBody / radius + 1.0f, 1e-4f);
        EXPECT_NEAR(q[2].quad.z, seenBody / radius, 1e-4f);
        if (c.upright)
        {
            EXPECT_GT(q[2].position.y, q[1].position.y);
            EXPECT_GT(q[3].position.y, q[0].position.y);
            // Nothing of the quad sinks below the capsule's lowest point (into the ground it stands on).
            for (const ImpostorVertex& v : q)
                EXPECT_GE(v.position.y, centre.y - std::fabs(axis.y) * halfBody - radius - 1e-4f);
        }
    }
}
} // namespace
} // namespace rendertest
