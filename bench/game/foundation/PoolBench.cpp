// Pool hand-out and return in a steady state: a crowd's worth of unit copies taken, moved under
// an arena, and given back every cycle, one frame per cycle (its cost is part of the figure). Once the pool has grown to the crowd's size, a cycle must
// not touch the heap.
#include "engine/core/Core.h"
#include "engine/loop/Loop.h"
#include "game/foundation/PoolDatas.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/PoolObject.h"
#include "support/AllocationCounter.h"
#include "support/Targets.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace engine;

namespace
{
class Walker : public Component
{
public:
    int updates = 0;
    void Update() override { ++updates; }
};

void BM_PoolCycle(benchmark::State& state)
{
    const int crowd = static_cast<int>(state.range(0));
    Time::Reset();
    Scene prefabs("prefabs");
    prefabs.SuspendLifecycle();
    GameObject* unit = prefabs.CreateGameObject("Unit");
    unit->AddComponent<Walker>();
    GameObject* body = prefabs.CreateGameObject("Body");
    body->transform()->SetParent(unit->transform());

    Scene scene("bench");
    Scene::SetActive(&scene);
    FrameLoop loop(scene);
    auto pool = std::make_unique<PoolDatas>();
    pool->SetName("Units");
    pool->m_Prefab = unit;
    pool->m_Size = static_cast<uint32_t>(crowd / 2); // the rest grows during warm-up
    scene.SuspendLifecycle();
    PoolManager* manager = scene.CreateGameObject("Pools")->AddComponent<PoolManager>();
    manager->m_PoolsDatas.push_back(pool.get());
    Transform* arena = scene.CreateGameObject("Arena")->transform();
    scene.ResumeLifecycle();
    loop.Tick(0.02f);

    std::vector<PoolObject*> taken;
    taken.reserve(static_cast<std::size_t>(crowd));
    auto cycle = [&] {
        for (int i = 0; i < crowd; ++i)
        {
            PoolObject* copy = pool->Get<PoolObject>(false);
            copy->transform()->SetParent(arena, false);
            copy->transform()->SetLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
            taken.push_back(copy);
        }
        for (PoolObject* copy : taken)
            copy->Clear();
        taken.clear();
    };
    for (int i = 0; i < 3; ++i)
    {
        cycle();
        loop.Tick(0.02f);
    }

    uint64_t allocations = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        bench::AllocationScope scope;
        cycle();
        // A frame between cycles, as in play: the scene compacts its update list there.
        loop.Tick(0.02f);
        allocations += scope.Count();
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    const double cycles = static_cast<double>(state.iterations());
    state.counters["ns/copy"] = ns / cycles / crowd;
    state.counters["allocs/cycle"] = static_cast<double>(allocations) / cycles;
    if (crowd == 500)
        bench::RecordTarget("pool hand-out and return allocations per cycle of 500 copies",
                            bench::Format(static_cast<double>(allocations) / cycles, "", 2), "0", allocations == 0);
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_PoolCycle)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    return bench::Main(argc, argv);
}
