// The engine core's steady-state costs: resuming routines, and a whole frame of a scene holding
// 10,000 idle components and 1,000 waiting routines. Both must allocate nothing per frame.
#include "engine/core/Core.h"
#include "engine/loop/Loop.h"
#include "engine/routine/Routines.h"
#include "support/AllocationCounter.h"
#include "support/Targets.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace engine;

namespace
{
// The counter gives Update a small effect of its own, so the call has something to do.
class Idle : public Component
{
public:
    int updates = 0;
    void Update() override { ++updates; }
};

// Each resume adds one and suspends again until the next frame. The counter is borrowed, so it
// must stay alive as long as the routine can be resumed.
Routine EveryFrame(int* counter)
{
    for (;;)
    {
        ++*counter;
        co_await NextFrame();
    }
}

// At 1/60 s a tick, a wait of 1,000 s lasts 60,000 ticks, so in a shorter run the routines do
// nothing but wait.
Routine Sleeper()
{
    for (;;)
        co_await WaitForSeconds(1000.0f);
}

struct Measured
{
    double nsPerFrame = 0;
    double allocationsPerFrame = 0;
};

// N routines, each resumed every frame: a frame's cost divided by N is the cost of one resume.
void BM_RoutineResume(benchmark::State& state)
{
    // Time is shared by the whole process, so each benchmark starts by clearing what an earlier
    // one left.
    Time::Reset();
    Scene scene("bench");
    FrameLoop loop(scene);
    int counter = 0;
    const int routines = static_cast<int>(state.range(0));
    // A single component owns all the routines, which keeps the cost of updating objects small
    // beside that of the resumes.
    Idle* host = scene.CreateGameObject("host")->AddComponent<Idle>();
    for (int i = 0; i < routines; ++i)
        host->StartRoutine(EveryFrame(&counter));
    // These ticks start the routines and let containers reach their size before counting begins.
    for (int i = 0; i < 10; ++i)
        loop.Tick(0.02f);
    uint64_t allocations = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        bench::AllocationScope scope;
        loop.Tick(0.02f);
        allocations += scope.Count();
    }
    double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    double frames = static_cast<double>(state.iterations());
    // For example, 2,000,000 ns over 100 frames of 1,000 routines is 20 ns a resume. The frame's
    // fixed cost and the counting scope are included in it.
    state.counters["ns/resume"] = ns / frames / routines;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
    benchmark::DoNotOptimize(counter);
    // Only the run with 1,000 routines records the target, so the run with 10,000 does not record
    // a second result under the same name.
    if (routines == 1000)
    {
        bench::RecordTarget("core routine allocations per frame", bench::Format(allocations / frames, "", 2),
                            "0", allocations == 0);
    }
}
BENCHMARK(BM_RoutineResume)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A frame of an idle scene: 10,000 components with an Update each, 1,000 routines waiting on time.
void BM_IdleFrame(benchmark::State& state)
{
    Time::Reset();
    Scene scene("bench");
    FrameLoop loop(scene);
    // Each component gets an object of its own, so the frame also pays for going through 10,000
    // objects. The host below adds one more.
    for (int i = 0; i < 10000; ++i)
        scene.CreateGameObject("idle")->AddComponent<Idle>();
    Idle* host = scene.CreateGameObject("host")->AddComponent<Idle>();
    for (int i = 0; i < 1000; ++i)
        host->StartRoutine(Sleeper());
    for (int i = 0; i < 10; ++i)
        loop.Tick(1.0f / 60.0f);
    uint64_t allocations = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        bench::AllocationScope scope;
        loop.Tick(1.0f / 60.0f);
        allocations += scope.Count();
    }
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
    state.counters["us/frame"] = us / frames;
    // Passes only if no measured frame allocated at all, whatever the printed average rounds to.
    bench::RecordTarget("core idle frame allocations per frame", bench::Format(allocations / frames, "", 2), "0",
                        allocations == 0);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    return bench::Main(argc, argv);
}
