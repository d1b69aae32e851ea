// The enemy side's own work per frame: an opponent controller whose brain ticks over one chunk of
// 8 spawners (2 large, 2 medium, 4 small towers) with 2,000 enemy units already on the field,
// sending the shipped wave cycle (Trickle, Steady, Trickle, Rush) into the enemy crowd. The player's
// crowd is empty, so the brain runs its overwhelm branch. To keep the brain busy the way a long
// fight late in the game does, the shipped data is copied with its overwhelm force held at 1 and
// fatigue never starting, and the charge speed is the upgrade's last step, 28 units/s: waves of
// about 100-250 units, about 12 units sent a second.
//
// Each benchmark iteration is one 1/60 s frame. Timed is the part of the frame that is the
// opponents': every Update (the controller's is the brain's tick; nothing else in the scene has
// one) and the routine pass in which the waves' sending passes spawn their units, bracketed by a
// probe whose Update runs first and whose LateUpdate runs first. The crowds' physics steps are not
// timed. After each frame the oldest enemy units beyond 2,000 die, so the field stays at 2,000
// and the pool keeps turning over. Heap allocations are counted over the whole frame, after a
// warm-up of 20 s in which several wave cycles ran and every pool and list reached its size.
//
// Goals: the opponents cost at most 0.1 ms a frame on average (under 1 % of a 60 fps frame), no
// frame above 1 ms, and the steady frames allocate nothing.
#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/loop/Loop.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/CrowdPrefabFactory.h"
#include "game/crowd/Unit.h"
#include "game/economy/IncrementalData.h"
#include "game/foundation/PoolManager.h"
#include "game/opponents/NormalOpponentBrain.h"
#include "game/opponents/Opponent.h"
#include "game/opponents/OpponentController.h"
#include "game/opponents/OpponentData.h"
#include "support/AllocationCounter.h"
#include "support/Targets.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace
{
constexpr float FRAME = 1.0f / 60.0f;
constexpr int SPAWNERS = 8;
constexpr int ENEMY_UNITS = 2000;
constexpr int WARM_UP_FRAMES = 60 * 20;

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

// Opens the timed window in the first Update of the frame and closes it in the first LateUpdate.
class FrameProbe : public Component
{
public:
    Clock::time_point m_Start;
    Clock::duration m_Last{};
    void Update() override { m_Start = Clock::now(); }
    void LateUpdate() override { m_Last = Clock::now() - m_Start; }
};

struct Result
{
    double meanMs = 0;
    double worstMs = 0;
    double allocationsPerFrame = 0;
    double unitsSentPerFrame = 0;
    int waves = 0;
};
Result g_Result;

void BM_OpponentsFrame(benchmark::State& state)
{
    Time::Reset();
    Random::InitState(2026);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "varnock-bench-opponents";
    std::filesystem::create_directories(folder);
    Preferences prefs((folder / "preferences.json").string());
    PlayerPrefs::Use(&prefs);
    PlayerPrefs::DeleteAll();

    CrowdPrefabs prefabs;
    std::string error;
    if (!CrowdPrefabFactory::Load(Content(), ENEMY_UNITS + 400, prefabs, error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    auto scene = std::make_unique<Scene>("OpponentsBench");
    Scene::SetActive(scene.get());
    {
        FrameLoop loop(*scene);
        PhysicsWorld physics(loop);
        // The probe first, so its Update and LateUpdate open and close the frame's window.
        FrameProbe* probe = scene->CreateGameObject("Probe")->AddComponent<FrameProbe>();
        auto* pools = scene->CreateGameObject("Pools")->AddComponent<PoolManager>();
        CrowdPrefabFactory::RegisterPools(*pools, prefabs);
        auto* allies = scene->CreateGameObject("Allies")->AddComponent<CrowdController>();
        auto* enemies = scene->CreateGameObject("Enemies")->AddComponent<CrowdController>();
        CrowdPrefabFactory::ConfigureController(*allies, UnitType::ALLY, prefabs);
        CrowdPrefabFactory::ConfigureController(*enemies, UnitType::ENEMY, prefabs);
        enemies->DisableDeathTheatrics = true; // the dead go straight back to their pool

        auto* controller = scene->CreateGameObject("Opponents")->AddComponent<OpponentController>();
        controller->m_CrowdController = enemies;
        controller->m_HumanPlayerCrowdController = allies;
        IncrementalFramework::IncrementalData chargeSpeed;
        chargeSpeed.m_Key = "bench.chargeSpeed";
        chargeSpeed.m_BaseValue = 28.0f;
        chargeSpeed.m_ValueIncrementationPerStep = 0.0f;
        std::unique_ptr<OpponentData> data = Content().Find<OpponentData>("OpponentData")->CloneAs<OpponentData>();
        data->m_OverwhelmMechanic.m_MinMaxForce = {1.0f, 1.0f};
        data->m_StartFatigueTime = 1.0e6f;
        data->m_EndFatigueTime = 2.0e6f;
        controller->m_ChargeSpeedIncrementalData = &chargeSpeed;
        controller->m_Data = data.get();

        // One chunk of towers across the far end, facing back down the arena.
        GameObject* level = scene->CreateGameObject("Level");
        const char* towers[SPAWNERS] = {"EnemySpawnerSmall", "EnemySpawnerMedium", "EnemySpawnerLarge",
                                        "EnemySpawnerSmall", "EnemySpawnerSmall", "EnemySpawnerLarge",
                                        "EnemySpawnerMedium", "EnemySpawnerSmall"};
        std::vector<Opponent*> spawners;
        for (int i = 0; i < SPAWNERS; ++i)
        {
            GameObject* tower = Content().Instantiate(towers[i], level->transform());
            tower->transform()->SetLocalPosition({-21.0f + 6.0f * static_cast<float>(i), 0.0f, 40.0f});
            spawners.push_back(tower->GetComponent<Opponent>());
        }
        loop.Tick(0.0f);
        controller->InitializeOpponents(level);

        // The field: 2,000 enemy units in a block in front of the towers.
        for (int i = 0; i < ENEMY_UNITS; ++i)
            enemies->AddUnit({-24.0f + 0.8f * static_cast<float>(i % 60), 0.0f, 30.0f - 0.8f * static_cast<float>(i / 60)},
                             {0, 0, -1}, prefabs.m_EnemyUnitPool.get(), false);
        controller->ActivateSpawners(spawners, nullptr, [] {});

        int sent = 0;
        enemies->onUnitSpawn.Add([&sent](Unit*) { ++sent; });
        auto keepTheField = [&] {
            while (enemies->CurrentUnitCount() > ENEMY_UNITS)
                enemies->Storage().GetUnit(0)->Die();
        };
        auto* brain = static_cast<NormalOpponentBrain*>(controller->Brain());
        for (int i = 0; i < WARM_UP_FRAMES; ++i)
        {
            loop.Tick(FRAME);
            keepTheField();
        }

        sent = 0;
        int waves = 0;
        int frames = 0;
        double totalMs = 0, worstMs = 0;
        uint64_t allocations = 0;
        for (auto _ : state)
        {
            const int wave = brain->CurrentWave();
            const bench::AllocationScope scope;
            loop.Tick(FRAME);
            keepTheField();
            allocations += scope.Count();
            const double ms = std::chrono::duration<double, std::milli>(probe->m_Last).count();
            state.SetIterationTime(ms / 1000.0);
            totalMs += ms;
            worstMs = std::max(worstMs, ms);
            waves += brain->CurrentWave() != wave ? 1 : 0;
            ++frames;
        }
        g_Result.meanMs = totalMs / frames;
        g_Result.worstMs = worstMs;
        g_Result.allocationsPerFrame = static_cast<double>(allocations) / frames;
        g_Result.unitsSentPerFrame = static_cast<double>(sent) / frames;
        g_Result.waves = waves;
        state.counters["opponents_ms"] = g_Result.meanMs;
        state.counters["worst_ms"] = worstMs;
        state.counters["allocs_per_frame"] = g_Result.allocationsPerFrame;
        state.counters["units_sent_per_frame"] = g_Result.unitsSentPerFrame;
        state.counters["waves"] = waves;
        state.counters["enemies"] = enemies->CurrentUnitCount();
        controller->Reinitialize();
    }
    scene.reset();
    Scene::SetActive(nullptr);
    PlayerPrefs::Use(nullptr);
    std::filesystem::remove_all(folder);
}
// 1,800 frames: 30 s of play, a little over two wave cycles.
BENCHMARK(BM_OpponentsFrame)->UseManualTime()->Iterations(1800)->Unit(benchmark::kMicrosecond);

void RecordGoals()
{
    char measured[200];
    std::snprintf(measured, sizeof measured, "%.4f ms a frame on average (%d waves, %.2f units sent a frame)",
                  g_Result.meanMs, g_Result.waves, g_Result.unitsSentPerFrame);
    bench::RecordTarget("opponents frame", measured, "<= 0.1 ms with 8 spawners and 2000 enemy units",
                        g_Result.meanMs <= 0.1 && g_Result.waves > 0);
    std::snprintf(measured, sizeof measured, "%.4f ms", g_Result.worstMs);
    bench::RecordTarget("opponents worst frame", measured, "<= 1 ms", g_Result.worstMs <= 1.0);
    std::snprintf(measured, sizeof measured, "%.3f per frame over the whole frame", g_Result.allocationsPerFrame);
    bench::RecordTarget("opponents allocations", measured, "0 per frame after warm-up",
                        g_Result.allocationsPerFrame == 0.0);
}
} // namespace

int main(int argc, char** argv)
{
    return bench::Main(argc, argv, RecordGoals);
}
