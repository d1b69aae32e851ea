// What the world sees of transforms moved by game code: it reads only the transforms listed as
// changed, so every way of moving one (its own setters, an ancestor, reparenting, turning its
// components off and on) must reach the next query and the next step.
#include "PhysicsTestScene.h"

#include <gtest/gtest.h>

#include <array>

using namespace physics_test;

namespace
{
// Which of the given places a probe finds `target` at (one letter per place: 'x' hit, '.' miss).
std::string Where(PhysicsWorld& world, const Collider* target, std::initializer_list<Vector3> places)
{
    std::string out;
    std::array<Collider*, 8> hits{};
    for (const Vector3& p : places)
    {
        const int n = world.OverlapSphereNonAlloc(p, 0.1f, hits);
        bool found = false;
        for (int i = 0; i < n; ++i)
            found |= hits[static_cast<std::size_t>(i)] == target;
        out += found ? 'x' : '.';
    }
    return out;
}
} // namespace

struct MoveCase
{
    const char* name;
    // Moves the target's object to (10, 0, 0) somehow; gets the object, the scene and a plain
    // object "holder" at the origin it may use.
    void (*move)(GameObject* target, Scene& scene, GameObject* holder);
};

class GameCodeMoves : public ::testing::TestWithParam<MoveCase>
{
};

TEST_P(GameCodeMoves, SeenByTheNextQueryAndStepForBodiesAndStaticColliders)
{
    for (const bool body : {true, false})
    {
        SCOPED_TRACE(body ? "dynamic body" : "static collider");
        PhysicsScene s;
        GameObject* holder = s.scene.CreateGameObject("holder");
        Collider* target = body ? s.Ball("target", {0, 0, 0}, 0.5f)->GetComponent<Collider>()
                                : static_cast<Collider*>(s.StaticSphere("target", {0, 0, 0}, 0.5f));
        s.Steps(2); // settled: the world has read and written everything once
        ASSERT_EQ(Where(*s.world, target, {{0, 0, 0}, {10, 0, 0}}), "x.");
        GetParam().move(target->gameObject(), s.scene, holder);
        // In the same frame, before any step.
        EXPECT_EQ(Where(*s.world, target, {{0, 0, 0}, {10, 0, 0}}), ".x");
        if (body)
        {
            // The step starts from the new place and carries on from there.
            target->attachedRigidbody()->SetVelocity({0, 0, 50});
            s.Steps(1);
            EXPECT_EQ(Where(*s.world, target, {{10, 0, 0}, {10, 0, 1}}), ".x");
            EXPECT_NEAR(Pos(target).x, 10.0f, 1e-4f);
            EXPECT_NEAR(Pos(target).z, 1.0f, 1e-4f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moves, GameCodeMoves,
    ::testing::Values(
        MoveCase{"SetPosition", [](GameObject* g, Scene&, GameObject*) { g->transform()->SetPosition({10, 0, 0}); }},
        MoveCase{"Translate", [](GameObject* g, Scene&, GameObject*) { g->transform()->Translate({10, 0, 0}, false); }},
        MoveCase{"ParentMoved",
                 [](GameObject* g, Scene&, GameObject* holder) {
                     g->transform()->SetParent(holder->transform());
                     holder->transform()->SetPosition({10, 0, 0});
                 }},
        MoveCase{"ReparentedKeepingLocal",
                 [](GameObject* g, Scene&, GameObject* holder) {
                     holder->transform()->SetPosition({10, 0, 0});
                     g->transform()->SetParent(holder->transform(), false);
                 }},
        MoveCase{"TeleportedWhileInactive",
                 [](GameObject* g, Scene&, GameObject*) {
                     g->SetActive(false);
                     g->transform()->SetPosition({10, 0, 0});
                     g->SetActive(true);
                 }},
        MoveCase{"MovedTwiceInOneFrame",
                 [](GameObject* g, Scene&, GameObject*) {
                     g->transform()->SetPosition({4, 0, 0});
                     std::array<Collider*, 2> hits{};
                     (void)Physics::OverlapSphereNonAlloc({4, 0, 0}, 0.1f, hits); // read in between
                     g->transform()->SetPosition({10, 0, 0});
                 }}),
    [](const ::testing::TestParamInfo<MoveCase>& p) { return std::string(p.param.name); });

TEST(Moves, ASphereOnAChildFollowsItsBodyAndItsOwnTransform)
{
    PhysicsScene s;
    GameObject* unit = s.scene.CreateGameObject("unit");
    auto* rb = unit->AddComponent<Rigidbody>();
    GameObject* part = s.scene.CreateGameObject("part");
    part->transform()->SetParent(unit->transform());
    part->transform()->SetLocalPosition({0, 0, 2});
    auto* sphere = part->AddComponent<SphereCollider>();
    sphere->SetRadius(0.5f);
    GameObject* tag = s.scene.CreateGameObject("tag"); // a trigger box carried on the sphere's object
    tag->transform()->SetParent(part->transform(), false);
    auto* box = tag->AddComponent<BoxCollider>();
    box->SetTrigger(true);

    // The step's own write-back moves what the body carries.
    rb->SetVelocity({50, 0, 0});
    s.Steps(1);
    EXPECT_EQ(Where(*s.world, sphere, {{0, 0, 2}, {1, 0, 2}}), ".x");
    EXPECT_EQ(Where(*s.world, box, {{0, 0, 2}, {1, 0, 2}}), ".x");
    // Game code moving the part alone moves the sphere off the body's centre; the body keeps it
    // there as it moves on.
    part->transform()->SetLocalPosition({0, 0, -2});
    EXPECT_EQ(Where(*s.world, sphere, {{1, 0, 2}, {1, 0, -2}}), ".x");
    s.Steps(1);
    EXPECT_EQ(Where(*s.world, sphere, {{1, 0, -2}, {2, 0, -2}}), ".x");
    EXPECT_EQ(Where(*s.world, box, {{1, 0, -2}, {2, 0, -2}}), ".x");
    EXPECT_NEAR(Pos(rb).x, 2.0f, 1e-4f);
}

TEST(Moves, ATransformDestroyedAfterAMoveLeavesNothingBehind)
{
    PhysicsScene s;
    Rigidbody* a = s.Ball("a", {0, 0, 0}, 0.5f);
    Rigidbody* b = s.Ball("b", {3, 0, 0}, 0.5f);
    s.Steps(1);
    a->transform()->SetPosition({5, 0, 0});
    b->transform()->SetPosition({6, 0, 0});
    Destroy(a->gameObject());
    s.Steps(2); // the destruction happens at the end of the first frame
    std::array<Collider*, 4> hits{};
    EXPECT_EQ(s.world->OverlapSphereNonAlloc({5.5f, 0, 0}, 2.0f, hits), 1);
    EXPECT_EQ(hits[0], b->GetComponent<Collider>());
}
