// Gates: a unit is multiplied once by each gate it crosses, front to back; copies arrive over
// frames; the query box is turned once; surprise gates reveal a weighted choice; shuffles deal the
// multipliers out again.
#include "EffectorsFixture.h"

#include "engine/math/Random.h"
#include "game/interactables/GateMultiplierShuffle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

using namespace engine;

namespace
{
class GateTest : public EffectorsFixture
{
protected:
    void TearDown() override
    {
        Gate::onUnitMultiply.Clear();
        EffectorsFixture::TearDown();
    }
};

TEST_F(GateTest, AUnitCrossingTwoGatesIsMultipliedByEachOnceFrontToBack)
{
    Gate* x2 = MakeGate(5.0f, 2);
    Gate* x3 = MakeGate(10.0f, 3);
    StartRound({x3, x2}); // numbered by depth: x2 is 0, x3 is 1
    std::map<Gate*, int> multiplied;
    std::vector<int32_t> multipliers;
    Gate::onUnitMultiply.Add([&](Unit*, int32_t m) { multipliers.push_back(m); });
    Ally({0.0f, 0.0f, 0.0f});
    Step(200); // 4 s at 5 units/s: past both gates
    ASSERT_EQ(allies->CurrentUnitCount(), 6);
    // x2 multiplied the unit; x3 multiplied it and its copy.
    EXPECT_EQ(multipliers, (std::vector<int32_t>{2, 3, 3}));
    for (Unit* u : LiveAllies())
    {
        EXPECT_EQ(u->m_LastGateIndex, 1);
        EXPECT_GT(u->Transform()->position().z, 10.0f);
    }
}

TEST_F(GateTest, AUnitIsNeverMultipliedByAGateBehindTheLastOneItTook)
{
    struct Case
    {
        int32_t lastIndex;
        int32_t units;
    };
    // The gate is number 2 of its chunk.
    for (const Case c : {Case{-1, 3}, Case{1, 3}, Case{2, 1}, Case{3, 1}})
    {
        RebuildAll();
        Gate* gate = MakeGate(5.0f, 3);
        controller->Init(std::vector<Ref<Effector>>{gate});
        gate->m_Index = 2;
        Unit* u = Ally({0.0f, 0.0f, 0.0f});
        u->m_LastGateIndex = c.lastIndex;
        Step(100);
        EXPECT_EQ(allies->CurrentUnitCount(), c.units) << "last gate index " << c.lastIndex;
    }
}

TEST_F(GateTest, CopiesArriveOneSpawnDelayApartWhereTheUnitWasWithContinuousDetection)
{
    OnlyTheControllerApplies();
    Gate* gate = MakeGate(0.5f, 5);
    // Long enough for the unit to walk a unit's length between two copies.
    gate->m_SpawnDelai = 0.2f;
    StartRound({gate});
    Unit* entering = Ally({0.0f, 0.0f, 0.0f});
    std::vector<Unit*> copies;
    std::vector<float> times;
    allies->onUnitSpawn.Add([&](Unit* u) {
        copies.push_back(u);
        times.push_back(Time::time());
    });
    Vector3 enteredAt{};
    Gate::onUnitMultiply.Add([&](Unit* u, int32_t) { enteredAt = u->Transform()->position(); });
    // Frames of 0.01 s: a fixed step every other frame, copies on the frames their wait ends.
    std::vector<Vector3> placedAt;
    for (int frame = 0; frame < 120; ++frame)
    {
        const std::size_t before = copies.size();
        loop->Tick(0.01f);
        for (std::size_t i = before; i < copies.size(); ++i)
            placedAt.push_back(copies[i]->Transform()->position());
    }
    ASSERT_EQ(copies.size(), 4u);
    for (std::size_t i = 1; i < times.size(); ++i)
    {
        // The first frame whose game time is 0.2 s or more past the previous copy.
        EXPECT_GE(times[i] - times[i - 1], 0.2f - 1e-4f) << "copy " << i;
        EXPECT_LT(times[i] - times[i - 1], 0.2f + 0.01f + 1e-4f) << "copy " << i;
    }
    for (std::size_t i = 0; i < copies.size(); ++i)
    {
        // Placed where the unit was when it was multiplied, not where it walked since (1 unit
        // further for every copy); the physics then pushes the overlapping bodies apart.
        EXPECT_LT(glm::length(placedAt[i] - enteredAt), 0.6f) << "copy " << i;
        EXPECT_TRUE(copies[i]->m_IsContinuousCollision) << "copy " << i;
        EXPECT_EQ(copies[i]->m_ContinuousDuration, Gate::CONTINUOUS_TIME) << "copy " << i;
        EXPECT_EQ(copies[i]->m_LastGateIndex, 0) << "copy " << i;
    }
    EXPECT_EQ(entering->m_ContinuousDuration, Gate::CONTINUOUS_TIME);
}

TEST_F(GateTest, AUnitThatDiesWhileBeingCopiedGivesNoImmortalCopies)
{
    // In both modes the unit is killed after its second copy: the copies made so far stay, no
    // more are made, and every unit left alive can die. In bonus mode the dead unit is back in
    // its pool at once, and may be spawned again as a new unit while the gate still runs.
    for (const bool bonus : {false, true})
    {
        SCOPED_TRACE(bonus ? "bonus mode" : "normal mode");
        RebuildAll();
        OnlyTheControllerApplies();
        if (bonus)
            allies->SetBonusLevelMode();
        Gate* gate = MakeGate(0.5f, 10);
        gate->m_SpawnDelai = 0.1f;
        StartRound({gate});
        Unit* entering = Ally({0.0f, 0.0f, 0.0f});
        int copies = 0;
        allies->onUnitSpawn.Add([&](Unit*) { ++copies; });
        while (copies < 2)
            Step();
        entering->TakeDamage(entering->CurrentLife);
        Step(3);
        // Whatever the pool hands out next, far from the gate.
        Unit* next = Ally({30.0f, 0.0f, -50.0f});
        const bool reused = next == entering;
        Step(100);
        EXPECT_EQ(copies, 3) << "two copies and the next unit" << (reused ? ", the same object again" : "");
        for (Unit* u : LiveAllies())
            EXPECT_GT(u->CurrentLife, 0);
        EXPECT_EQ(allies->CurrentUnitCount(), 3);
    }
}

TEST_F(GateTest, TheQueryBoxIsTheGateTurnedOnce)
{
    OnlyTheControllerApplies();
    // A 4 × 2 × 0.2 gate: a unit 1.8 along its width is inside, one 0.6 in front of it is not
    // (the unit's radius is 0.3, the gate 0.1 deep either side).
    for (const float heading : {0.0f, 30.0f, 90.0f})
    {
        SCOPED_TRACE(heading);
        RebuildAll();
        OnlyTheControllerApplies();
        Gate* gate = MakeGate(10.0f, 1, heading);
        StartRound({gate});
        Transform* t = gate->transform();
        Vector3 along = t->TransformPoint({1.8f, 0.0f, 0.0f});
        Vector3 before = t->TransformPoint({0.0f, 0.0f, -0.6f});
        along.y = before.y = 0.0f;
        Unit* inside = StandingAlly(along);
        Unit* outside = StandingAlly(before);
        Arm();
        EXPECT_EQ(inside->m_LastGateIndex, 0);
        EXPECT_EQ(outside->m_LastGateIndex, -1);
        const Vector3 half = controller->WorldHalfExtents();
        EXPECT_NEAR(half.x, 2.0f, 1e-5f);
        EXPECT_NEAR(half.y, 1.0f, 1e-5f);
        EXPECT_NEAR(half.z, 0.1f, 1e-5f);
    }
}

TEST_F(GateTest, ArmingAndDeadUnitsAreSkippedAndStopEndsTheQueries)
{
    OnlyTheControllerApplies();
    Gate* gate = MakeGate(0.0f, 1, 0.0f, {4.0f, 2.0f, 2.0f});
    StartRound({gate});
    Unit* young = StandingAlly({-1.0f, 0.0f, 0.0f});
    Step(); // 0.02 s: still within its 0.1 s of spawn protection
    EXPECT_EQ(young->m_LastGateIndex, -1);
    Arm();
    EXPECT_EQ(young->m_LastGateIndex, 0);

    // A unit dead inside the gate, its body still there for the death delay, is not taken.
    controller->Stop();
    Unit* dying = StandingAlly({0.0f, 0.0f, 0.0f});
    Arm();
    dying->TakeDamage(dying->CurrentLife);
    controller->Init(std::vector<Ref<Effector>>{gate});
    Step();
    EXPECT_EQ(dying->m_LastGateIndex, -1);
    EXPECT_TRUE(dying->gameObject()->activeInHierarchy()) << "still waiting out its death delay";

    controller->Stop();
    Unit* later = StandingAlly({1.0f, 0.0f, 0.0f});
    Step(20);
    EXPECT_EQ(later->m_LastGateIndex, -1) << "no effector works between rounds";
    EXPECT_FALSE(controller->IsActive());
}

TEST_F(GateTest, ASwitchedOffGateStopsItsCopiesAndOnlyMarks)
{
    OnlyTheControllerApplies();
    Gate* gate = MakeGate(0.5f, 10);
    gate->m_SpawnDelai = 0.1f;
    StartRound({gate});
    Ally({0.0f, 0.0f, 0.0f});
    while (allies->CurrentUnitCount() < 3)
        Step();
    gate->SetIsActive(false);
    Step(100);
    EXPECT_EQ(allies->CurrentUnitCount(), 3);
    Unit* marked = Ally({1.0f, 0.0f, 0.0f});
    Step(100);
    EXPECT_EQ(marked->m_LastGateIndex, 0);
    EXPECT_EQ(allies->CurrentUnitCount(), 4);
}

TEST_F(GateTest, TheLabelShowsTheMultiplierAndAMultiplierOfOneOnlyMarks)
{
    OnlyTheControllerApplies();
    Gate* gate = MakeGate(0.5f, 5);
    EXPECT_EQ(gate->m_MultiplierTexts[0]->text(), "x5");
    gate->SetMultiplier(1);
    EXPECT_EQ(gate->m_MultiplierTexts[0]->text(), "x1");
    gate->SetMultiplier(0); // refused
    EXPECT_EQ(gate->CurrentMultiplier(), 1u);
    StartRound({gate});
    Unit* u = Ally({0.0f, 0.0f, 0.0f});
    Step(50);
    EXPECT_EQ(u->m_LastGateIndex, 0);
    EXPECT_EQ(allies->CurrentUnitCount(), 1);
}

TEST(SurpriseGateDraw, WeightedIndicesFollowTheirWeights)
{
    Random::InitState(7);
    struct Case
    {
        std::vector<int32_t> weights;
        std::vector<double> shares; // expected share of each index
    };
    const std::vector<Case> cases = {
        {{0, 0, 5}, {0.0, 0.0, 1.0}},
        {{1, 1}, {0.5, 0.5}},
        {{1, 3}, {0.25, 0.75}},
        {{0, 0}, {0.0, 1.0}}, // all 0: the last
        {{4}, {1.0}},
    };
    for (const Case& c : cases)
    {
        std::vector<int> counts(c.weights.size(), 0);
        const int draws = 4000;
        for (int i = 0; i < draws; ++i)
            ++counts[static_cast<std::size_t>(SurpriseGate::GetRandomWeightedIndex(c.weights))];
        for (std::size_t i = 0; i < counts.size(); ++i)
            EXPECT_NEAR(counts[i] / static_cast<double>(draws), c.shares[i], 0.03) << "index " << i;
    }
    EXPECT_EQ(SurpriseGate::GetRandomWeightedIndex({}), -1) << "no candidates: nothing is chosen";
}

class SurpriseGateTest : public GateTest
{
protected:
    // A surprise gate at z with two candidate gates at the same spot, x2 and x3 with the weights.
    SurpriseGate* MakeSurprise(float z, int32_t weightX2, int32_t weightX3)
    {
        m_X2 = MakeGate(z, 2);
        m_X3 = MakeGate(z, 3);
        return Author([&] {
            auto* s = Zone<SurpriseGate>("Surprise", z);
            s->m_Collider = s->m_EffectCollider;
            GameObject* visual = scene().CreateGameObject("?");
            visual->transform()->SetParent(s->transform(), false);
            s->m_SurpriseGateVisual = visual;
            s->m_Gates = {WeightedGate{weightX2, m_X2}, WeightedGate{weightX3, m_X3}};
            return s;
        });
    }
    Gate* m_X2 = nullptr;
    Gate* m_X3 = nullptr;
};

TEST_F(SurpriseGateTest, TheFirstUnitRevealsTheChosenGateAndLaterUnitsPassThroughIt)
{
    OnlyTheControllerApplies();
    SurpriseGate* surprise = MakeSurprise(3.0f, 0, 5);
    StartRound({surprise, m_X2, m_X3});
    EXPECT_EQ(surprise->randomGateIndex, 1);
    EXPECT_FALSE(m_X2->gameObject()->activeSelf());
    EXPECT_FALSE(m_X3->gameObject()->activeSelf());
    EXPECT_TRUE(surprise->m_SurpriseGateVisual->activeSelf());

    Ally({0.0f, 0.0f, 0.0f});
    Step(100);
    EXPECT_TRUE(surprise->IsTriggered);
    EXPECT_TRUE(m_X3->gameObject()->activeSelf());
    EXPECT_FALSE(m_X2->gameObject()->activeSelf());
    EXPECT_FALSE(surprise->m_SurpriseGateVisual->activeSelf());
    EXPECT_FALSE(surprise->m_Collider->IsEnabled());
    EXPECT_EQ(allies->CurrentUnitCount(), 3) << "the first unit is multiplied by the revealed gate at once";

    // A later unit takes the revealed gate like any other; the surprise is spent.
    Ally({1.5f, 0.0f, 0.0f});
    Step(100);
    EXPECT_EQ(allies->CurrentUnitCount(), 6);

    // Enabled again, it re-arms and draws again.
    surprise->SetEnabled(false);
    surprise->SetEnabled(true);
    EXPECT_FALSE(surprise->IsTriggered);
    EXPECT_FALSE(m_X3->gameObject()->activeSelf());
    EXPECT_TRUE(surprise->m_SurpriseGateVisual->activeSelf());
}

TEST_F(SurpriseGateTest, WithoutCandidatesNothingIsRevealed)
{
    OnlyTheControllerApplies();
    SurpriseGate* surprise = MakeSurprise(3.0f, 1, 1);
    surprise->m_Gates.clear();
    surprise->SetEnabled(false);
    surprise->SetEnabled(true);
    EXPECT_EQ(surprise->randomGateIndex, -1);
    StartRound({surprise});
    Ally({0.0f, 0.0f, 0.0f});
    Step(100);
    EXPECT_FALSE(surprise->IsTriggered);
    EXPECT_EQ(allies->CurrentUnitCount(), 1);
}

TEST_F(GateTest, AShuffleKeepsOrSwapsTwoMultipliers)
{
    std::map<std::pair<uint32_t, uint32_t>, int> outcomes;
    for (uint32_t seed = 1; seed <= 40; ++seed)
    {
        RebuildAll();
        Random::InitState(seed);
        Gate* a = MakeGate(5.0f, 2);
        Gate* b = MakeGate(5.0f, 10, 0.0f, {4.0f, 2.0f, 0.2f}, 5.0f);
        Author([&] {
            auto* shuffle = scene().CreateGameObject("Shuffle")->AddComponent<GateMultiplierShuffle>();
            shuffle->m_Gates = {a, b};
            return shuffle;
        });
        Step(); // starts: shuffles
        ++outcomes[{a->CurrentMultiplier(), b->CurrentMultiplier()}];
        EXPECT_EQ(a->m_MultiplierTexts[0]->text(), "x" + std::to_string(a->CurrentMultiplier()));
    }
    EXPECT_EQ(outcomes.size(), 2u);
    EXPECT_GT((outcomes[{2u, 10u}]), 0);
    EXPECT_GT((outcomes[{10u, 2u}]), 0);
}
} // namespace
