// The tweens' steady state: 10,000 tweens running at once in one scene, a mix of moves, turns,
// scales, hops, value tweens and two-step sequences, each started again from its OnComplete when
// it ends (so tweens finish and start every frame). Goals: a frame of tweens costs under 2 ms and
// allocates nothing once the pool has grown.
#include "engine/core/Core.h"
#include "engine/loop/Loop.h"
#include "engine/math/Random.h"
#include "engine/tween/Tweens.h"
#include "support/AllocationCounter.h"
#include "support/FrameBlocks.h"
#include "support/Targets.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace engine;

namespace
{
constexpr int kTweens = 10000;

struct Workload
{
    std::vector<Transform*> boxes;
    std::vector<float> values;
    int started = 0;
    void Start(int i);
};

void Workload::Start(int i)
{
    ++started;
    Transform* box = boxes[static_cast<std::size_t>(i)];
    // Durations from 0.3 to 1.5 s: at 60 frames a second, about 130 tweens end and start per frame.
    const float duration = 0.3f + 0.1f * static_cast<float>((i * 7 + started) % 13);
    const float x = static_cast<float>(i % 100);
    auto again = [this, i] { Start(i); };
    switch (i % 6)
    {
    case 0:
        Tweens::Move(box, {x, 0.0f, static_cast<float>(started % 50)}, duration).SetEase(Ease::InOutQuad).OnComplete(again);
        break;
    case 1:
        Tweens::RotateLocal(box, {0.0f, static_cast<float>(started % 360), 0.0f}, duration).OnComplete(again);
        break;
    case 2:
        Tweens::Scale(box, 1.0f + 0.1f * static_cast<float>(started % 5), duration).SetEase(Ease::OutBack).OnComplete(again);
        break;
    case 3:
        Tweens::Jump(box, {x, 0.0f, static_cast<float>(started % 40)}, 2.0f, 1, duration).OnComplete(again);
        break;
    case 4:
    {
        float* value = &values[static_cast<std::size_t>(i)];
        Tweens::Float(0.0f, 1.0f, duration, [value](float v) { *value = v; }).SetTime(TweenTime::Real).OnComplete(again);
        break;
    }
    default:
    {
        Sequence s = Tweens::NewSequence(box);
        s.Append(Tweens::MoveLocal(box, {x, 1.0f, 0.0f}, duration * 0.5f))
            .Append(Tweens::MoveLocal(box, {x, 0.0f, 0.0f}, duration * 0.5f))
            .OnComplete(again);
        break;
    }
    }
}

void BM_TweenFrame(benchmark::State& state)
{
    Time::Reset();
    Scene scene("bench");
    FrameLoop loop(scene);
    Workload work;
    work.values.resize(kTweens);
    for (int i = 0; i < kTweens; ++i)
        work.boxes.push_back(scene.CreateGameObject("box")->transform());
    for (int i = 0; i < kTweens; ++i)
        work.Start(i);
    // Warm-up: two seconds of frames, so every kind has ended and started again.
    for (int i = 0; i < 120; ++i)
        loop.Tick(1.0f / 60.0f);
    const int startedBefore = work.started;
    const bench::FrameBlocks run = bench::RunFrameBlocks(state, [&loop] { loop.Tick(1.0f / 60.0f); });
    const double frames = static_cast<double>(state.iterations());
    const double perFrame = run.medianFrameMicroseconds;
    state.counters["us/frame"] = perFrame;
    state.counters["allocs/frame"] = run.allocationsPerFrame;
    state.counters["restarts/frame"] = static_cast<double>(work.started - startedBefore) / frames;
    state.counters["running"] = Tweens::RunningCount(scene);
    benchmark::DoNotOptimize(work.values.data());
    bench::RecordTarget("tween frame of 10000 running tweens", bench::Format(perFrame / 1000.0, "ms"), "2 ms",
                        run.timed && perFrame < 2000.0);
    bench::RecordTarget("tween allocations per frame", bench::Format(run.allocationsPerFrame, "", 2), "0",
                        run.allocations == 0);
}
BENCHMARK(BM_TweenFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
} // namespace

int main(int argc, char** argv)
{
    return bench::Main(argc, argv);
}
