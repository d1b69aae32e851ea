// Crowds: hundreds of units pressed against one wall, and the same run twice.
#include "PhysicsTestScene.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace physics_test;

namespace
{
constexpr float kRadius = 0.4f;

struct Pile
{
    std::vector<Rigidbody*> units;
};

// `rows` x `columns` units behind a wall at z = 0, all walking into it at `speed`.
Pile MakePile(PhysicsScene& s, int rows, int columns, float speed)
{
    // A pen: the wall at z = 0 and two sides, so the crowd cannot flow around it.
    const float halfWidth = static_cast<float>(columns) * 0.5f * 0.85f + 1.0f;
    s.Box("wall", {0, 0, 0.5f}, {2 * halfWidth + 2, 2, 1});
    s.Box("left", {-halfWidth - 0.5f, 0, -20}, {1, 2, 40});
    s.Box("right", {halfWidth + 0.5f, 0, -20}, {1, 2, 40});
    Pile pile;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            const float jitter = 0.05f * static_cast<float>((r * 7 + c * 13) % 5);
            Rigidbody* rb = s.Ball("u", {(static_cast<float>(c) - columns * 0.5f) * 0.85f + jitter, 0,
                                         -1.0f - static_cast<float>(r) * 0.85f},
                                   kRadius);
            rb->SetConstraints(kFreezePositionY);
            pile.units.push_back(rb);
        }
    auto* driver = s.scene.CreateGameObject("driver")->AddComponent<FixedDriver>();
    driver->onFixed = [units = pile.units, speed] {
        for (Rigidbody* rb : units)
            rb->SetVelocity({0, 0, speed});
    };
    return pile;
}

float MaxOverlap(const Pile& p)
{
    float worst = 0.0f;
    for (std::size_t i = 0; i < p.units.size(); ++i)
        for (std::size_t j = i + 1; j < p.units.size(); ++j)
        {
            const float d = glm::length(Pos(p.units[i]) - Pos(p.units[j]));
            worst = std::max(worst, 2.0f * kRadius - d);
        }
    return worst;
}
} // namespace

TEST(CrowdContacts, HundredsPressedAgainstAWallStayCalm)
{
    PhysicsScene s;
    Pile pile = MakePile(s, 10, 40, 6.0f); // 400 units
    s.Steps(300);
    const float overlapAt300 = MaxOverlap(pile);
    std::vector<Vector3> before;
    for (Rigidbody* rb : pile.units)
        before.push_back(Pos(rb));
    float worstStepMove = 0.0f;
    for (int step = 0; step < 200; ++step)
    {
        std::vector<Vector3> prev;
        for (Rigidbody* rb : pile.units)
            prev.push_back(Pos(rb));
        s.Steps(1);
        for (std::size_t i = 0; i < pile.units.size(); ++i)
            worstStepMove = std::max(worstStepMove, glm::length(Pos(pile.units[i]) - prev[i]));
    }
    const float overlapAt500 = MaxOverlap(pile);
    for (Rigidbody* rb : pile.units)
    {
        const Vector3 p = Pos(rb);
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
        EXPECT_LE(p.z, -kRadius + 1e-3f) << "nobody is inside or past the wall";
        EXPECT_FLOAT_EQ(p.y, 0.0f);
    }
    EXPECT_LT(overlapAt500, 0.5f * kRadius) << "overlaps stay shallow";
    EXPECT_LE(overlapAt500, overlapAt300 + 0.02f) << "and do not grow";
    EXPECT_LT(worstStepMove, 0.12f) << "settled units do not jump (a free unit moves 0.12 a step)";
}

TEST(CrowdContacts, SameInputsGiveTheSameRun)
{
    auto run = [](std::vector<Vector3>& out, std::vector<std::string>& events) {
        PhysicsScene s;
        BoxCollider* zone = s.Box("zone", {0, 0, -4}, {6, 2, 2});
        zone->SetTrigger(true);
        zone->gameObject()->AddComponent<TriggerLog>()->lines = &events;
        Pile pile = MakePile(s, 6, 20, 4.0f);
        // Units walk toward scattered points instead of straight on.
        uint32_t state = 12345u;
        auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
        };
        auto* driver = s.scene.CreateGameObject("steer")->AddComponent<FixedDriver>();
        driver->onFixed = [&pile, &next] {
            for (Rigidbody* rb : pile.units)
            {
                Vector3 to{next() * 20.0f - 10.0f, 0, -next() * 8.0f};
                Vector3 d = to - Pos(rb);
                if (glm::dot(d, d) > 1e-6f)
                    rb->SetVelocity(glm::normalize(d) * 6.0f);
            }
        };
        for (std::size_t i = 0; i < pile.units.size(); ++i)
            pile.units[i]->gameObject()->SetName("u" + std::to_string(i));
        s.Steps(200);
        for (Rigidbody* rb : pile.units)
            out.push_back(Pos(rb));
    };
    std::vector<Vector3> a, b;
    std::vector<std::string> ea, eb;
    run(a, ea);
    run(b, eb);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ(a[i], b[i]) << i;
    EXPECT_FALSE(ea.empty());
    EXPECT_EQ(ea, eb);
}

// A unit deep in a neighbour that cannot give (here a kinematic one) is shoved out by the whole
// depth, past the reach its pairs were gathered with, towards a unit it had no pair with. It must
// not end the step inside that one instead: the overlap would hop on and never clear.
TEST(CrowdContacts, AUnitShovedOutOfADeepPairDoesNotEndInsideTheNextOne)
{
    PhysicsScene s;
    s.world->SetGravity({0, 0, 0});
    s.Ball("held", {-0.2f, 0, 0}, kRadius, 0, true);
    Rigidbody* shoved = s.Ball("shoved", {0, 0, 0}, kRadius);
    Rigidbody* next = s.Ball("next", {1.0f, 0, 0}, kRadius); // beyond the gathering reach (0.96)
    for (Rigidbody* rb : {shoved, next})
        rb->SetConstraints(kFreezePositionY);
    s.Steps(1);
    const float gap = Pos(next).x - Pos(shoved).x;
    EXPECT_GT(gap, 2 * kRadius - 0.05f) << "shoved unit at " << Pos(shoved).x << ", next at " << Pos(next).x;
    EXPECT_GT(Pos(shoved).x - (-0.2f), 2 * kRadius - 0.05f);
}

// A crowd all walking to one point packs around it and comes to rest. Held back by the last
// step's push alone, a pressed unit walked into its neighbours and was pushed out again on
// alternate steps: the packed crowd shook by centimetres a step and its deepest pairs were the
// ones walked in anew each step.
TEST(CrowdContacts, ACrowdPackedAroundAPointComesToRest)
{
    PhysicsScene s;
    s.world->SetGravity({0, 0, 0});
    std::vector<Rigidbody*> units;
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 20; ++c)
        {
            const float jitter = 0.05f * static_cast<float>((r * 7 + c * 13) % 5);
            Rigidbody* rb = s.Ball("u", {(static_cast<float>(c) - 9.5f) * 1.2f + jitter, 0,
                                         (static_cast<float>(r) - 9.5f) * 1.2f}, kRadius);
            rb->SetConstraints(kFreezePositionY);
            units.push_back(rb);
        }
    auto* driver = s.scene.CreateGameObject("driver")->AddComponent<FixedDriver>();
    driver->onFixed = [&units] {
        for (Rigidbody* rb : units)
        {
            const Vector3 p = Pos(rb);
            const float d = std::sqrt(p.x * p.x + p.z * p.z);
            rb->SetVelocity(d > 1e-3f ? Vector3{-p.x, 0, -p.z} * (6.0f / d) : Vector3{0.0f});
        }
    };
    s.Steps(300);
    double moved = 0.0;
    float worst = 0.0f;
    constexpr int kSteps = 50;
    for (int step = 0; step < kSteps; ++step)
    {
        std::vector<Vector3> prev;
        for (Rigidbody* rb : units)
            prev.push_back(Pos(rb));
        s.Steps(1);
        for (std::size_t i = 0; i < units.size(); ++i)
            moved += glm::length(Pos(units[i]) - prev[i]);
        for (std::size_t i = 0; i < units.size(); ++i)
            for (std::size_t j = i + 1; j < units.size(); ++j)
                worst = std::max(worst, 2.0f * kRadius - glm::length(Pos(units[i]) - Pos(units[j])));
    }
    const double meanStep = moved / kSteps / static_cast<double>(units.size());
    EXPECT_LT(meanStep, 0.002) << "a packed unit moves " << meanStep << " m a step (walking freely: 0.12)";
    EXPECT_LT(worst, 0.25f * kRadius) << "the deepest pair";
}

// A unit walking into a wall at a slant keeps the part of its walk along the wall, as it does
// along a neighbour: the wall takes away only what runs into it.
TEST(CrowdContacts, AUnitWalkingIntoAWallAtASlantSlidesAlongIt)
{
    PhysicsScene s;
    s.world->SetGravity({0, 0, 0});
    s.Box("wall", {0, 0, 0.5f}, {100, 2, 1});
    Rigidbody* rb = s.Ball("u", {0, 0, -1.0f}, kRadius);
    auto* driver = s.scene.CreateGameObject("driver")->AddComponent<FixedDriver>();
    driver->onFixed = [rb] { rb->SetVelocity({3, 0, 3}); };
    s.Steps(50);
    const Vector3 from = Pos(rb);
    s.Steps(50); // 1 s
    const Vector3 to = Pos(rb);
    EXPECT_NEAR(to.x - from.x, 3.0f, 0.05f) << "along the wall at the full 3 m/s";
    EXPECT_LE(to.z, -kRadius + 1e-3f) << "and never into it";
}
