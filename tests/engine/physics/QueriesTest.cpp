// Overlap queries: masks, buffers, orientation, triggers, and what they see when things change.
#include "PhysicsTestScene.h"

#include <gtest/gtest.h>

#include <array>

using namespace physics_test;

namespace
{
constexpr int kAlly = 8;
constexpr int kEnemy = 9;

// Five allies and two enemies around the origin, one ally trigger.
struct Crowd : PhysicsScene
{
    Crowd()
    {
        Layers::SetName(kAlly, "Ally");
        Layers::SetName(kEnemy, "Enemy");
        for (int i = 0; i < 5; ++i)
            Ball("ally" + std::to_string(i), {0.5f * static_cast<float>(i) - 1.0f, 0, 0}, 0.2f, kAlly);
        Ball("enemy0", {0, 0, 1.0f}, 0.2f, kEnemy);
        Ball("enemy1", {0, 0, -1.0f}, 0.2f, kEnemy);
        trigger = StaticSphere("zone", {0, 0, 0.5f}, 0.3f, kAlly);
        trigger->SetTrigger(true);
    }
    SphereCollider* trigger = nullptr;
};
} // namespace

struct MaskCase
{
    const char* name;
    std::vector<std::string_view> layers;
    QueryTriggerInteraction triggers;
    int buffer;
    int expected;
};

class SphereMasks : public ::testing::TestWithParam<MaskCase>
{
};

TEST_P(SphereMasks, CountIsWhatFitsTheBufferAndTheMask)
{
    const MaskCase& c = GetParam();
    Crowd s;
    uint32_t mask = 0;
    for (std::string_view l : c.layers)
        mask |= 1u << Layers::NameToLayer(l);
    std::array<Collider*, 16> buffer;
    Collider* sentinel = s.trigger; // any recognisable pointer
    buffer.fill(sentinel);
    const int n = s.world->OverlapSphereNonAlloc({0, 0, 0}, 2.0f, std::span<Collider*>(buffer.data(), c.buffer), mask,
                                                 c.triggers);
    EXPECT_EQ(n, c.expected);
    for (int i = 0; i < n; ++i)
    {
        ASSERT_NE(buffer[i], nullptr);
        EXPECT_TRUE((mask >> buffer[i]->gameObject()->layer()) & 1u) << buffer[i]->GetObjectName();
        if (c.triggers == QueryTriggerInteraction::Ignore)
        {
            EXPECT_FALSE(buffer[i]->isTrigger());
        }
    }
    for (int i = n; i < 16; ++i)
        EXPECT_EQ(buffer[i], sentinel) << "entries past the count are left alone";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SphereMasks,
    ::testing::Values(MaskCase{"AllyFour", {"Ally"}, QueryTriggerInteraction::Ignore, 4, 4},
                      MaskCase{"AllyOne", {"Ally"}, QueryTriggerInteraction::Ignore, 1, 1},
                      MaskCase{"AllyRoomy", {"Ally"}, QueryTriggerInteraction::Ignore, 16, 5},
                      MaskCase{"AllyWithTrigger", {"Ally"}, QueryTriggerInteraction::Collide, 16, 6},
                      MaskCase{"GlobalHitsTriggers", {"Ally"}, QueryTriggerInteraction::UseGlobal, 16, 6},
                      MaskCase{"Enemy", {"Enemy"}, QueryTriggerInteraction::Collide, 16, 2},
                      MaskCase{"Both", {"Ally", "Enemy"}, QueryTriggerInteraction::Ignore, 16, 7},
                      MaskCase{"Nothing", {"Default"}, QueryTriggerInteraction::Collide, 16, 0},
                      MaskCase{"EmptyBuffer", {"Ally"}, QueryTriggerInteraction::Collide, 0, 0}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(Queries, FirstReportedIsNearTheCentreAndTheOrderIsStable)
{
    Crowd s;
    std::array<Collider*, 1> one{};
    ASSERT_EQ(s.world->OverlapSphereNonAlloc({1.0f, 0, 0}, 12.0f, one, Layers::GetMask({"Ally"}),
                                             QueryTriggerInteraction::Ignore),
              1);
    EXPECT_EQ(one[0]->GetObjectName(), "ally4");
    std::vector<Collider*> first, second;
    s.world->OverlapSphere({0, 0, 0}, 5.0f, first);
    s.Steps(1);
    s.world->OverlapSphere({0, 0, 0}, 5.0f, second);
    EXPECT_EQ(first.size(), 8u);
    EXPECT_EQ(first, second);
}

TEST(Queries, RefBuffersReadEmptyOnceTheColliderIsDestroyed)
{
    Crowd s;
    std::array<Ref<Collider>, 4> hits;
    ASSERT_EQ(s.world->OverlapSphereNonAlloc({0, 0, 1.0f}, 0.1f, hits, Layers::GetMask({"Enemy"})), 1);
    EXPECT_EQ(hits[0]->GetObjectName(), "enemy0");
    Destroy(s.scene.Find("enemy0"));
    s.Steps(1);
    EXPECT_FALSE(hits[0]);
    EXPECT_EQ(s.world->OverlapSphereNonAlloc({0, 0, 1.0f}, 0.1f, hits, Layers::GetMask({"Enemy"})), 0);
}

TEST(Queries, OrientedBoxFindsWhatItsTurnCovers)
{
    PhysicsScene s;
    // A long thin box along the diagonal x = z.
    const Quaternion diagonal = Euler(0, 45, 0);
    s.StaticSphere("onDiagonal", {3, 0, 3}, 0.1f);
    s.StaticSphere("onAxis", {4, 0, 0}, 0.1f);
    Rigidbody* unit = s.Ball("unit", {-2.5f, 0, -2.5f}, 0.1f);
    BoxCollider* crate = s.Box("crate", {-4, 0, 4}, {1, 1, 1}, Euler(0, 45, 0));
    std::array<Collider*, 8> hits{};
    const Vector3 half{0.3f, 1, 5};
    int n = s.world->OverlapBoxNonAlloc({0, 0, 0}, half, hits, diagonal);
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i)
        names.push_back(hits[i]->GetObjectName());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"onDiagonal", "unit"}));
    n = s.world->OverlapBoxNonAlloc({0, 0, 0}, half, hits, QuaternionIdentity);
    EXPECT_EQ(n, 0);
    // Box against box (separating axes): the turned crate reaches only so far.
    n = s.world->OverlapBoxNonAlloc({-4, 0, 4}, {0.2f, 0.2f, 3}, hits, Euler(0, -45, 0));
    ASSERT_EQ(n, 1);
    EXPECT_EQ(hits[0], crate);
    EXPECT_EQ(s.world->OverlapBoxNonAlloc({-3.1f, 0, 4}, {0.1f, 0.1f, 0.1f}, hits), 0);
    EXPECT_EQ(s.world->OverlapBoxNonAlloc({-3.4f, 0, 4}, {0.1f, 0.1f, 0.1f}, hits), 1);
    (void)unit;
}

TEST(Queries, SeeKinematicMovesAndTeleportsMadeEarlierInTheStep)
{
    PhysicsScene s;
    Rigidbody* block = s.Ball("block", {0, 0, 0}, 0.5f, 0, true);
    Rigidbody* unit = s.Ball("unit", {20, 0, 0}, 0.5f);
    std::array<Collider*, 4> hits{};
    std::vector<std::string> seen;
    auto* driver = s.scene.CreateGameObject("driver")->AddComponent<FixedDriver>();
    int step = 0;
    driver->onFixed = [&] {
        ++step;
        const int atNew = s.world->OverlapSphereNonAlloc({3, 0, 0}, 0.1f, hits);
        const int atOld = s.world->OverlapSphereNonAlloc({0, 0, 0}, 0.1f, hits);
        const int unitThere = s.world->OverlapSphereNonAlloc({-5, 0, 5}, 0.1f, hits);
        seen.push_back(std::to_string(step) + ":" + std::to_string(atNew) + std::to_string(atOld) +
                       std::to_string(unitThere));
        if (step == 1)
            block->MovePosition({3, 0, 0});
    };
    // A teleport between steps, the way a pool hands out a unit.
    s.Steps(1);
    unit->transform()->SetPosition({-5, 0, 5});
    s.Steps(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"1:010", "2:101", "3:101"}));
}

TEST(Queries, LayerChangesAndEnableFlagsTakeEffectAtTheNextQuery)
{
    Crowd s;
    Rigidbody* enemy = s.scene.Find("enemy0")->GetComponent<Rigidbody>();
    std::array<Collider*, 8> hits{};
    const uint32_t enemies = Layers::GetMask({"Enemy"});
    auto count = [&] { return s.world->OverlapSphereNonAlloc({0, 0, 1.0f}, 0.1f, hits, enemies); };
    ASSERT_EQ(count(), 1);
    enemy->gameObject()->SetLayer(kAlly);
    EXPECT_EQ(count(), 0);
    enemy->gameObject()->SetLayer(kEnemy);
    EXPECT_EQ(count(), 1);
    enemy->GetComponent<SphereCollider>()->SetEnabled(false);
    EXPECT_EQ(count(), 0);
    enemy->GetComponent<SphereCollider>()->SetEnabled(true);
    EXPECT_EQ(count(), 1);
    enemy->gameObject()->SetActive(false);
    EXPECT_EQ(count(), 0);
    enemy->gameObject()->SetActive(true);
    EXPECT_EQ(count(), 1);
    s.trigger->SetRadius(0.05f);
    EXPECT_EQ(s.world->OverlapSphereNonAlloc({0, 0, 0.8f}, 0.1f, hits, Layers::GetMask({"Ally"})), 0);
}

TEST(Queries, StaticQueriesUseTheActiveScenesWorld)
{
    Crowd s;
    std::array<Collider*, 8> hits{};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 2.0f, hits, Layers::GetMask({"Enemy"})), 2);
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 0}, {2, 2, 2}, hits, QuaternionIdentity, Layers::GetMask({"Enemy"})),
              2);
}

// A dense block of one layer, as a crowd is: a search for the other layer from inside it must
// still find, nearest ring first, what lies beyond the block, and must see layer changes and
// moves made since the last step.
TEST(Queries, SearchThroughACrowdOfAnotherLayerFindsTheNearestOfItsOwn)
{
    Crowd s; // allies around the origin, enemies at z = +1 and z = -1
    for (int x = -15; x <= 15; ++x)
        for (int z = 4; z <= 34; ++z)
            s.Ball("block", {0.8f * static_cast<float>(x), 0, 0.8f * static_cast<float>(z)}, 0.3f, kAlly);
    const Vector3 centre{0, 0, 25.6f}; // on an ally, seven rows from the block's end
    s.Ball("near", {2.0f, 0, 38.0f}, 0.3f, kEnemy); // 12.56 from the centre, past the block
    s.Ball("far", {-2.0f, 0, 41.0f}, 0.3f, kEnemy); // 15.5 away
    s.Steps(1);
    const uint32_t enemies = Layers::GetMask({"Enemy"});
    std::array<Collider*, 1> one{};
    auto first = [&](float radius) {
        one[0] = nullptr;
        return s.world->OverlapSphereNonAlloc(centre, radius, one, enemies, QueryTriggerInteraction::Ignore) == 1
                   ? one[0]->GetObjectName()
                   : std::string("none");
    };
    EXPECT_EQ(first(12.5f), "near");
    EXPECT_EQ(first(16.0f), "near");
    EXPECT_EQ(first(11.0f), "none");

    // An ally turned enemy since the step is found at once, though the step saw only allies there.
    std::vector<Collider*> around;
    s.world->OverlapSphere(centre + Vector3{0, 0, 1.6f}, 0.1f, around, Layers::GetMask({"Ally"}));
    ASSERT_EQ(around.size(), 1u);
    GameObject* turned = around[0]->gameObject();
    turned->SetLayer(kEnemy);
    EXPECT_EQ(first(11.0f), "block");
    turned->SetLayer(kAlly);
    EXPECT_EQ(first(11.0f), "none");

    // An enemy moved into the block since the step is found where it is now.
    s.scene.Find("far")->transform()->SetPosition(centre + Vector3{0.4f, 0, 0.4f});
    s.world->SyncTransforms();
    EXPECT_EQ(first(11.0f), "far");
}

// A body turned on the spot since the step (a unit turning to face its target) is still reported
// in its place in the nearest-first order, ahead of bodies farther away.
TEST(Queries, ABodyTurnedOnTheSpotKeepsItsPlaceInTheOrder)
{
    PhysicsScene s;
    Rigidbody* nearer = s.Ball("nearer", {1.0f, 0, 0}, 0.3f);
    s.Ball("farther", {3.0f, 0, 0}, 0.3f);
    s.Steps(1);
    nearer->transform()->SetRotation(Euler(0, 90, 0));
    s.world->SyncTransforms();
    std::array<Collider*, 1> one{};
    ASSERT_EQ(s.world->OverlapSphereNonAlloc({0, 0, 0}, 5.0f, one), 1);
    EXPECT_EQ(one[0]->GetObjectName(), "nearer");
    // Moved, it is found where it is now.
    nearer->transform()->SetPosition({4.0f, 0, 0});
    s.world->SyncTransforms();
    ASSERT_EQ(s.world->OverlapSphereNonAlloc({0, 0, 0}, 5.0f, one), 1);
    EXPECT_EQ(one[0]->GetObjectName(), "farther");
}

TEST(Queries, ACrowdOfOneLayerIsLeftOutOnlyByQueriesNotAskingForIt)
{
    PhysicsScene s;
    Rigidbody* a = s.Ball("a", {0, 0, 0}, 0.3f, kAlly);
    s.Ball("b", {1, 0, 0}, 0.3f, kAlly);
    s.Ball("c", {-1, 0, 0}, 0.3f, kAlly);
    s.Box("wall", {0, 0, 1.5f}, {4, 1, 0.5f}, QuaternionIdentity, kEnemy);
    s.Steps(1);
    std::array<Collider*, 8> hits{};
    auto count = [&](uint32_t mask) { return s.world->OverlapSphereNonAlloc({0, 0, 0}, 2.0f, hits, mask); };
    const uint32_t allies = 1u << kAlly, enemies = 1u << kEnemy;
    EXPECT_EQ(count(allies), 3);
    EXPECT_EQ(count(enemies), 1) << "the wall, not the crowd";
    EXPECT_EQ(count(allies | enemies), 4);
    // A layer changed since the step is seen at once; after the next step the grid holds two.
    a->gameObject()->SetLayer(kEnemy);
    EXPECT_EQ(count(enemies), 2);
    EXPECT_EQ(count(allies), 2);
    s.Steps(1);
    EXPECT_EQ(count(enemies), 2);
    EXPECT_EQ(count(allies), 2);
}

// A body spawned before the physics step (and queried at once) is found once, however it came
// to be: in a world that never stepped or one that did, its collider added before or after its
// body, on its object or a child, spawned inactive and turned on.
struct SpawnCase
{
    const char* name;
    int stepsBefore;
    bool colliderFirst;
    bool sphereOnChild;
    bool spawnInactive;
};

class Spawned : public ::testing::TestWithParam<SpawnCase>
{
};

TEST_P(Spawned, ABodyQueriedBeforeTheStepIsReportedOnce)
{
    const SpawnCase& c = GetParam();
    PhysicsScene s;
    s.Ball("old", {5, 0, 0}, 0.5f);
    s.Steps(c.stepsBefore);
    GameObject* g = s.scene.CreateGameObject("new");
    if (c.spawnInactive)
        g->SetActive(false);
    g->transform()->SetPosition({0, 0, 0});
    GameObject* holder = g;
    if (c.sphereOnChild)
    {
        holder = s.scene.CreateGameObject("new.sphere");
        holder->transform()->SetParent(g->transform(), false);
    }
    if (c.colliderFirst)
        holder->AddComponent<SphereCollider>()->SetRadius(0.5f);
    g->AddComponent<Rigidbody>();
    if (!c.colliderFirst)
        holder->AddComponent<SphereCollider>()->SetRadius(0.5f);
    if (c.spawnInactive)
        g->SetActive(true);
    for (int query = 0; query < 2; ++query)
    {
        std::array<Collider*, 8> hits{};
        const int n = s.world->OverlapSphereNonAlloc({0, 0, 0}, 1.0f, hits);
        ASSERT_EQ(n, 1) << "query " << query;
        EXPECT_EQ(hits[0]->gameObject(), holder);
    }
    std::vector<Collider*> all;
    s.world->OverlapSphere({0, 0, 0}, 1.0f, all);
    EXPECT_EQ(all.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, Spawned,
                         ::testing::Values(SpawnCase{"fresh", 0, false, false, false},
                                           SpawnCase{"fresh_collider_first", 0, true, false, false},
                                           SpawnCase{"fresh_child_sphere", 0, false, true, false},
                                           SpawnCase{"fresh_inactive", 0, false, false, true},
                                           SpawnCase{"stepped", 3, false, false, false},
                                           SpawnCase{"stepped_collider_first", 3, true, false, false},
                                           SpawnCase{"stepped_child_sphere", 3, false, true, false},
                                           SpawnCase{"stepped_inactive", 3, false, false, true},
                                           SpawnCase{"fresh_inactive_collider_first", 0, true, false, true},
                                           SpawnCase{"fresh_inactive_child_collider_first", 0, true, true, true},
                                           SpawnCase{"stepped_inactive_collider_first", 3, true, false, true},
                                           SpawnCase{"stepped_inactive_child_collider_first", 3, true, true, true}),
                         [](const testing::TestParamInfo<SpawnCase>& p) { return std::string(p.param.name); });

