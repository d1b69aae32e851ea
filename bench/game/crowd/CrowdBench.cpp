// Two crowds of N units each (N = 250, 1000, 2500, 5000), spawned from pools facing each other in
// one walled arena and fighting, with every dead unit replaced at the back of its block so the
// fight goes on at a constant head count. Each benchmark iteration is one frame of exactly one
// 20 ms fixed step; the step is split into the crowd passes (both controllers' per-step work,
// their overlap queries included) and the physics step. Heap allocations are counted over the
// measured steps, after a warm-up in which the crowds meet and every pool, list and buffer has
// grown to its working size.
//
// The arena grows with N so that the crowds are as dense at every N (units 0.8 apart). Each N
// runs in two arenas:
// - fixed front: blocks as wide as the 250-per-side blocks (23 units a row), deeper as N grows,
//   as the game's portrait arenas are (a fixed width, longer for a bigger battle). The same
//   number of units fight and die per step at every N, so only the head count changes: this is
//   the arena the flatness goal is measured in.
// - widening front: blocks about twice as wide as deep, so the front grows with √N and with it
//   the fights and deaths per step (about 3 per step at 250 per side, 20 at 5000), whose handling
//   (pool returns, effects) is work the budgets bound but do not hold constant.
//
// Goals: once the passes run at their budgets their cost no longer grows with N, the whole step at
// 2500 per side fits well inside the 20 ms fixed step, and the steady state allocates nothing.
#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/loop/Loop.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "game/crowd/CrowdBattle.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/CrowdPrefabFactory.h"
#include "support/AllocationCounter.h"
#include "support/Targets.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>
#include <vector>

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace
{
constexpr float FIXED_STEP = 0.02f;
constexpr int WARM_UP_STEPS = 250; // 5 s: the fronts meet after about 1 s and the fight settles
constexpr int MEASURED_STEPS = 250;
// Front of the fixed-front arena: the spawn block width of the smallest battle.
constexpr int SMALLEST_N = 250;
enum Front
{
    FIXED_FRONT = 0,
    WIDENING_FRONT = 1
};

// The game's content folder, loaded once: the unit and effect prefabs and their pools.
const AssetDatabase& Content()
{
    static AssetDatabase* content = [] {
        auto* db = new AssetDatabase();
        for (const ContentFault& fault : CrowdPrefabFactory::LoadContent(*db, std::string(VARNOCK_SOURCE_DIR) + "/content"))
            std::fprintf(stderr, "%s\n", fault.ToString().c_str());
        return db;
    }();
    return *content;
}

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Runs both controllers' per-step work itself, so the benchmark can time it apart from the rest
// of the step. The controllers are disabled so the frame loop does not run them a second time.
class PassDriver : public Component
{
public:
    Ref<CrowdController> m_Allies, m_Enemies;
    Clock::duration m_Elapsed{};
    Clock::duration m_PhysicsSync{};
    uint64_t m_Allocations = 0;
    int m_MaxIterations = 0;
    // Units the fight and target passes processed, both sides, summed over the steps: what the
    // passes actually did (a unit still arming holds the fight cursor, one with a target the
    // target cursor, so either may do less than its budget).
    int64_t m_FightChecks = 0, m_TargetSearches = 0;
    // Each measured step's passes, seconds (room taken before the measured steps).
    std::vector<double> m_StepSeconds;
    bool m_Recording = false;
    void FixedUpdate() override
    {
        // The world reads every transform that changed since the last step once per step, at the
        // first query; that read is physics work, so it is done (and timed as physics) here,
        // before the passes' own queries.
        const auto sync = Clock::now();
        Physics::SyncTransforms();
        m_PhysicsSync += Clock::now() - sync;
        const bench::AllocationScope allocations;
        const auto start = Clock::now();
        if (CrowdController* a = m_Allies.Get())
            a->FixedUpdate();
        if (CrowdController* e = m_Enemies.Get())
            e->FixedUpdate();
        const Clock::duration elapsed = Clock::now() - start;
        m_Elapsed += elapsed;
        m_Allocations += allocations.Count();
        if (m_Recording && m_StepSeconds.size() < m_StepSeconds.capacity())
            m_StepSeconds.push_back(Seconds(elapsed));
        for (const CrowdController* c : {m_Allies.Get(), m_Enemies.Get()})
            if (c)
            {
                m_FightChecks += c->LastStepCounts().m_FightChecks;
                m_TargetSearches += c->LastStepCounts().m_TargetSearches;
            }
        for (const CrowdController* c : {m_Allies.Get(), m_Enemies.Get()})
            if (c)
                m_MaxIterations = std::max({m_MaxIterations, c->LastStepCounts().m_FightChecks,
                                            c->LastStepCounts().m_VelocityRefreshes,
                                            c->LastStepCounts().m_TargetSearches});
    }
};

// The physics step, timed.
class TimedPhysics : public IFixedStepSystem
{
public:
    explicit TimedPhysics(IFixedStepSystem& inner) : m_Inner(inner) {}
    void Step(float dt) override
    {
        const bench::AllocationScope allocations;
        const auto start = Clock::now();
        m_Inner.Step(dt);
        m_Elapsed += Clock::now() - start;
        m_Allocations += allocations.Count();
    }
    void DispatchEvents() override { m_Inner.DispatchEvents(); }
    Clock::duration m_Elapsed{};
    uint64_t m_Allocations = 0;

private:
    IFixedStepSystem& m_Inner;
};

struct Result
{
    double passesMs = 0, physicsMs = 0, stepMs = 0, allocationsPerStep = 0, killsPerStep = 0;
    // The median step's passes, beside the mean: a gap between them shows costly steps (bursts of
    // deaths or searches, or another process taking the core).
    double passesMedianMs = 0;
    double passAllocationsPerStep = 0, physicsAllocationsPerStep = 0;
    int maxIterations = 0; // the most units any pass of either side processed in one step
    double fightChecksPerStep = 0, targetSearchesPerStep = 0; // both sides together
};
// By (front, N).
std::map<std::pair<int, int>, Result>& Results()
{
    static std::map<std::pair<int, int>, Result> results;
    return results;
}

void BM_CrowdBattleStep(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const int front = static_cast<int>(state.range(1));
    Time::Reset();
    Random::InitState(1);
    auto scene = std::make_unique<Scene>("CrowdBench");
    Scene::SetActive(scene.get());
    FrameLoop loop(*scene);
    // The world of the scene, stepped through the timing wrapper rather than registered itself.
    auto physics = std::make_unique<PhysicsWorld>(*scene);
    TimedPhysics timedPhysics(*physics);
    loop.AddFixedStepSystem(&timedPhysics);

    CrowdBattleSettings settings;
    settings.m_UnitsPerSide = n;
    settings.m_Reinforce = true;
    if (front == FIXED_FRONT)
        settings.m_Columns = CrowdBattle::ColumnsFor(SMALLEST_N);
    std::string error;
    CrowdBattle* battle = CrowdBattle::Create(*scene, Content(), settings, error);
    if (!battle)
    {
        state.SkipWithError(("the crowd's content: " + error).c_str());
        Scene::SetActive(nullptr);
        return;
    }
    auto* driver = scene->CreateGameObject("PassDriver")->AddComponent<PassDriver>();
    driver->m_Allies = battle->Allies();
    driver->m_Enemies = battle->Enemies();
    battle->Allies()->SetEnabled(false);
    battle->Enemies()->SetEnabled(false);

    for (int i = 0; i < WARM_UP_STEPS; ++i)
        loop.Tick(FIXED_STEP);

    driver->m_Elapsed = {};
    driver->m_PhysicsSync = {};
    driver->m_Allocations = 0;
    driver->m_MaxIterations = 0;
    driver->m_FightChecks = driver->m_TargetSearches = 0;
    driver->m_StepSeconds.reserve(MEASURED_STEPS);
    driver->m_Recording = true;
    timedPhysics.m_Allocations = 0;
    timedPhysics.m_Elapsed = {};
    const CrowdBattleCounts before = battle->Counts();
    Clock::duration stepTime{};
    int steps = 0;
    uint64_t allocated = 0;
    for (auto _ : state)
    {
        // Counted around the step alone: the benchmark library's own loop may allocate.
        const bench::AllocationScope allocations;
        const auto start = Clock::now();
        loop.Tick(FIXED_STEP);
        stepTime += Clock::now() - start;
        allocated += allocations.Count();
        ++steps;
    }
    const CrowdBattleCounts after = battle->Counts();
    driver->m_Recording = false;

    Result r;
    r.passesMs = 1000.0 * Seconds(driver->m_Elapsed) / steps;
    std::vector<double>& perStep = driver->m_StepSeconds;
    if (!perStep.empty())
    {
        std::nth_element(perStep.begin(), perStep.begin() + static_cast<std::ptrdiff_t>(perStep.size() / 2), perStep.end());
        r.passesMedianMs = 1000.0 * perStep[perStep.size() / 2];
    }
    r.physicsMs = 1000.0 * Seconds(timedPhysics.m_Elapsed + driver->m_PhysicsSync) / steps;
    r.stepMs = 1000.0 * Seconds(stepTime) / steps;
    r.allocationsPerStep = static_cast<double>(allocated) / steps;
    r.passAllocationsPerStep = static_cast<double>(driver->m_Allocations) / steps;
    r.physicsAllocationsPerStep = static_cast<double>(timedPhysics.m_Allocations) / steps;
    r.maxIterations = driver->m_MaxIterations;
    r.killsPerStep = static_cast<double>((after.m_AlliesKilled + after.m_EnemiesKilled) -
                                         (before.m_AlliesKilled + before.m_EnemiesKilled)) /
                     steps;
    r.fightChecksPerStep = static_cast<double>(driver->m_FightChecks) / steps;
    r.targetSearchesPerStep = static_cast<double>(driver->m_TargetSearches) / steps;
    Results()[{front, n}] = r;
    state.counters["passes_ms"] = r.passesMs;
    state.counters["passes_median_ms"] = r.passesMedianMs;
    state.counters["physics_ms"] = r.physicsMs;
    state.counters["step_ms"] = r.stepMs;
    state.counters["allocs_per_step"] = r.allocationsPerStep;
    state.counters["pass_allocs_per_step"] = r.passAllocationsPerStep;
    state.counters["physics_allocs_per_step"] = r.physicsAllocationsPerStep;
    state.counters["deaths_per_step"] = r.killsPerStep;
    state.counters["max_pass_iterations"] = r.maxIterations;
    state.counters["fight_checks_per_step"] = static_cast<double>(driver->m_FightChecks) / steps;
    state.counters["target_searches_per_step"] = static_cast<double>(driver->m_TargetSearches) / steps;
    state.counters["live"] = after.m_AlliesLive + after.m_EnemiesLive;

    loop.RemoveFixedStepSystem(&timedPhysics);
    physics.reset();
    Scene::SetActive(nullptr);
    scene.reset();
}
BENCHMARK(BM_CrowdBattleStep)
    ->ArgNames({"per_side", "widening_front"})
    ->ArgsProduct({{250, 1000, 2500, 5000}, {FIXED_FRONT, WIDENING_FRONT}})
    ->Iterations(MEASURED_STEPS)
    ->Unit(benchmark::kMillisecond);

void RecordGoals()
{
    const auto& results = Results();
    auto has = [&](int front, int n) { return results.count({front, n}) != 0; };
    for (int front : {FIXED_FRONT, WIDENING_FRONT})
        for (int n : {250, 1000, 2500, 5000})
            if (!has(front, n))
                return;
    auto at = [&](int front, int n) -> const Result& { return results.at({front, n}); };

    // Flat: once the passes run at their budgets, more units cost them nothing more. The rules
    // keep a small crowd's passes below their budgets (a unit in its first 0.1 s holds the fight
    // cursor, and with 250 per side the cursor comes round to fresh reinforcements every few
    // steps), so the work per step rises from 250 to 2500 per side and then stops; the goal
    // compares 5000 per side with 1000, in the arena where only the head count changes (mean
    // over the measured steps), and the line gives the 250 figure and the work behind each.
    const Result& small = at(FIXED_FRONT, 250);
    const Result& base = at(FIXED_FRONT, 1000);
    const Result& large = at(FIXED_FRONT, 5000);
    const double flat = large.passesMs / base.passesMs;
    const double fromSmall = large.passesMs / small.passesMs;
    const double widening = at(WIDENING_FRONT, 5000).passesMs / at(WIDENING_FRONT, 1000).passesMs;
    char measured[480];
    std::snprintf(measured, sizeof measured,
                  "%.3f ms at 5000 per side vs %.3f ms at 1000 (%.2fx) with a fixed front (fight checks + target "
                  "searches per step %.0f + %.0f vs %.0f + %.0f); from 250 (%.3f ms, %.0f + %.0f of the 100 + 100 "
                  "the budgets allow) %.2fx; widening front 5000 vs 1000 %.2fx",
                  large.passesMs, base.passesMs, flat, large.fightChecksPerStep, large.targetSearchesPerStep,
                  base.fightChecksPerStep, base.targetSearchesPerStep, small.passesMs, small.fightChecksPerStep,
                  small.targetSearchesPerStep, fromSmall, widening);
    bench::RecordTarget("crowd passes flat", measured, "<= 1.50x from 1000 to 5000 per side", flat <= 1.5);

    // The work the passes do is capped by their budgets (200 velocity refreshes, 50 fight checks
    // and 50 target searches per side and step) whatever N; what each iteration costs is the
    // physics query behind it.
    int iterations250 = 0, iterations5000 = 0;
    for (int front : {FIXED_FRONT, WIDENING_FRONT})
    {
        iterations250 = std::max(iterations250, at(front, 250).maxIterations);
        iterations5000 = std::max(iterations5000, at(front, 5000).maxIterations);
    }
    std::snprintf(measured, sizeof measured, "at most %d units per pass and step at 250 per side, %d at 5000",
                  iterations250, iterations5000);
    bench::RecordTarget("crowd pass iterations budgeted", measured, "<= 200 (the largest budget) at every N",
                        iterations250 <= 200 && iterations5000 <= 200);

    const Result& wide = at(WIDENING_FRONT, 2500);
    const Result& fixed = at(FIXED_FRONT, 2500);
    const double worstStepMs = std::max(wide.stepMs, fixed.stepMs);
    std::snprintf(measured, sizeof measured,
                  "%.3f ms (passes %.3f, physics %.3f) with a widening front, %.3f ms with a fixed front; "
                  "headroom %.3f ms of 20 ms",
                  wide.stepMs, wide.passesMs, wide.physicsMs, fixed.stepMs, 20.0 - worstStepMs);
    bench::RecordTarget("crowd step at 2500 per side", measured, "<= 10 ms, half the fixed step", worstStepMs <= 10.0);

    double worstPasses = 0, worstStep = 0, worstPhysics = 0;
    for (const auto& [key, r] : results)
    {
        worstPasses = std::max(worstPasses, r.passAllocationsPerStep);
        worstStep = std::max(worstStep, r.allocationsPerStep);
        worstPhysics = std::max(worstPhysics, r.physicsAllocationsPerStep);
    }
    std::snprintf(measured, sizeof measured,
                  "%.3f per step in the crowd passes; whole step %.3f, of which physics %.3f (worst of N = 250..5000, "
                  "both fronts)",
                  worstPasses, worstStep, worstPhysics);
    bench::RecordTarget("crowd allocations", measured, "0 per step after warm-up", worstStep == 0.0);
}
} // namespace

int main(int argc, char** argv)
{
    return bench::Main(argc, argv, RecordGoals);
}
