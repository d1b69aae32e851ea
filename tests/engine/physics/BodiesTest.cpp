// Bodies: velocity, gravity, kinematic moves, continuous detection, contacts with statics.
#include "PhysicsTestScene.h"

#include <gtest/gtest.h>

using namespace physics_test;

TEST(Bodies, VelocityMovesADynamicBodyAndGravityIsOffByDefault)
{
    PhysicsScene s;
    Rigidbody* rb = s.Ball("ball", {0, 1, 0});
    rb->SetVelocity({3, 0, 0});
    // A step lasts 0.02 s, so 50 steps at 3 units per second cover 3 units.
    s.Steps(50); // one second
    EXPECT_NEAR(Pos(rb).x, 3.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Pos(rb).y, 1.0f);
    EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-6f);
}

TEST(Bodies, KinematicBodyIgnoresVelocityAndTakesMovesInTheStep)
{
    PhysicsScene s;
    Rigidbody* rb = s.Ball("block", {0, 0, 0}, 0.5f, 0, true);
    // If this velocity were applied, it would shift the body 0.1 along x per step and break the
    // exact comparisons below.
    rb->SetVelocity({5, 0, 0});
    rb->MovePosition({2, 0, 1});
    rb->MoveRotation(Euler(0, 90, 0));
    EXPECT_FLOAT_EQ(Pos(rb).x, 0.0f) << "a move waits for the physics step";
    s.Steps(1);
    EXPECT_EQ(Pos(rb), Vector3(2, 0, 1));
    EXPECT_NEAR(Angle(rb->transform()->rotation(), Euler(0, 90, 0)), 0.0f, 0.01f);
    // The requested move is used up by the first step; further steps neither repeat it nor drift.
    s.Steps(10);
    EXPECT_EQ(Pos(rb), Vector3(2, 0, 1));
}

// One row of the parameterised wall test. The name becomes part of the test's name, so GoogleTest
// needs it to be unique and made of letters and digits.
struct TunnelCase
{
    const char* name;
    CollisionDetectionMode mode;
    float speed;    // units per second; 0.02 s steps
    bool rewritten; // velocity written again every step, as crowd code does
};

class Tunnelling : public ::testing::TestWithParam<TunnelCase>
{
};

// The ball starts at x = -1.5 and the wall fills -0.1 to 0.1. At 150 units per second one step
// covers 3 units, so an unchecked move would land at 1.5, beyond the wall without ever overlapping
// it.
TEST_P(Tunnelling, FastSphereAgainstAThinWall)
{
    const TunnelCase& c = GetParam();
    PhysicsScene s;
    s.Box("wall", {0, 0, 0}, {0.2f, 4, 4});
    Rigidbody* rb = s.Ball("bullet", {-1.5f, 0, 0}, 0.25f);
    rb->SetCollisionDetectionMode(c.mode);
    rb->SetVelocity({c.speed, 0, 0});
    if (c.rewritten)
    {
        auto* d = rb->gameObject()->AddComponent<FixedDriver>();
        d->onFixed = [rb, &c] { rb->SetVelocity({c.speed, 0, 0}); };
    }
    // Twenty steps also give the slowest case time to arrive: at 5 units per second it moves 0.1 a
    // step and has 1.15 to go.
    s.Steps(20);
    // Continuous or not: a static wall is never stepped over.
    EXPECT_LT(Pos(rb).x, -0.1f - 0.25f + 0.01f) << "in front of the wall, touching it";
    // Contact puts the centre at -0.1 - 0.25 = -0.35. This lower limit catches a ball that stops
    // short or is thrown back.
    EXPECT_GT(Pos(rb).x, -0.1f - 0.25f - 0.05f);
}

// The speed of 40 covers 0.8 a step, just more than the ball's width plus the wall's (0.5 + 0.2),
// so its step positions could straddle the wall without touching it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Tunnelling,
    ::testing::Values(TunnelCase{"ContinuousOnce", CollisionDetectionMode::Continuous, 150.0f, false},
                      TunnelCase{"ContinuousRewritten", CollisionDetectionMode::Continuous, 150.0f, true},
                      TunnelCase{"ContinuousJustOverOneStep", CollisionDetectionMode::Continuous, 40.0f, true},
                      TunnelCase{"DiscreteSlow", CollisionDetectionMode::Discrete, 5.0f, true},
                      TunnelCase{"DiscreteFast", CollisionDetectionMode::Discrete, 150.0f, false},
                      TunnelCase{"DiscreteFastRewritten", CollisionDetectionMode::Discrete, 150.0f, true}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(Bodies, ContinuousSphereStopsAtAThinRotatedWallAndAtAStaticSphere)
{
    PhysicsScene s;
    s.Box("wall", {0, 0, 0}, {0.1f, 4, 6}, Euler(0, 30, 0));
    s.StaticSphere("post", {0, 0, 10}, 0.3f);
    Rigidbody* a = s.Ball("a", {-4, 0, 0}, 0.2f);
    Rigidbody* b = s.Ball("b", {0, 0, 6}, 0.2f);
    for (Rigidbody* rb : {a, b})
        rb->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    // Each ball would travel 4 units in a step, enough to clear its obstacle in one or two steps
    // if only end positions were tested.
    a->SetVelocity({200, 0, 0});
    b->SetVelocity({0, 0, 200});
    s.Steps(10);
    EXPECT_LT(Pos(a).x, 0.0f);
    // The radii add up to 0.5, so contact with the post is at z = 9.5.
    EXPECT_LT(Pos(b).z, 10.0f - 0.5f + 0.01f);
}

TEST(Bodies, DynamicSpheresArePushedOutOfStaticAndKinematicShapesAndEachOther)
{
    PhysicsScene s;
    s.Box("box", {0, 0, 0}, {2, 2, 2});
    s.StaticSphere("post", {10, 0, 0}, 1.0f);
    s.Ball("pillar", {20, 0, 0}, 1.0f, 0, true);
    // The centre itself lies inside the box, so there is no closest surface point to push away
    // from along a line of centres. The ball leaves by the nearest face, x = 1, and ends one
    // radius beyond it at 1.5.
    Rigidbody* inBox = s.Ball("inBox", {0.7f, 0, 0}, 0.5f);
    Rigidbody* onPost = s.Ball("onPost", {10.9f, 0, 0}, 0.5f);
    Rigidbody* onPillar = s.Ball("onPillar", {20, 0, 0.5f}, 0.5f);
    Rigidbody* p = s.Ball("p", {30, 0, 0}, 0.5f);
    Rigidbody* q = s.Ball("q", {30.4f, 0, 0}, 0.5f);
    s.Steps(3);
    EXPECT_NEAR(Pos(inBox).x, 1.5f, 1e-4f);
    EXPECT_NEAR(Pos(onPost).x, 11.5f, 1e-4f);
    EXPECT_NEAR(glm::length(Pos(onPillar) - Vector3(20, 0, 0)), 1.5f, 1e-4f);
    EXPECT_EQ(s.scene.Find("pillar")->transform()->position(), Vector3(20, 0, 0)) << "kinematic is never pushed";
    // The centres start 0.4 apart and the radii add up to 1, so the overlap of 0.6 is split into
    // 0.3 each and the midpoint stays at 30.2.
    EXPECT_NEAR(Pos(q).x - Pos(p).x, 1.0f, 1e-4f);
    EXPECT_NEAR((Pos(q).x + Pos(p).x) * 0.5f, 30.2f, 1e-4f) << "equal masses share the push";
}

TEST(Bodies, ScaleAppliesToSphereRadiusAndBoxSize)
{
    PhysicsScene s;
    BoxCollider* box = s.Box("box", {0, 0, 0}, {1, 1, 1});
    box->transform()->SetLocalScale({4, 1, 1}); // 4 wide
    Rigidbody* ball = s.Ball("ball", {10, 0, 0}, 0.5f);
    // A sphere stays a sphere under uneven scale: the largest absolute factor counts, so 0.5 * 3 =
    // 1.5 and the sign is ignored.
    ball->transform()->SetLocalScale({1, -3, 2}); // radius 1.5
    Rigidbody* nearBox = s.Ball("nearBox", {2.3f, 0, 0}, 0.5f);
    Rigidbody* nearBall = s.Ball("nearBall", {11.9f, 0, 0}, 0.5f);
    s.Steps(1);
    EXPECT_NEAR(Pos(nearBox).x, 2.5f, 1e-4f);
    // Both balls are dynamic and both may move, so only their separation is fixed: 1.5 + 0.5 = 2,
    // up from 1.9 at the start.
    EXPECT_NEAR(Pos(nearBall).x - Pos(ball).x, 2.0f, 1e-4f);
}

TEST(Bodies, ColliderAttachesToTheNearestBodyAndFollowsIt)
{
    PhysicsScene s;
    GameObject* root = s.scene.CreateGameObject("root");
    auto* rootBody = root->AddComponent<Rigidbody>();
    GameObject* mid = s.scene.CreateGameObject("mid");
    mid->transform()->SetParent(root->transform());
    GameObject* leaf = s.scene.CreateGameObject("leaf");
    leaf->transform()->SetParent(mid->transform());
    leaf->transform()->SetLocalPosition({0, 0, 2});
    auto* leafCollider = leaf->AddComponent<BoxCollider>();
    // The search climbs past mid, which has no body yet, to root. Adding a body to mid, or
    // disabling it later, must change the answer for a collider that already exists.
    EXPECT_EQ(leafCollider->attachedRigidbody(), rootBody);
    auto* midBody = mid->AddComponent<Rigidbody>();
    EXPECT_EQ(leafCollider->attachedRigidbody(), midBody);
    midBody->SetEnabled(false);
    EXPECT_EQ(leafCollider->attachedRigidbody(), rootBody);

    rootBody->SetKinematic(true);
    // The collider sits 2 along z from the root, so moving the root to x = 5 must take it to (5,
    // 0, 2).
    rootBody->MovePosition({5, 0, 0});
    s.Steps(1);
    std::array<Collider*, 2> hits{};
    EXPECT_EQ(s.world->OverlapSphereNonAlloc({5, 0, 2}, 0.1f, hits), 1);
    EXPECT_EQ(hits[0], leafCollider);
    // The old place must be empty as well, or the query would still be using the position from
    // before the move.
    EXPECT_EQ(s.world->OverlapSphereNonAlloc({0, 0, 2}, 0.1f, hits), 0);
}

TEST(Bodies, FrozenAxesStayPut)
{
    PhysicsScene s;
    // The box is turned 45 degrees, so its push on the ball points up as well as sideways.
    // Together with the upward velocity this gives two sources of y movement, and the frozen axis
    // must cancel both.
    s.Box("ramp", {0, 0, 0}, {2, 2, 2}, Euler(0, 0, 45));
    Rigidbody* rb = s.Ball("ball", {1.0f, 0.9f, 0}, 0.5f);
    rb->SetConstraints(kFreezePositionY);
    rb->SetVelocity({0, 2, 0});
    s.Steps(5);
    EXPECT_FLOAT_EQ(Pos(rb).y, 0.9f);
}
