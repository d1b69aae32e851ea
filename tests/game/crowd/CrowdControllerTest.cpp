#include "CrowdFixture.h"

#include "game/crowd/PooledVisualFX.h"
#include "game/interactables/Effector.h"

#include <algorithm>
#include <vector>

using namespace engine;

namespace
{
class CrowdControllerTest : public CrowdFixture
{
protected:
    // Allies in a row far from anything they could fight or target.
    std::vector<Unit*> AllyRow(int n, float z = -100.0f)
    {
        std::vector<Unit*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(Ally({2.0f * static_cast<float>(i), 0.0f, z}));
        return out;
    }
    int DeathFXPlayed()
    {
        std::vector<PooledVisualFX*> fx;
        scene().FindObjectsOfType(fx, true);
        int plays = 0;
        for (PooledVisualFX* f : fx)
            if (f->PoolData == prefabs.m_AllyDeathFXPool.get())
                plays += f->PlayCount();
        return plays;
    }
};

TEST_F(CrowdControllerTest, PassCursorsAdvanceByTheirBudgetAndWrapAtTheStepStartCount)
{
    struct Case
    {
        int units, steps;
        int overlap, velocity;
        int64_t targeting; // not wrapped by the step
    };
    const std::vector<Case> cases = {
        {120, 1, 50, 0, 50},    // the count caps the velocity pass at 120: a full turn
        {120, 3, 30, 0, 150},   // 150 mod 120
        {250, 1, 50, 200, 50},
        {250, 2, 100, 150, 100}, // 400 mod 250
        {250, 6, 50, 200, 300},  // 300 and 1200 mod 250
        {30, 1, 0, 0, 30},       // every pass capped by the count
    };
    for (const Case& c : cases)
    {
        Rebuild();
        AllyRow(c.units);
        Arm();
        // Measure from where the arming steps left the cursors.
        const int32_t o0 = allies->OverlapIndex();
        const int32_t v0 = allies->VelocityIndex();
        const int64_t t0 = allies->TargetingIndex();
        Step(c.steps);
        EXPECT_EQ(allies->OverlapIndex(), (o0 + c.overlap) % c.units) << c.units << " units, " << c.steps << " steps";
        EXPECT_LT(allies->OverlapIndex(), c.units) << "wrapped at the end of the step";
        EXPECT_EQ((allies->VelocityIndex() - v0 + 1000 * c.units) % c.units, c.velocity)
            << c.units << " units, " << c.steps << " steps";
        EXPECT_EQ(allies->TargetingIndex() - t0, c.targeting) << c.units << " units, " << c.steps << " steps";
        const CrowdPassCounts& last = allies->LastStepCounts();
        EXPECT_EQ(last.m_FightChecks, std::min(c.units, 50));
        EXPECT_EQ(last.m_VelocityRefreshes, std::min(c.units, 200));
        EXPECT_EQ(last.m_TargetSearches, std::min(c.units, 50));
    }
}

TEST_F(CrowdControllerTest, AnUnarmedUnitUnderTheOverlapCursorHoldsIt)
{
    allies->m_OverlapBudgetPerFrame = 3;
    AllyRow(5);
    Arm();
    // With 5 units and a budget of 3 the cursor visits 3, 1, 4, 2, 0, 3…
    for (int i = 0; i < 5 && allies->OverlapIndex() != 3; ++i)
        Step();
    ASSERT_EQ(allies->OverlapIndex(), 3);
    Ally({0, 0, -200}); // slot 5, armed 0.1 s from now
    Step();
    EXPECT_EQ(allies->OverlapIndex(), 5) << "slots 3 and 4 checked, then stuck on the new unit";
    Step();
    EXPECT_EQ(allies->OverlapIndex(), 5);
    Arm();
    EXPECT_NE(allies->OverlapIndex(), 5);
}

TEST_F(CrowdControllerTest, AUnitWithATargetHoldsTheTargetingCursor)
{
    allies->m_TargetingBudgetPerFrame = 1;
    std::vector<Unit*> row = AllyRow(3, 0.0f);
    Enemy({0, 0, 6}); // within 12 of every ally
    Arm();
    // Each step one ally found the enemy; now all three have it and the cursor stands.
    const int64_t stuck = allies->TargetingIndex();
    Step(3);
    EXPECT_EQ(allies->TargetingIndex(), stuck);
    for (Unit* u : row)
        EXPECT_TRUE(u->Target) << "every ally targets the enemy";
}

TEST_F(CrowdControllerTest, WithNoUnitsThePassesKeepTheirCursorsAndTheWaitingListStillRuns)
{
    std::vector<Unit*> row = AllyRow(7);
    Arm();
    Step();
    const int32_t overlap = allies->OverlapIndex();
    const int32_t velocity = allies->VelocityIndex();
    const int64_t targeting = allies->TargetingIndex();
    allies->ClearUnits();
    ASSERT_EQ(allies->CurrentUnitCount(), 0);
    Step(15);
    EXPECT_EQ(allies->OverlapIndex(), overlap);
    EXPECT_EQ(allies->VelocityIndex(), velocity);
    EXPECT_EQ(allies->TargetingIndex(), targeting);
    for (Unit* u : row)
        EXPECT_TRUE(InPool(u));
}

TEST_F(CrowdControllerTest, ADeadUnitWaitsOutTheDelayThenGoesBackToItsPool)
{
    Unit* u = Ally({0, 0, -50});
    Arm();
    const float diedAt = Time::time();
    u->Die();
    EXPECT_EQ(allies->CurrentUnitCount(), 0);
    EXPECT_TRUE(u->m_RB->isKinematic());
    while (Time::time() < diedAt + 0.18f)
    {
        Step();
        ASSERT_FALSE(InPool(u)) << "returned early, at " << Time::time() - diedAt << " s";
    }
    Step(3);
    EXPECT_TRUE(InPool(u));
    EXPECT_EQ(DeathFXPlayed(), 1);
    // The death puff goes back to its pool by itself once its lifetime is over.
    EXPECT_EQ(pools->UsedCount(prefabs.m_AllyDeathFXPool.get()), 1u);
    Step(25);
    EXPECT_EQ(pools->UsedCount(prefabs.m_AllyDeathFXPool.get()), 0u);
}

TEST_F(CrowdControllerTest, BonusModeReturnsAtTheEndOfTheFollowingStep)
{
    allies->SetBonusLevelMode();
    enemies->SetBonusLevelMode();
    Unit* ally = Ally({0, 0, 0});
    Unit* enemy = Enemy({0, 0, 0.6f});
    int deathStep = -1, step = 0;
    allies->onUnitDie.Add([&] { deathStep = step; });
    for (; step < 20 && deathStep < 0; ++step)
        Step();
    ASSERT_GE(deathStep, 0) << "the two never fought";
    // The step after the one they died in has not run yet: both are still in the scene.
    EXPECT_FALSE(InPool(ally));
    EXPECT_FALSE(InPool(enemy));
    Step();
    EXPECT_TRUE(InPool(ally));
    EXPECT_TRUE(InPool(enemy));
}

TEST_F(CrowdControllerTest, WithoutTheatricsADeathIsReturnedInTheSameStepWithNoEffect)
{
    allies->DisableDeathTheatrics = true;
    Unit* ally = Ally({0, 0, 0});
    Unit* enemy = Enemy({0, 0, 0.6f});
    bool returnedAtDeath = false;
    int deaths = 0;
    allies->onUnitDie.Add([&] { ++deaths; });
    for (int i = 0; i < 20 && deaths == 0; ++i)
        Step();
    ASSERT_EQ(deaths, 1);
    returnedAtDeath = InPool(ally);
    EXPECT_TRUE(returnedAtDeath) << "the check at the end of the step took it";
    EXPECT_EQ(DeathFXPlayed(), 0);
    EXPECT_FALSE(enemy->IsAlive());
}

TEST_F(CrowdControllerTest, ADirectSecondDeathIsNotTakenTwice)
{
    Unit* u = Ally({0, 0, -50});
    int deaths = 0;
    allies->onUnitDie.Add([&] { ++deaths; });
    u->Die();
    u->Die();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(allies->WaitingList().Count(), 1);
    Step(20);
    EXPECT_TRUE(InPool(u));
    // The copy is in its pool once: the next two spawns are two different copies.
    Unit* a = Ally({0, 0, 0});
    Unit* b = Ally({1, 0, 0});
    EXPECT_NE(a, b);
}

TEST_F(CrowdControllerTest, TimedClearOverOneSecondKillsTwoPerFrame)
{
    AllyRow(90);
    int cleared = 0;
    allies->ClearUnits(1.0f, [&] { ++cleared; }, 0.0f);
    EXPECT_EQ(allies->CurrentUnitCount(), 88) << "the first batch runs inside the call";
    for (int frame = 1; frame <= 44; ++frame)
    {
        loop->Tick(1.0f / 60.0f);
        ASSERT_EQ(allies->CurrentUnitCount(), 88 - 2 * frame) << "frame " << frame;
    }
    EXPECT_EQ(cleared, 0);
    loop->Tick(1.0f / 60.0f);
    EXPECT_EQ(cleared, 1) << "the immediate clear and the callback follow the 45th batch";
}

TEST_F(CrowdControllerTest, ShortTimedClearCountsEmptyAttemptsAndEndsOnSchedule)
{
    struct Case
    {
        int spawnedAfterTheCall;   // units added once the clear has started
        std::vector<int> counts;   // live units after each following frame
    };
    // 10 units over 0.05 s: 4 per frame. Without newcomers the third batch kills 2 and makes 2
    // empty attempts; newcomers are killed by the batches or, at the end, by the immediate clear.
    const std::vector<Case> cases = {{0, {2, 0, 0}}, {3, {5, 1, 0}}};
    for (const Case& c : cases)
    {
        Rebuild();
        AllyRow(10);
        int cleared = 0;
        allies->ClearUnits(0.05f, [&] { ++cleared; }, 0.0f);
        EXPECT_EQ(allies->CurrentUnitCount(), 6);
        AllyRow(c.spawnedAfterTheCall, -300.0f);
        for (std::size_t frame = 0; frame < c.counts.size(); ++frame)
        {
            loop->Tick(1.0f / 60.0f);
            EXPECT_EQ(allies->CurrentUnitCount(), c.counts[frame]) << c.spawnedAfterTheCall << ", frame " << frame;
            EXPECT_EQ(cleared, frame == 2 ? 1 : 0) << c.spawnedAfterTheCall << ", frame " << frame;
        }
    }
}

TEST_F(CrowdControllerTest, ASecondTimedClearCancelsTheFirstWithoutItsCallback)
{
    AllyRow(90);
    int first = 0, second = 0;
    allies->ClearUnits(1.0f, [&] { ++first; }, 0.0f);
    loop->Tick(1.0f / 60.0f);
    ASSERT_EQ(allies->CurrentUnitCount(), 86);
    allies->ClearUnits(0.05f, [&] { ++second; }, 0.0f); // 86 alive: 29 per frame
    EXPECT_EQ(allies->CurrentUnitCount(), 57);
    for (int i = 0; i < 60; ++i)
        loop->Tick(1.0f / 60.0f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(allies->CurrentUnitCount(), 0);
}

TEST_F(CrowdControllerTest, TimedClearWaitsItsDelayFirst)
{
    AllyRow(4);
    int cleared = 0;
    allies->ClearUnits(0.05f, [&] { ++cleared; }, 0.1f);
    EXPECT_EQ(allies->CurrentUnitCount(), 4);
    loop->Tick(0.05f);
    EXPECT_EQ(allies->CurrentUnitCount(), 4);
    for (int i = 0; i < 6; ++i)
        loop->Tick(0.05f);
    EXPECT_EQ(allies->CurrentUnitCount(), 0);
    EXPECT_EQ(cleared, 1);
}

TEST_F(CrowdControllerTest, ATimedClearWithNoDurationClearsAtOnceInsteadOfDividingByZero)
{
    AllyRow(5);
    int cleared = 0;
    allies->ClearUnits(0.0f, [&] { ++cleared; }, 0.0f);
    EXPECT_EQ(allies->CurrentUnitCount(), 0);
    loop->Tick(1.0f / 60.0f);
    EXPECT_EQ(cleared, 1);
}

TEST_F(CrowdControllerTest, ABigUnitClonesFromTheBigPoolWithItsLifeAndGateIndex)
{
    Unit* big = allies->AddUnit({0, 0, 0}, {0, 0, 1}, allies->m_UnitBigPool.Get(), false);
    big->CurrentLife = 7;
    big->m_LastGateIndex = 2;
    big->Boost(10.0f, 1.0f);
    int multiplied = 0;
    std::vector<Unit*> spawned;
    allies->onUnitMultiplyEvent.Add([&] { ++multiplied; });
    allies->onUnitSpawn.Add([&](Unit* u) { spawned.push_back(u); });
    Unit* clone = allies->AddUnit(big);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->m_PoolObject->PoolType(), prefabs.m_BigAllyUnitPool.get());
    EXPECT_EQ(clone->CurrentLife, 7);
    EXPECT_EQ(clone->m_MaxLife, big->m_MaxLife);
    EXPECT_EQ(clone->m_LastGateIndex, 2);
    EXPECT_TRUE(clone->IsBoosting);
    EXPECT_FLOAT_EQ(clone->BoostStartTime, big->BoostStartTime);
    EXPECT_FLOAT_EQ(clone->transform()->localScale().x, big->transform()->localScale().x);
    EXPECT_EQ(multiplied, 1);
    EXPECT_EQ(spawned, (std::vector<Unit*>{clone}));
    EXPECT_EQ(allies->CurrentUnitCount(), 2);
}

// A gate that clones the unit passing through it, as multiplying gates do.
class CloningGate : public Effector
{
public:
    std::vector<bool> alive; // whether each unit was alive when the effect applied
    void ApplyEffect(Unit* _Unit) override
    {
        Effector::ApplyEffect(_Unit);
        alive.push_back(_Unit->IsAlive());
        _Unit->m_CrowdController->AddUnit(_Unit);
    }
};

// A unit that joins the crowd during a step (a gate's copy) does not shift where the cursors wrap:
// they wrap by the count the step started with, so a full turn of four lands where it began.
class CopyOnceGate : public Effector
{
public:
    int copies = 0;
    void ApplyEffect(Unit* _Unit) override
    {
        Effector::ApplyEffect(_Unit);
        if (copies++ == 0)
            _Unit->m_CrowdController->AddUnit(_Unit);
    }
};

TEST_F(CrowdControllerTest, ACopyMadeDuringTheStepLeavesTheWrapAtTheStartCount)
{
    allies->m_OverlapBudgetPerFrame = 4;
    allies->m_VelocityCheckBudgetPerFrame = 4;
    std::vector<Unit*> row = AllyRow(4);
    Arm();
    Step(2); // full turns: every cursor back where the arming left it
    const int32_t o0 = allies->OverlapIndex();
    const int32_t v0 = allies->VelocityIndex();
    GameObject* gateObject = scene().CreateGameObject("Gate");
    gateObject->SetLayer(CrowdLayers::EFFECTOR);
    auto* gate = gateObject->AddComponent<CopyOnceGate>();
    gateObject->AddComponent<SphereCollider>()->SetRadius(0.3f);
    gateObject->transform()->SetPosition(row[0]->transform()->position());
    gate->m_Index = 0;
    Step();
    ASSERT_EQ(gate->copies, 1);
    ASSERT_EQ(allies->CurrentUnitCount(), 5) << "the copy joined during the step";
    EXPECT_EQ(allies->OverlapIndex(), o0);
    EXPECT_EQ(allies->VelocityIndex(), v0);
}

TEST_F(CrowdControllerTest, AUnitKilledInAFightCheckIsNotMultipliedByAGateInTheSameCheck)
{
    // The ally overlaps an enemy and a gate at once, and the query reports the enemy (a body)
    // before the gate (a static collider): the ally dies in the exchange, and a dead ally must not
    // be cloned (its clones would have life 0 and could never die).
    GameObject* gateObject = scene().CreateGameObject("Gate");
    gateObject->SetLayer(CrowdLayers::EFFECTOR);
    auto* gate = gateObject->AddComponent<CloningGate>();
    gateObject->AddComponent<SphereCollider>()->SetRadius(0.5f);
    gate->m_Index = 0;
    Unit* ally = Ally({0, 0, 0});
    Unit* enemy = Enemy({0, 0, 0.3f});
    ally->m_MaxLife = 1;
    enemy->m_MaxLife = 5;
    ally->Init();
    enemy->Init();
    // Pinned, so that neither walking nor the contact between them moves them apart before the
    // fight check meets them where the case puts them.
    ally->m_RB->SetKinematic(true);
    enemy->m_RB->SetKinematic(true);
    Arm();
    Step();
    ASSERT_FALSE(ally->IsAlive()) << "the case needs the ally killed by the enemy in this check";
    EXPECT_TRUE(gate->alive.empty()) << "the gate met a unit already dead";
    for (int i = 0; i < allies->CurrentUnitCount(); ++i)
        EXPECT_TRUE(allies->Storage().GetUnit(i)->IsAlive());
    EXPECT_EQ(allies->CurrentUnitCount(), 0) << "neither the dead ally nor a clone of it is live";
}

TEST_F(CrowdControllerTest, LivesExchangeInTheFightAndTheLoserGoesBackToItsPool)
{
    struct Case
    {
        int32_t ally, enemy, allyAfter, enemyAfter;
    };
    const std::vector<Case> cases = {{5, 2, 3, 0}, {1, 1, 0, 0}, {2, 6, 0, 4}};
    for (const Case& c : cases)
    {
        Rebuild();
        Unit* a = Ally({0, 0, 0});
        Unit* e = Enemy({0, 0, 0.6f});
        a->m_MaxLife = c.ally;
        e->m_MaxLife = c.enemy;
        a->Init();
        e->Init();
        Arm();
        Step(2);
        EXPECT_EQ(a->CurrentLife, c.allyAfter) << c.ally << " vs " << c.enemy;
        EXPECT_EQ(e->CurrentLife, c.enemyAfter) << c.ally << " vs " << c.enemy;
        Step(15);
        EXPECT_EQ(InPool(a), c.allyAfter == 0);
        EXPECT_EQ(InPool(e), c.enemyAfter == 0);
        EXPECT_EQ(allies->CurrentUnitCount() + enemies->CurrentUnitCount(),
                  (c.allyAfter > 0 ? 1 : 0) + (c.enemyAfter > 0 ? 1 : 0));
    }
}
} // namespace
