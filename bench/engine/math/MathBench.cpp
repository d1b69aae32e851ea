// Per-call cost of the math helpers the game calls per unit and per frame (random draws, curve
// evaluation, noise, springs) and of one durable preferences write. The per-unit helpers must not
// allocate.

#include "engine/math/Math.h"
#include "engine/prefs/Prefs.h"

#include "support/AllocationCounter.h"
#include "support/Targets.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace engine;

namespace
{
// Times small math calls and one preferences write with Google Benchmark, and counts the heap
// allocations of the math calls. The math benchmarks hand their body to RunCounted, which reports
// a per-call figure and adds its total to the counter below. That counter is shared by their runs
// and never reset, so main can judge them together; the preferences benchmark stays outside it.
uint64_t g_HotAllocations = 0;

template <class F> void RunCounted(benchmark::State& state, F&& body)
{
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        // A fresh scope for each iteration keeps the setup before the loop and the counter
        // bookkeeping after it out of the count.
        bench::AllocationScope scope;
        body();
        allocations += scope.Count();
    }
    // The raw total is kept because an average can hide a rare allocation: 1 in 1000 calls shows
    // as 0.001, yet still fails the zero target.
    g_HotAllocations += allocations;
    state.counters["allocs/call"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_RandomRangeInt(benchmark::State& state)
{
    Random::InitState(1);
    RunCounted(state, [] { benchmark::DoNotOptimize(Random::Range(0, 37)); });
}
BENCHMARK(BM_RandomRangeInt);

void BM_RandomRangeFloat(benchmark::State& state)
{
    Random::InitState(1);
    RunCounted(state, [] { benchmark::DoNotOptimize(Random::Range(-3.0f, 9.0f)); });
}
BENCHMARK(BM_RandomRangeFloat);

void BM_RandomInsideUnitCircle(benchmark::State& state)
{
    Random::InitState(1);
    RunCounted(state, [] { benchmark::DoNotOptimize(Random::insideUnitCircle()); });
}
BENCHMARK(BM_RandomInsideUnitCircle);

void BM_PerlinNoise(benchmark::State& state)
{
    float x = 0.0f;
    RunCounted(state,
               [&]
               {
                   x += 0.013f;
                   benchmark::DoNotOptimize(Perlin::Noise(x, 0.5f * x));
               });
}
BENCHMARK(BM_PerlinNoise);

void BM_CurveEvaluate(benchmark::State& state)
{
    AnimationCurve curve(std::vector<Keyframe>{});
    const int keys = static_cast<int>(state.range(0));
    for (int i = 0; i < keys; ++i)
        curve.AddKey(Keyframe{static_cast<float>(i), static_cast<float>(i % 3), 0.5f, -0.5f});
    float t = 0.0f;
    RunCounted(state,
               [&]
               {
                   // With 2 keys, at times 0 and 1, t climbs to 1.85, then 2.22 wraps to 0.22, so
                   // times past the last key are evaluated too.
                   t += 0.37f;
                   if (t > static_cast<float>(keys))
                       t -= static_cast<float>(keys);
                   benchmark::DoNotOptimize(curve.Evaluate(t));
               });
}
BENCHMARK(BM_CurveEvaluate)->Arg(2)->Arg(32);

void BM_SmoothDampVector(benchmark::State& state)
{
    Vector3 p(0.0f), v(0.0f);
    Vector3 target(10, 0, 5);
    RunCounted(state,
               [&]
               {
                   p = SmoothDamp(p, target, v, 0.3f, 50.0f, 1.0f / 60.0f);
                   // Flipping the target on arrival keeps p moving; otherwise later calls would
                   // time a spring at rest.
                   if (Distance(p, target) < 0.01f)
                       target = -target;
                   benchmark::DoNotOptimize(p);
               });
}
BENCHMARK(BM_SmoothDampVector);

// One SetInt: the whole durable write (temporary file, fsync, rename, folder fsync).
void BM_PreferencesWrite(benchmark::State& state)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "varnock-bench-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern names the real folder from here on.
    if (!::mkdtemp(pattern.data()))
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        Preferences store(pattern + "/preferences.json");
        for (int i = 0; i < 12; ++i)
            store.SetInt("Key" + std::to_string(i), i);
        int value = 0;
        // Key0 starts at 0 and the value rises before each call, so no write repeats the stored
        // value.
        for (auto _ : state)
            store.SetInt("Key0", ++value);
    }
    // The inner block has ended, so the store is destroyed before its folder is removed.
    std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_PreferencesWrite)->Unit(benchmark::kMicrosecond)->Iterations(200);
} // namespace

int main(int argc, char** argv)
{
    return bench::Main(argc, argv, [] {
        bench::RecordTarget("math per-unit helpers allocations",
                            bench::Format(static_cast<double>(g_HotAllocations), "", 0), "0", g_HotAllocations == 0);
    });
}
