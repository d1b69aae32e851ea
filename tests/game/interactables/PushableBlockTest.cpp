// Pushable blocks: the tug of war between enrolled pushers, its label, material and bend, the
// sinking past the path's end, and the zones that enrol live units only.
#include "../crowd/CrowdFixture.h"

#include "engine/core/Layers.h"
#include "engine/render/Render.h"
#include "engine/ui/UI.h"
#include "game/crowd/CrowdLayers.h"
#include "game/interactables/PushableBlock.h"
#include "game/interactables/PushableBlockInfluence.h"
#include "game/interactables/Pusher.h"

#include <algorithm>

using namespace engine;

class PushableBlockTest : public CrowdFixture
{
protected:
    void SetUp() override
    {
        CrowdFixture::SetUp();
        MakeBlock();
    }
    // A fresh game and block for the next case of a table.
    void Fresh()
    {
        Rebuild();
        MakeBlock();
    }

    void MakeBlock()
    {
        scene().SuspendLifecycle();
        blockObject = scene().CreateGameObject("Pushable block");
        blockObject->transform()->SetPosition({0, 0.5f, 0});
        blockObject->AddComponent<Rigidbody>()->SetKinematic(true);
        blockObject->AddComponent<BoxCollider>()->SetSize({4, 1, 1});
        renderer = blockObject->AddComponent<MeshRenderer>();
        renderer->SetMesh(PrimitiveType::Box);
        GameObject* bendObject = scene().CreateGameObject("Bend");
        bendObject->transform()->SetParent(blockObject->transform(), false);
        bent = bendObject->AddComponent<MeshRenderer>();
        GameObject* labelObject = scene().CreateGameObject("Label");
        label = labelObject->AddComponent<Text>();
        block = blockObject->AddComponent<PushableBlock>();
        block->m_VelocityByPusher = 0.5f;
        block->m_PushPathStart = Point("Start", {0, 0, -5});
        block->m_PushPathEnd = Point("End", {0, 0, 2});
        block->m_DiffText = label;
        block->m_AllyMat = Material(Color(0, 0, 1, 1));
        block->m_EnemyMat = Material(Color(1, 0, 0, 1));
        block->m_BlockRenderer = renderer;
        block->m_EnableBend = true;
        block->m_BlockSkinnedMeshRend = bent;
        block->m_BlendShapeMaxValue = 100;
        block->m_UnitForMaxBlendShapeVal = 10;
        block->m_BendSpeed = 1000.0f;
        block->m_DeathDuration = 0.5f;
        scene().ResumeLifecycle();
        allyPusherLayer = Layers::NameToLayer("AllyPusher");
        enemyPusherLayer = Layers::NameToLayer("EnemyPusher");
        ASSERT_GE(allyPusherLayer, 0) << "the pusher layers are the project's";
        ASSERT_GE(enemyPusherLayer, 0);
    }

    Transform* Point(const char* name, Vector3 at)
    {
        Transform* t = scene().CreateGameObject(name)->transform();
        t->SetPosition(at);
        return t;
    }

    // A unit standing still far from the block and from the other side, so that only the pusher
    // counts move the block.
    Unit* Standing(UnitType side, int i)
    {
        const Vector3 at{side == UnitType::ALLY ? -40.0f : 40.0f, 0.0f, 2.0f * static_cast<float>(i)};
        CrowdController* crowd = side == UnitType::ALLY ? allies : enemies;
        return crowd->AddUnit(at, {0, 0, 1}, crowd->m_UnitPool.Get(), true);
    }

    GameObject* blockObject = nullptr;
    PushableBlock* block = nullptr;
    MeshRenderer* renderer = nullptr;
    MeshRenderer* bent = nullptr;
    Text* label = nullptr;
    int allyPusherLayer = -1;
    int enemyPusherLayer = -1;
};

TEST_F(PushableBlockTest, TenAlliesAgainstFourEnemiesPushTheBlockToTheEnemiesAndSinkItPastItsEnd)
{
    std::vector<Unit*> pushers;
    for (int i = 0; i < 10; ++i)
        pushers.push_back(Standing(UnitType::ALLY, i));
    for (int i = 0; i < 4; ++i)
        pushers.push_back(Standing(UnitType::ENEMY, i));
    for (Unit* unit : pushers)
        block->AddPusher(unit);
    block->AddPusher(pushers[0]); // already enrolled: not twice
    EXPECT_EQ(block->AllyCount(), 10);
    EXPECT_EQ(block->EnemyCount(), 4);
    EXPECT_EQ(pushers[0]->gameObject()->layer(), allyPusherLayer);
    EXPECT_EQ(pushers[10]->gameObject()->layer(), enemyPusherLayer);
    EXPECT_EQ(pushers[0]->GetComponent<Pusher>()->CurrentPushableBlock.Get(), block);

    Step(26); // 0.5 s after the first step's move lands
    // 6 pushers of advantage at 0.5 units/s each: 3 units/s towards the enemies (+Z).
    EXPECT_NEAR(blockObject->transform()->position().z, 1.5f, 0.07f);
    EXPECT_FLOAT_EQ(block->m_Velocity.z, 3.0f);
    EXPECT_EQ(label->text(), "6");
    EXPECT_TRUE(block->m_AllySide);
    EXPECT_EQ(renderer->sharedMaterial()->color, Color(0, 0, 1, 1)) << "the ally colour";
    // 6 of the 10 pushers of a full bend, towards the losing side (shape 1).
    EXPECT_FLOAT_EQ(bent->GetBlendShapeWeight(1), 60.0f);
    EXPECT_FLOAT_EQ(bent->GetBlendShapeWeight(0), 0.0f);

    // Past the path's end (z 2) it sinks for 0.5 s, then is gone and its pushers are free.
    Step(14);
    EXPECT_TRUE(block->m_IsDying);
    const float sinkingFrom = blockObject->transform()->position().y;
    Step(10);
    EXPECT_LT(blockObject->transform()->position().y, sinkingFrom);
    EXPECT_TRUE(blockObject->activeSelf());
    Step(20);
    EXPECT_FALSE(blockObject->activeSelf());
    EXPECT_EQ(block->AllyCount(), 0);
    EXPECT_EQ(block->EnemyCount(), 0);
    EXPECT_EQ(pushers[0]->gameObject()->layer(), CrowdLayers::ALLY_UNIT);
    EXPECT_EQ(pushers[10]->gameObject()->layer(), CrowdLayers::ENEMY_UNIT);
    EXPECT_FALSE(pushers[0]->Target.Get());
}

TEST_F(PushableBlockTest, LeadAndLabelFollowTheDifference)
{
    struct Case
    {
        int allies, enemies;
        const char* label;
        bool allySide; // starting from the enemy material
        float velocity;
    };
    const Case cases[] = {
        {12, 5, "7", true, 3.5f},
        {3, 3, "0", false, 0.0f}, // equal counts stand still and keep the material
        {2, 5, "3", false, -1.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.allies << " allies against " << c.enemies);
        Fresh();
        const float z0 = blockObject->transform()->position().z;
        for (int i = 0; i < c.allies; ++i)
            block->AddPusher(Standing(UnitType::ALLY, i));
        for (int i = 0; i < c.enemies; ++i)
            block->AddPusher(Standing(UnitType::ENEMY, i));
        Step(11);
        EXPECT_EQ(label->text(), c.label);
        EXPECT_EQ(block->m_AllySide, c.allySide);
        EXPECT_FLOAT_EQ(block->m_Velocity.z, c.velocity);
        EXPECT_NEAR(blockObject->transform()->position().z - z0, c.velocity * 11 * 0.02f, 1e-4f) << "11 steps";
    }
}

TEST_F(PushableBlockTest, AZoneEnrolsOnlyTheLiveUnitsItFindsNow)
{
    scene().SuspendLifecycle();
    auto* zone = blockObject->AddComponent<PushableBlockInfluence>();
    zone->m_PushableBlock = block;
    zone->m_Size = {6.0f, 2.0f, -0.5f}; // behind the block, from 0.5 behind its centre
    zone->m_InitialSizeMultiplier = 1.0f;
    zone->m_UnitCountMultiplier = 0.5f;
    zone->m_CheckRate = 0.1f;
    zone->m_CheckLayerMask = (1u << CrowdLayers::ALLY_UNIT) | (1u << CrowdLayers::ENEMY_UNIT);
    zone->m_UnitType = UnitType::ALLY;
    scene().ResumeLifecycle();
    block->m_VelocityByPusher = 0.0f; // the block stays put: only enrolment is watched

    // Eight allies in the zone (1 long at first: z from -1.5 to -0.5).
    std::vector<Unit*> first;
    for (int i = 0; i < 8; ++i)
        first.push_back(allies->AddUnit({-2.45f + 0.7f * static_cast<float>(i), 0, -1.0f}, {0, 0, 1},
                                        allies->m_UnitPool.Get(), true));
    Step(10);
    EXPECT_EQ(block->AllyCount(), 8);
    EXPECT_EQ(first[0]->gameObject()->layer(), allyPusherLayer);
    Vector3 center, half;
    Quaternion orientation;
    zone->GetZone(center, half, orientation);
    EXPECT_FLOAT_EQ(half.z * 2.0f, 5.0f) << "1 + 0.5 × 8 pushers";

    // The eight die and go back to their pool: the block lets them go.
    allies->DisableDeathTheatrics = true;
    for (Unit* unit : first)
        unit->TakeDamage(100);
    Step(6); // the waiting list hands back about half its entries per step
    EXPECT_EQ(block->AllyCount(), 0);
    for (Unit* unit : first)
        ASSERT_TRUE(InPool(unit));

    // The pool hands the same objects out again, far from the block; one new ally and one dead one
    // stand in the zone. Only the live one in the zone is enrolled: none of the units the buffer
    // still remembers from the first check comes back as a ghost pusher.
    std::vector<Unit*> elsewhere;
    for (int i = 0; i < 16; ++i)
        elsewhere.push_back(allies->AddUnit({40.0f + static_cast<float>(i), 0, 0}, {0, 0, 1}, allies->m_UnitPool.Get(), true));
    int reused = 0;
    for (Unit* unit : elsewhere)
        reused += std::count(first.begin(), first.end(), unit) > 0;
    ASSERT_GT(reused, 0) << "the pool gives back some of the first eight";
    Unit* fresh = allies->AddUnit({0, 0, -3.0f}, {0, 0, 1}, allies->m_UnitPool.Get(), true);
    Unit* dying = allies->AddUnit({1, 0, -3.5f}, {0, 0, 1}, allies->m_UnitPool.Get(), true);
    allies->DisableDeathTheatrics = false;
    allies->m_TimeBeforeDeath = 5.0f;
    allies->CurrentTimeBeforeDeath = 5.0f;
    dying->TakeDamage(100);
    Step(10);
    ASSERT_EQ(block->AllyCount(), 1);
    EXPECT_EQ(block->m_AllySidePushers[0].Get(), fresh);
    EXPECT_EQ(dying->gameObject()->layer(), CrowdLayers::ALLY_UNIT);
}

TEST_F(PushableBlockTest, TheShippedBlockIsPushedByTheCrowdThatOutnumbersTheOther)
{
    const GameObject* prefab = ShippedContent().FindPrefab("PushableBlock");
    ASSERT_TRUE(prefab);
    GameObject* lane = Instantiate(prefab);
    lane->transform()->SetPosition({30, 0, 0});
    auto* shipped = lane->GetComponentInChildren<PushableBlock>();
    ASSERT_TRUE(shipped);
    // Ten allies walk into it from behind, four enemies from the front.
    for (int i = 0; i < 10; ++i)
        allies->AddUnit({28.5f + 0.7f * static_cast<float>(i % 5), 0, -3.0f - 0.7f * static_cast<float>(i / 5)}, {0, 0, 1},
                        allies->m_UnitPool.Get(), false);
    for (int i = 0; i < 4; ++i)
        enemies->AddUnit({29.0f + 0.7f * static_cast<float>(i), 0, 3.0f}, {0, 0, -1}, enemies->m_UnitPool.Get(), false);
    const float z0 = shipped->transform()->position().z;
    Step(100); // 2 s
    EXPECT_EQ(shipped->AllyCount(), 10);
    EXPECT_EQ(shipped->EnemyCount(), 4);
    EXPECT_TRUE(shipped->m_AllySide);
    EXPECT_GT(shipped->transform()->position().z, z0 + 0.5f) << "towards the enemies";
    EXPECT_GT(shipped->m_BlockSkinnedMeshRend.Get()->GetBlendShapeWeight(1), 0.0f);
    EXPECT_EQ(shipped->m_DiffText.Get()->text(), "6");
}

TEST_F(PushableBlockTest, WithNoSinkingTimeTheBlockGoesInTheStepItPassesItsEnd)
{
    block->m_DeathDuration = 0.0f;
    block->m_PushPathEnd.Get()->SetPosition({0, 0, 0.1f}); // just ahead
    Unit* ally = Standing(UnitType::ALLY, 0);
    block->AddPusher(ally);
    const float y = blockObject->transform()->position().y;
    int steps = 0;
    while (blockObject->activeSelf() && steps < 100)
    {
        Step(1);
        ++steps;
    }
    EXPECT_LE(steps, 22) << "0.1 units at 0.5 units/s, plus the step that sees it past the end";
    EXPECT_EQ(blockObject->transform()->position().y, y) << "gone without moving down";
    EXPECT_EQ(block->AllyCount(), 0);
    EXPECT_EQ(ally->gameObject()->layer(), CrowdLayers::ALLY_UNIT);
}

TEST_F(PushableBlockTest, ABlockDestroyedWithItsArenaReleasesItsPushers)
{
    // A new level replaces the arena's content while units push: they must not stay on the pusher
    // layers, or they would come out of their pool again unseen by the other side.
    Unit* ally = Standing(UnitType::ALLY, 0);
    Unit* enemy = Standing(UnitType::ENEMY, 0);
    block->AddPusher(ally);
    block->AddPusher(enemy);
    Destroy(blockObject);
    Step(1);
    EXPECT_EQ(ally->gameObject()->layer(), CrowdLayers::ALLY_UNIT);
    EXPECT_EQ(enemy->gameObject()->layer(), CrowdLayers::ENEMY_UNIT);
    allies->DisableDeathTheatrics = true; // as the level run clears a level
    allies->ClearUnits();
    Step(3);
    EXPECT_TRUE(InPool(ally));
    EXPECT_EQ(ally->gameObject()->layer(), CrowdLayers::ALLY_UNIT);
}

TEST_F(PushableBlockTest, AZoneEnrolsEachUnitOnItsOwnSideAndKeepsItsLengthWhenItFindsNobody)
{
    // No fights and no targets: the units stand where they are put.
    for (CrowdController* crowd : {allies, enemies})
    {
        crowd->m_UnitsCollisionLayerMask = 0;
        crowd->m_UnitsTargetLayerMask = 0;
    }
    scene().SuspendLifecycle();
    auto* zone = blockObject->AddComponent<PushableBlockInfluence>();
    zone->m_PushableBlock = block;
    zone->m_Size = {6.0f, 2.0f, -0.5f}; // behind the block, from 0.5 behind its centre
    zone->m_InitialSizeMultiplier = 1.0f;
    zone->m_UnitCountMultiplier = 0.5f;
    zone->m_CheckRate = 0.1f;
    zone->m_CheckLayerMask = (1u << CrowdLayers::ALLY_UNIT) | (1u << CrowdLayers::ENEMY_UNIT);
    zone->m_UnitType = UnitType::ALLY;
    scene().ResumeLifecycle();
    block->m_VelocityByPusher = 0.0f;
    const auto zoneLength = [&] {
        Vector3 center, half;
        Quaternion orientation;
        zone->GetZone(center, half, orientation);
        return half.z * 2.0f;
    };

    // Two allies and an enemy in the allies' zone (1 long: z from -1.5 to -0.5).
    std::vector<Unit*> first = {allies->AddUnit({-2.5f, 0, -1.0f}, {0, 0, 1}, allies->m_UnitPool.Get(), true),
                                allies->AddUnit({-1.5f, 0, -1.0f}, {0, 0, 1}, allies->m_UnitPool.Get(), true),
                                enemies->AddUnit({2.5f, 0, -1.0f}, {0, 0, -1}, enemies->m_UnitPool.Get(), true)};
    Step(10);
    EXPECT_EQ(block->AllyCount(), 2);
    EXPECT_EQ(block->EnemyCount(), 1) << "an enemy found by the allies' zone pushes for the enemies";
    EXPECT_EQ(first[2]->gameObject()->layer(), enemyPusherLayer);
    EXPECT_FLOAT_EQ(zoneLength(), 2.0f) << "1 + 0.5 × the 2 ally pushers: the zone grows with its own side";

    // All three leave; the checks that find nobody keep the length.
    allies->DisableDeathTheatrics = true;
    enemies->DisableDeathTheatrics = true;
    for (Unit* unit : first)
        unit->TakeDamage(100);
    Step(10);
    ASSERT_EQ(block->AllyCount() + block->EnemyCount(), 0);
    EXPECT_FLOAT_EQ(zoneLength(), 2.0f);

    // So an ally beyond a 1-long zone (z -2.4 to -1.8) but inside the kept one is enrolled, and the
    // zone is sized again by the one pusher it now has.
    allies->AddUnit({0.0f, 0, -2.1f}, {0, 0, 1}, allies->m_UnitPool.Get(), true);
    Step(10);
    EXPECT_EQ(block->AllyCount(), 1);
    EXPECT_FLOAT_EQ(zoneLength(), 1.5f);
}

TEST_F(PushableBlockTest, WithoutAPathTheBlockIsPushedForEverAndNeverSinks)
{
    struct Case
    {
        const char* name;
        bool start, end;   // which ends are set
        bool samePoint;    // both at one point
    };
    const Case cases[] = {
        {"NoStart", false, true, false},
        {"NoEnd", true, false, false},
        {"BothEndsAtOnePoint", true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Fresh();
        if (!c.start)
            block->m_PushPathStart = nullptr;
        if (!c.end)
            block->m_PushPathEnd = nullptr;
        if (c.samePoint)
            block->m_PushPathEnd.Get()->SetPosition(block->m_PushPathStart.Get()->position());
        for (int i = 0; i < 10; ++i)
            block->AddPusher(Standing(UnitType::ALLY, i));
        Step(250); // 5 s at 5 units/s: far past where either end stood
        EXPECT_GT(blockObject->transform()->position().z, 20.0f);
        EXPECT_EQ(block->GetElapsedPercent(), 0.0f);
        EXPECT_FALSE(block->m_IsDying);
        EXPECT_TRUE(blockObject->activeSelf());
        EXPECT_EQ(block->AllyCount(), 10);
    }
}
