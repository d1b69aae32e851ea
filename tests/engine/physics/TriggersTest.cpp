// Trigger enters: once per pair, both sides, after moves and enables, layer matrix, order.
#include "PhysicsTestScene.h"

#include <gtest/gtest.h>

using namespace physics_test;

namespace
{
struct TriggerScene : PhysicsScene
{
    TriggerScene()
    {
        // Size is the full extent: the line covers x from -0.5 to 0.5, y from -1 to 1 and z from
        // -3 to 3.
        line = Box("line", {0, 0, 0}, {1, 2, 6});
        line->SetTrigger(true);
        line->gameObject()->AddComponent<TriggerLog>()->lines = &log;
    }
    Rigidbody* Runner(const std::string& name, const Vector3& at, const Vector3& velocity, int layer = 0)
    {
        // With radius 0.25 a runner overlaps the line while its centre is within 0.75 of x = 0.
        Rigidbody* rb = Ball(name, at, 0.25f, layer);
        rb->SetVelocity(velocity);
        rb->gameObject()->AddComponent<TriggerLog>()->lines = &log;
        return rb;
    }
    BoxCollider* line = nullptr;
    std::vector<std::string> log;
};
} // namespace

TEST(Triggers, EnterReachesBothObjectsOncePerCrossing)
{
    TriggerScene s;
    Rigidbody* a = s.Runner("a", {-3, 0, 0}, {2, 0, 0});
    // 100 steps of 0.02 s at 2 m/s cover 4 m, so the centre goes from x = -3 to 1.
    s.Steps(100); // crosses the line (about 0.75 s inside) and leaves it
    EXPECT_EQ(s.log, (std::vector<std::string>{"line<a", "a<line"}));
    a->SetVelocity({-2, 0, 0});
    s.Steps(100); // and comes back through
    EXPECT_EQ(s.log.size(), 4u);
}

TEST(Triggers, SimultaneousEntriesArriveInRegistrationOrder)
{
    TriggerScene s;
    // All three start at x = -1 and gain 0.1 per step, so they first overlap in the same third
    // step, at -0.7. The creation order c, b, d follows neither name nor z, so sorting by either
    // would fail the test.
    s.Runner("c", {-1, 0, 2}, {5, 0, 0});
    s.Runner("b", {-1, 0, -2}, {5, 0, 0});
    s.Runner("d", {-1, 0, 0}, {5, 0, 0});
    s.Steps(10);
    EXPECT_EQ(s.log, (std::vector<std::string>{"line<c", "c<line", "line<b", "b<line", "line<d", "d<line"}));
}

TEST(Triggers, KinematicMoveAndTransformMoveIntoATrigger)
{
    TriggerScene s;
    // A carrier: kinematic body with a child box, moved by MovePosition.
    GameObject* carrier = s.scene.CreateGameObject("carrier");
    carrier->transform()->SetPosition({0, 0, 10});
    auto* rb = carrier->AddComponent<Rigidbody>();
    rb->SetKinematic(true);
    carrier->AddComponent<TriggerLog>()->lines = &s.log;
    GameObject* hull = s.scene.CreateGameObject("hull");
    hull->transform()->SetParent(carrier->transform(), false);
    hull->AddComponent<BoxCollider>();
    hull->AddComponent<TriggerLog>()->lines = &s.log;
    s.Steps(2);
    EXPECT_TRUE(s.log.empty());
    // z = 2.5 puts the hull's centre inside the line, which ends at z = 3. The body is on the
    // carrier and the collider on the hull, so one overlap gives three entries.
    rb->MovePosition({0, 0, 2.5f});
    s.Steps(1);
    EXPECT_EQ(s.log, (std::vector<std::string>{"line<hull", "hull<line", "carrier<line"}))
        << "the body's object hears its collider's trigger too";
    s.log.clear();
    // Out by setting the transform, in again: another enter.
    carrier->transform()->SetPosition({0, 0, 10});
    // This step must run between the two moves: the world has to see the pair apart for the return
    // to count as a new enter.
    s.Steps(1);
    carrier->transform()->SetPosition({0, 0, 0});
    s.Steps(1);
    EXPECT_EQ(s.log.size(), 3u);
}

TEST(Triggers, EnablingAColliderInsideATriggerEntersIt)
{
    TriggerScene s;
    Rigidbody* a = s.Runner("a", {0, 0, 0}, {0, 0, 0});
    s.Steps(1);
    ASSERT_EQ(s.log.size(), 2u);
    s.log.clear();
    s.Steps(5);
    EXPECT_TRUE(s.log.empty()) << "staying inside is no new enter";
    auto* sphere = a->GetComponent<SphereCollider>();
    sphere->SetEnabled(false);
    // A step runs with the sphere off, so the pair ends before the sphere returns in the same
    // place.
    s.Steps(1);
    sphere->SetEnabled(true);
    s.Steps(1);
    EXPECT_EQ(s.log, (std::vector<std::string>{"line<a", "a<line"}));
    s.log.clear();
    a->gameObject()->SetActive(false);
    s.Steps(1);
    a->gameObject()->SetActive(true);
    s.Steps(1);
    EXPECT_EQ(s.log.size(), 2u) << "reactivated inside, as a pooled unit is";
    s.log.clear();
    s.line->SetEnabled(false);
    s.Steps(1);
    s.line->SetEnabled(true);
    s.Steps(1);
    EXPECT_EQ(s.log.size(), 2u) << "a trigger enabled around a collider";
}

TEST(Triggers, LayerMatrixAndStaticCollidersDecideWhoEnters)
{
    TriggerScene s;
    constexpr int kAlly = 8, kEnemy = 9;
    s.line->gameObject()->SetLayer(10);
    Physics::IgnoreLayerCollision(10, kAlly);
    s.Runner("ally", {0, 0, 1}, {0, 0, 0}, kAlly);
    s.Runner("enemy", {0, 0, -1}, {0, 0, 0}, kEnemy);
    // Its top at y = -0.25 reaches into the line and its layer 0 is not ignored, so the missing
    // body is what keeps it out of the log.
    s.Box("floor", {0, -1, 0}, {10, 1.5f, 10}); // a static collider inside the trigger: no body, no event
    s.Steps(2);
    EXPECT_EQ(s.log, (std::vector<std::string>{"line<enemy", "enemy<line"}));
    s.log.clear();
    // The ally moves to a layer that meets the line: it enters at the next step.
    s.scene.Find("ally")->SetLayer(kEnemy);
    // Nothing has moved since the last step; the layer change alone makes the pair new.
    s.Steps(1);
    EXPECT_EQ(s.log, (std::vector<std::string>{"line<ally", "ally<line"}));
}

TEST(Triggers, CallbacksMayDisableAndDestroy)
{
    TriggerScene s;
    struct Killer : Component
    {
        void OnTriggerEnter(Collider* other) override { Destroy(other->gameObject()); }
    };
    s.line->gameObject()->AddComponent<Killer>();
    s.Runner("a", {0, 0, 1}, {0, 0, 0});
    s.Runner("b", {0, 0, -1}, {0, 0, 0});
    s.Steps(3);
    EXPECT_EQ(s.scene.Find("a"), nullptr);
    EXPECT_EQ(s.scene.Find("b"), nullptr);
    // Destruction waits for the end of the frame, so each runner still logs its own enter after
    // the line's callback has destroyed it.
    EXPECT_EQ(s.log, (std::vector<std::string>{"line<a", "a<line", "line<b", "b<line"}));
    EXPECT_EQ(s.world->BodyCount(), 0);
}
