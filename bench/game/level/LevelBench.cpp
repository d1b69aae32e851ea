// Building a level and sinking a finished arena, on the shipped content: the generator of the game
// scene's settings builds the five-arena level of player level 10 (the content of the previous
// level destroyed, the five chunk templates instantiated, platforms and step bases reused), and one
// arena's content sinks over 0.5 s of frames.
//
// Goals: a build fits in a fraction of a frame (it runs once, on entering the main menu); rebuilding
// the same layout allocates little beyond the copies of its five chunk templates (the platforms and
// step bases are reused; the baseline instantiates and destroys the same five templates alone);
// sinking allocates nothing after warm-up. A normal level of player level 10 draws one of two
// sequences whose runner arena sits at index 2 or 3, so a walkway is swapped for the other
// template at those indices in about half the builds: that build is timed, its allocations shown.
#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/loop/Loop.h"
#include "engine/math/Random.h"
#include "engine/render/Render.h"
#include "game/level/LevelChunk.h"
#include "game/level/LevelDatas.h"
#include "game/level/LevelDesignChunk.h"
#include "game/level/LevelGenerator.h"
#include "support/AllocationCounter.h"
#include "support/Targets.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace
{
constexpr int32_t kLevel = 10; // the band of five-arena levels

struct Bench
{
    AssetDatabase content;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<FrameLoop> loop;
    LevelGenerator* generator = nullptr;

    bool Load()
    {
        std::string error;
        if (!Palette::Load("content/palette.txt", error))
        {
            std::fprintf(stderr, "bench: %s (run from the source tree)\n", error.c_str());
            return false;
        }
        for (const ContentFault& fault : content.LoadFolder("content"))
        {
            std::fprintf(stderr, "bench: %s\n", fault.ToString().c_str());
            return false;
        }
        Time::Reset();
        Random::InitState(5);
        scene = std::make_unique<Scene>("bench");
        Scene::SetActive(scene.get());
        loop = std::make_unique<FrameLoop>(*scene);
        scene->SuspendLifecycle();
        generator = scene->CreateGameObject("Level Generator")->AddComponent<LevelGenerator>();
        generator->m_LevelDatas = content.Find<LevelDatas>("LevelDatas");
        generator->m_StepBaseOffset = 7.0f;
        generator->m_AngleMinMax = {-30.0f, 30.0f};
        generator->m_HideOffset = 3.0f;
        scene->ResumeLifecycle();
        loop->Tick(0.0f);
        return true;
    }
    ~Bench()
    {
        loop.reset();
        scene.reset();
        Scene::SetActive(nullptr);
        Palette::Clear();
    }
};

double g_BuildAllocations = -1.0, g_BaselineAllocations = -1.0;

// One build and the frame that frees the previous level's content.
void BM_LevelBuildFiveArenas(benchmark::State& state)
{
    Bench bench;
    if (!bench.Load())
    {
        state.SkipWithError("content does not load");
        return;
    }
    for (int i = 0; i < 3; ++i) // warm-up: the records and platforms exist
    {
        bench.generator->GenerateLevel(kLevel);
        bench.loop->Tick(1.0f / 60.0f);
    }
    uint64_t allocations = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        bench::AllocationScope scope;
        bench.generator->GenerateLevel(kLevel);
        bench.loop->Tick(1.0f / 60.0f);
        allocations += scope.Count();
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    const double builds = static_cast<double>(state.iterations());
    if (bench.generator->ChunkCount() != 5)
        state.SkipWithError("the level is not five arenas long");
    state.counters["us/build"] = us / builds;
    state.counters["allocs/build"] = static_cast<double>(allocations) / builds;
    bench::RecordTarget("level build of 5 arenas (with the frame that frees the previous level)",
                        bench::Format(us / builds / 1000.0, "ms", 3), "<= 4 ms, a quarter of a frame", us / builds <= 4000.0);
}
BENCHMARK(BM_LevelBuildFiveArenas)->Unit(benchmark::kMicrosecond);

// The same five templates built again and again (the list overload): every platform is reused.
void BM_LevelRebuildSameLayout(benchmark::State& state)
{
    Bench bench;
    if (!bench.Load())
    {
        state.SkipWithError("content does not load");
        return;
    }
    bench.generator->GenerateLevel(kLevel);
    LevelGenerator::ChunkList templates;
    for (int32_t i = 0; i < bench.generator->ChunkCount(); ++i)
        templates.emplace_back(bench.content.FindPrefab(bench.generator->GetLevelChunk(i)->LDChunk->GetObjectName())
                                   ->GetComponent<LevelDesignChunk>());
    for (int i = 0; i < 3; ++i)
    {
        bench.generator->GenerateLevel(templates);
        bench.loop->Tick(1.0f / 60.0f);
    }
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        bench::AllocationScope scope;
        bench.generator->GenerateLevel(templates);
        bench.loop->Tick(1.0f / 60.0f);
        allocations += scope.Count();
    }
    g_BuildAllocations = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["allocs/build"] = g_BuildAllocations;
}
BENCHMARK(BM_LevelRebuildSameLayout)->Unit(benchmark::kMicrosecond);

// The baseline: the same five chunk templates instantiated and destroyed, nothing else.
void BM_LevelTemplatesAlone(benchmark::State& state)
{
    Bench bench;
    if (!bench.Load())
    {
        state.SkipWithError("content does not load");
        return;
    }
    bench.generator->GenerateLevel(kLevel);
    std::vector<const LevelDesignChunk*> templates;
    for (int32_t i = 0; i < bench.generator->ChunkCount(); ++i)
        templates.push_back(bench.content.FindPrefab(bench.generator->GetLevelChunk(i)->LDChunk->GetObjectName())
                                ->GetComponent<LevelDesignChunk>());
    auto cycle = [&] {
        for (const LevelDesignChunk* t : templates)
            Destroy(Instantiate(t)->gameObject());
        bench.loop->Tick(1.0f / 60.0f);
    };
    for (int i = 0; i < 3; ++i)
        cycle();
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        bench::AllocationScope scope;
        cycle();
        allocations += scope.Count();
    }
    g_BaselineAllocations = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["allocs/cycle"] = g_BaselineAllocations;
}
BENCHMARK(BM_LevelTemplatesAlone)->Unit(benchmark::kMicrosecond);

// One arena sinks: HideChunk and the 31 frames of 1/60 s until it is hidden.
void BM_LevelSinkOneArena(benchmark::State& state)
{
    Bench bench;
    if (!bench.Load())
    {
        state.SkipWithError("content does not load");
        return;
    }
    bench.generator->GenerateLevel(kLevel);
    auto sink = [&](int32_t arena) {
        bench.generator->HideChunk(arena);
        for (int frame = 0; frame < 31; ++frame)
            bench.loop->Tick(1.0f / 60.0f);
    };
    // Warm-up: every arena sinks once, so the routine's frame is in the free list and the hazard
    // scratch list has its size.
    for (int32_t i = 0; i < bench.generator->ChunkCount(); ++i)
    {
        sink(i);
        bench.generator->GetLevelChunk(i)->LDChunk->gameObject()->SetActive(true);
    }
    uint64_t allocations = 0;
    int32_t arena = 1;
    bool hidden = true;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        bench::AllocationScope scope;
        sink(arena);
        allocations += scope.Count();
        state.PauseTiming();
        LevelDesignChunk* content = bench.generator->GetLevelChunk(arena)->LDChunk.Get();
        hidden = hidden && content && !content->gameObject()->activeSelf();
        content->gameObject()->SetActive(true); // up again for the next pass
        arena = arena % 4 + 1;
        state.ResumeTiming();
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    const double sinks = static_cast<double>(state.iterations());
    if (!hidden)
        state.SkipWithError("an arena was not hidden after its sinking");
    state.counters["us/sink"] = us / sinks;
    state.counters["allocs/sink"] = static_cast<double>(allocations) / sinks;
    bench::RecordTarget("level sinking of one arena, allocations (31 frames)",
                        bench::Format(static_cast<double>(allocations) / sinks, "", 2), "0", allocations == 0);
}
BENCHMARK(BM_LevelSinkOneArena)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    return bench::Main(argc, argv, [] {
        if (g_BuildAllocations < 0.0 || g_BaselineAllocations <= 0.0)
            return;
        const double ratio = g_BuildAllocations / g_BaselineAllocations;
        bench::RecordTarget("level rebuild of the same 5 arenas, allocations over its 5 chunk copies alone",
                            bench::Format(g_BuildAllocations, "", 0) + " vs " + bench::Format(g_BaselineAllocations, "", 0) +
                                " (" + bench::Format(ratio, "x", 2) + ")",
                            "<= 1.25x: platforms and step bases reused", ratio <= 1.25);
    });
}
