// A walled round arena under pressure: every unit driven straight outward, at speeds up to 60 m/s,
// with discrete and continuous detection. No unit may end a step inside or beyond the walls.
#include "PhysicsTestScene.h"

#include "engine/math/Rotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

using namespace physics_test;

namespace
{
constexpr float kRadius = 0.4f;
constexpr float kPi = 3.14159265358979f;

struct PressureCase
{
    float speed;
    int n;
    bool continuous;
};

std::string CaseName(const testing::TestParamInfo<PressureCase>& info)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "v%d_n%d_%s", static_cast<int>(info.param.speed), info.param.n,
                  info.param.continuous ? "continuous" : "discrete");
    return buf;
}

class Pressure : public testing::TestWithParam<PressureCase>
{
};

// 64 boxes 1 m thick whose inner faces stand on a circle of radius R; units packed inside.
TEST_P(Pressure, NoUnitLeavesTheArena)
{
    const PressureCase pc = GetParam();
    PhysicsScene s;
    const float R = 25.0f * std::sqrt(static_cast<float>(pc.n) / 1000.0f);
    for (int i = 0; i < 64; ++i)
    {
        const float a = 2.0f * kPi * static_cast<float>(i) / 64.0f;
        const float halfTangent = (R + 1.0f) * kPi / 64.0f * 1.1f;
        s.Box("wall", {(R + 0.5f) * std::cos(a), 0.0f, (R + 0.5f) * std::sin(a)}, {2.0f * halfTangent, 2.0f, 1.0f},
              LookRotation({std::cos(a), 0.0f, std::sin(a)}));
    }
    std::vector<Rigidbody*> units;
    uint32_t state = 12345u;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
    };
    for (int i = 0; i < pc.n; ++i)
    {
        const float a = next() * 2.0f * kPi, d = (R - 1.0f) * std::sqrt(next());
        Rigidbody* rb = s.Ball("u", {d * std::cos(a), 0.0f, d * std::sin(a)}, kRadius);
        rb->SetConstraints(kFreezePositionY);
        if (pc.continuous)
            rb->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
        units.push_back(rb);
    }
    auto* driver = s.scene.CreateGameObject("driver")->AddComponent<FixedDriver>();
    driver->onFixed = [&] {
        for (Rigidbody* rb : units)
        {
            const Vector3 p = Pos(rb);
            const float l = std::sqrt(p.x * p.x + p.z * p.z);
            if (l > 1e-6f)
                rb->SetVelocity({p.x / l * pc.speed, 0.0f, p.z / l * pc.speed});
        }
    };
    // The inner faces form a 64-gon; its inscribed circle is R (the faces' midpoints), so a
    // centre is clear of every wall while within R - r of the middle, give or take a flat face.
    int escaped = 0;
    float worstWall = 0.0f;
    for (int step = 0; step < 150; ++step)
    {
        s.Steps(1);
        for (Rigidbody* rb : units)
        {
            const Vector3 p = Pos(rb);
            const float l = std::sqrt(p.x * p.x + p.z * p.z);
            if (l > R + 0.5f)
                ++escaped;
            // Overlap with the nearest face: the largest reach along the faces' normals.
            const float face = std::round(std::atan2(p.z, p.x) * 64.0f / (2.0f * kPi));
            const float a = face * 2.0f * kPi / 64.0f;
            worstWall = std::max(worstWall, p.x * std::cos(a) + p.z * std::sin(a) - (R - kRadius));
        }
    }
    EXPECT_EQ(escaped, 0);
    // How far a centre ever came into the walls' reach: a bounded overlap, never a centre inside.
    EXPECT_LT(worstWall, 0.5f * kRadius) << "worst overlap with a wall";
}

TEST(Pressure, OneTouchingPairIsOneContactPair)
{
    PhysicsScene s;
    s.Ball("a", {0, 0, 0}, kRadius)->SetConstraints(kFreezePositionY);
    s.Ball("b", {0.7f, 0, 0}, kRadius)->SetConstraints(kFreezePositionY);
    s.world->SetGravity({0, 0, 0});
    s.Steps(1);
    EXPECT_EQ(s.world->ContactPairCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Arena, Pressure,
                         testing::Values(PressureCase{6, 300, false}, PressureCase{15, 300, false},
                                         PressureCase{30, 300, false}, PressureCase{60, 300, false},
                                         PressureCase{6, 300, true}, PressureCase{15, 300, true},
                                         PressureCase{30, 300, true}, PressureCase{60, 300, true},
                                         PressureCase{15, 1500, false}, PressureCase{30, 1500, false},
                                         PressureCase{60, 1500, false}, PressureCase{15, 1500, true},
                                         PressureCase{30, 1500, true}, PressureCase{60, 1500, true}),
                         CaseName);
} // namespace
