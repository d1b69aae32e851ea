// One chunk's effectors against a crowd: 20 gates (x1, so that the crowd does not grow, each at
// one of three headings) laid out over a 40 × 32 arena filled with 2,000
// standing allies 0.8 apart, each zone 8 × 2 × 4 so that its query finds about the 50 units its
// buffer holds. Before every measured step the units forget the effectors they took, so each
// step runs the whole path: 20 queries, about 1,000 hand-overs, every effect applied again.
//
// The controller's per-step work is timed alone (it is driven here, not by the frame loop), and
// the heap allocations made inside it are counted after a warm-up step.
//
// Goals: the 20 queries and their effects cost well under a millisecond of the 20 ms fixed step
// (a crowd step at 2,500 a side takes a few), and allocate nothing.
#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/loop/Loop.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/CrowdLayers.h"
#include "game/crowd/CrowdPrefabFactory.h"
#include "game/crowd/Unit.h"
#include "game/foundation/PoolDatas.h"
#include "game/foundation/PoolManager.h"
#include "game/interactables/EffectorsController.h"
#include "game/interactables/Gate.h"
#include "support/AllocationCounter.h"
#include "support/Targets.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace
{
constexpr float FIXED_STEP = 0.02f;
constexpr int UNITS = 2000;
constexpr int EFFECTORS = 20;
constexpr int MEASURED_STEPS = 500;

const AssetDatabase& Content()
{
    static AssetDatabase* content = [] {
        auto* db = new AssetDatabase();
        for (const ContentFault& fault :
             CrowdPrefabFactory::LoadContent(*db, std::string(VARNOCK_SOURCE_DIR) + "/content"))
            std::fprintf(stderr, "%s\n", fault.ToString().c_str());
        return db;
    }();
    return *content;
}

struct Result
{
    double stepUs = 0, allocationsPerStep = 0, handOversPerStep = 0;
    bool ran = false;
} g_Result;

void BM_EffectorsStep(benchmark::State& state)
{
    Time::Reset();
    Random::InitState(1);
    CrowdLayers::Setup();
    auto scene = std::make_unique<Scene>("EffectorsBench");
    Scene::SetActive(scene.get());
    FrameLoop loop(*scene);
    auto physics = std::make_unique<PhysicsWorld>(loop);

    CrowdPrefabs prefabs;
    std::string error;
    if (!CrowdPrefabFactory::Load(Content(), UNITS, prefabs, error))
    {
        state.SkipWithError(("the crowd's content: " + error).c_str());
        Scene::SetActive(nullptr);
        return;
    }
    auto* pools = scene->CreateGameObject("Pools")->AddComponent<PoolManager>();
    CrowdPrefabFactory::RegisterPools(*pools, prefabs);
    auto* allies = scene->CreateGameObject("Allies")->AddComponent<CrowdController>();
    CrowdPrefabFactory::ConfigureController(*allies, UnitType::ALLY, prefabs);
    // Only the controller applies the effectors here, and the crowd's own passes are not timed.
    allies->m_UnitsCollisionLayerMask = 0;
    loop.Tick(0.0f);

    // 50 columns × 40 rows, 0.8 apart, standing.
    std::vector<Unit*> units;
    for (int i = 0; i < UNITS; ++i)
    {
        const float x = -20.0f + 0.8f * static_cast<float>(i % 50);
        const float z = 0.8f * static_cast<float>(i / 50);
        Unit* u = allies->AddUnit({x, 0.0f, z}, {0.0f, 0.0f, 1.0f}, prefabs.m_AllyUnitPool.get(), false);
        u->m_BaseSpeed = 0.0f;
        u->Speed = 0.0f;
        units.push_back(u);
    }
    allies->SetEnabled(false);

    // A 4 × 5 layout of zones, numbered front to back.
    std::vector<Ref<Effector>> effectors;
    scene->SuspendLifecycle();
    for (int i = 0; i < EFFECTORS; ++i)
    {
        GameObject* g = scene->CreateGameObject("Gate");
        g->SetLayer(CrowdLayers::EFFECTOR);
        g->transform()->SetPosition({-15.0f + 10.0f * static_cast<float>(i % 4), 1.0f, 2.0f + 6.0f * static_cast<float>(i / 4)});
        g->transform()->SetRotation(Euler(0.0f, 15.0f * static_cast<float>(i % 3), 0.0f));
        auto* box = g->AddComponent<BoxCollider>();
        box->SetSize({8.0f, 2.0f, 4.0f});
        box->SetTrigger(true);
        auto* gate = g->AddComponent<Gate>();
        gate->m_EffectCollider = box;
        gate->m_StartMultiplier = 1;
        gate->m_Index = i;
        effectors.emplace_back(gate);
    }
    scene->ResumeLifecycle();
    auto* controller = scene->CreateGameObject("Effectors")->AddComponent<EffectorsController>();
    controller->m_CollisionLayerMask = 1u << CrowdLayers::ALLY_UNIT;
    controller->Init(effectors);
    controller->SetEnabled(false); // driven below
    int64_t handOvers = 0;
    Gate::onUnitMultiply.Add([&](Unit*, int32_t) { ++handOvers; });

    auto forget = [&] {
        for (Unit* u : units)
            u->m_LastGateIndex = -1;
    };
    // Warm-up: armed units, the world's grids built, a first full pass.
    for (int i = 0; i < 10; ++i)
        loop.Tick(FIXED_STEP);
    forget();
    Physics::SyncTransforms();
    controller->FixedUpdate();

    Clock::duration elapsed{};
    uint64_t allocations = 0;
    handOvers = 0;
    int steps = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        loop.Tick(FIXED_STEP);
        forget();
        Physics::SyncTransforms();
        state.ResumeTiming();
        const bench::AllocationScope scope;
        const auto start = Clock::now();
        controller->FixedUpdate();
        elapsed += Clock::now() - start;
        allocations += scope.Count();
        ++steps;
    }
    g_Result.stepUs = 1e6 * std::chrono::duration<double>(elapsed).count() / steps;
    g_Result.allocationsPerStep = static_cast<double>(allocations) / steps;
    g_Result.handOversPerStep = static_cast<double>(handOvers) / steps;
    g_Result.ran = true;
    state.counters["controller_us"] = g_Result.stepUs;
    state.counters["allocs_per_step"] = g_Result.allocationsPerStep;
    state.counters["effects_per_step"] = g_Result.handOversPerStep;
    state.counters["live"] = allies->CurrentUnitCount();

    Gate::onUnitMultiply.Clear();
    physics.reset();
    Scene::SetActive(nullptr);
    scene.reset();
}
BENCHMARK(BM_EffectorsStep)->Iterations(MEASURED_STEPS)->Unit(benchmark::kMicrosecond);

void RecordGoals()
{
    if (!g_Result.ran)
        return;
    char measured[200];
    std::snprintf(measured, sizeof measured, "%.1f us per step for %d effectors, %d units, %.0f effects applied",
                  g_Result.stepUs, EFFECTORS, UNITS, g_Result.handOversPerStep);
    bench::RecordTarget("effectors step", measured, "<= 500 us (2.5% of the 20 ms fixed step)", g_Result.stepUs <= 500.0);
    std::snprintf(measured, sizeof measured, "%.3f per step", g_Result.allocationsPerStep);
    bench::RecordTarget("effectors allocations", measured, "0 per step after warm-up", g_Result.allocationsPerStep == 0.0);
}
} // namespace

int main(int argc, char** argv)
{
    return bench::Main(argc, argv, RecordGoals);
}
