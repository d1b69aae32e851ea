// The moving hazards of a level at their steady cost: 200 moving objects — 100 swinging on paths,
// 100 sweeper arms — each a kinematic body with a box collider in one physics world, played at
// 60 frames a second (the physics at its 0.02 s step). Goals: a frame costs under 0.5 ms and
// allocates nothing.
#include "engine/core/Core.h"
#include "engine/loop/Loop.h"
#include "engine/physics/Physics.h"
#include "engine/spline/Splines.h"
#include "engine/tween/Tweens.h"
#include "game/interactables/MoveOnSpline.h"
#include "game/interactables/Sweeper.h"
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
constexpr int kSwinging = 100;
constexpr int kSweepers = 100;

GameObject* Body(Scene& scene, const char* name, const Vector3& size)
{
    GameObject* g = scene.CreateGameObject(name);
    g->AddComponent<Rigidbody>()->SetKinematic(true);
    g->AddComponent<BoxCollider>()->SetSize(size);
    return g;
}

void BuildHazards(Scene& scene)
{
    // Ten arenas of ten of each, 30 units apart along z.
    for (int i = 0; i < kSwinging; ++i)
    {
        const Vector3 at(static_cast<float>(i % 10) * 3.0f - 15.0f, 0.0f, static_cast<float>(i / 10) * 30.0f);
        GameObject* root = scene.CreateGameObject("SwingingHazard");
        root->transform()->SetPosition(at);
        GameObject* path = scene.CreateGameObject("Path");
        path->transform()->SetParent(root->transform(), false);
        Spline* spline = path->AddComponent<Spline>();
        spline->m_Points = {{-4, 0, 0}, {0, 0, 1.5f + 0.1f * static_cast<float>(i % 5)}, {4, 0, 0}};
        spline->Rebuild();
        GameObject* swinger = Body(scene, "Swinger", {1.2f, 1.0f, 1.2f});
        swinger->SetActive(false);
        swinger->transform()->SetParent(root->transform(), false);
        MoveOnSpline* move = swinger->AddComponent<MoveOnSpline>();
        move->m_Path = spline;
        move->m_Speed = 4.0f;
        move->m_StartPosition = 0.1f * static_cast<float>(i % 10);
        swinger->SetActive(true);
    }
    for (int i = 0; i < kSweepers; ++i)
    {
        const Vector3 at(static_cast<float>(i % 10) * 3.0f - 15.0f, 0.0f, static_cast<float>(i / 10) * 30.0f + 12.0f);
        GameObject* pivot = scene.CreateGameObject("Pivot");
        pivot->SetActive(false);
        pivot->transform()->SetPositionAndRotation(at, Euler(0.0f, -60.0f, 0.0f));
        Sweeper* sweeper = pivot->AddComponent<Sweeper>();
        sweeper->m_Duration = 1.0f + 0.05f * static_cast<float>(i % 7);
        sweeper->m_EndRotation = {0.0f, 60.0f, 0.0f};
        sweeper->m_Delay = 0.4f;
        GameObject* arm = Body(scene, "Arm", {4.4f, 0.5f, 0.5f});
        arm->transform()->SetParent(pivot->transform(), false);
        arm->transform()->SetLocalPosition({2.5f, 0.4f, 0.0f});
        pivot->SetActive(true);
    }
}

void BM_HazardsFrame(benchmark::State& state)
{
    Time::Reset();
    Scene scene("bench");
    Scene::SetActive(&scene);
    FrameLoop loop(scene);
    PhysicsWorld physics(loop);
    BuildHazards(scene);
    // Warm-up: five seconds, every sweep through a whole loop, every pool and buffer grown.
    for (int i = 0; i < 300; ++i)
        loop.Tick(1.0f / 60.0f);
    const bench::FrameBlocks run = bench::RunFrameBlocks(state, [&loop] { loop.Tick(1.0f / 60.0f); });
    const double perFrame = run.medianFrameMicroseconds;
    state.counters["us/frame"] = perFrame;
    state.counters["allocs/frame"] = run.allocationsPerFrame;
    state.counters["tweens"] = Tweens::RunningCount(scene);
    bench::RecordTarget("level hazards frame of 200 moving objects", bench::Format(perFrame / 1000.0, "ms"),
                        "0.5 ms", run.timed && perFrame < 500.0);
    bench::RecordTarget("level hazards allocations per frame", bench::Format(run.allocationsPerFrame, "", 2), "0",
                        run.allocations == 0);
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_HazardsFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
} // namespace

int main(int argc, char** argv)
{
    return bench::Main(argc, argv);
}
