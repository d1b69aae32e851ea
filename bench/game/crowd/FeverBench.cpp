// The shooter's presentation in play: the shooter sandbox (the shipped Shooter prefab, its fever
// and the launcher, fever and charged-unit visuals) played by a fixed cycle — hold 100 frames,
// release, 20 frames — with ten fresh guards stepping in each cycle, so that bursts keep killing,
// fever keeps filling, firing its giant and starting over, and the launcher keeps filling and
// emptying. Every benchmark iteration is one 1/60 s frame. The same cycle runs twice: with the
// visuals as shipped, and with the launchers, the fever visual, the shooter animation and the
// charged-units visual removed. What the visuals add is the difference.
//
// Goals: the visuals allocate nothing in a steady frame (no more allocations per frame than the
// game without them), and they cost well under a tenth of a millisecond per frame. Each variant
// runs three times and its fastest run counts: on a shared machine the noise between runs (tens
// of microseconds a frame) is larger than the visuals' own cost.
#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/loop/Loop.h"
#include "engine/math/Random.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UI.h"
#include "game/crowd/CharacterAnimation.h"
#include "game/crowd/ChargedUnitsVisual.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/FeverVisual.h"
#include "game/crowd/GameInput.h"
#include "game/crowd/Player.h"
#include "game/crowd/PlayerFever.h"
#include "game/crowd/PlayerVisualLauncher.h"
#include "game/devtools/ShooterSandbox.h"
#include "game/foundation/PoolDatas.h"
#include "support/AllocationCounter.h"
#include "support/Targets.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace
{
constexpr int CYCLE = 120;        // frames: 100 held, then the release and 20 frames
constexpr int WARM_UP_CYCLES = 20;
constexpr int MEASURED_FRAMES = 1200;

struct Result
{
    double frameUs = 0.0;
    double allocationsPerFrame = 0.0;
    int feverShots = 0;
};
std::map<int, Result>& Results()
{
    static std::map<int, Result> results;
    return results;
}

void BM_ShooterSandboxFrame(benchmark::State& state)
{
    const bool withVisuals = state.range(0) != 0;
    Time::Reset();
    Random::InitState(99);
    Input::Reset();
    Screen::SetSize(540, 960);
    Canvas::SetScreenSize({540, 960});
    Scene scene("FeverBench");
    Scene::SetActive(&scene);
    FrameLoop loop(scene);
    EventSystem events(&scene);
    varnock::devtools::ShooterSandboxOptions options;
    options.contentFolder = std::string(VARNOCK_SOURCE_DIR) + "/content";
    std::string error;
    auto sandbox = varnock::devtools::BuildShooterSandbox(scene, loop, options, error);
    if (!sandbox)
    {
        state.SkipWithError(error.c_str());
        Scene::SetActive(nullptr);
        return;
    }
    Player* player = sandbox->player.Get();
    if (!withVisuals)
    {
        std::vector<PlayerVisualLauncher*> launchers;
        player->GetComponentsInChildren(launchers, true);
        for (PlayerVisualLauncher* launcher : launchers)
            scene.DestroyImmediate(launcher->gameObject());
        scene.DestroyImmediate(player->GetComponent<CharacterAnimation>());
        scene.DestroyImmediate(player->GetComponent<FeverVisual>());
        scene.DestroyImmediate(player->GetComponent<ChargedUnitsVisual>());
    }
    int shots = 0;
    sandbox->fever->OnTriggerFeverBehaviour.Add([&shots] { ++shots; });

    PoolDatas* guards = sandbox->prefabs.m_EnemyUnitPool.get();
    int frame = 0;
    auto step = [&] {
        const int t = frame % CYCLE;
        if (t == 0)
        {
            for (int i = 0; i < 10; ++i)
                sandbox->enemies->AddUnit({static_cast<float>(i) - 4.5f, 0.0f, 14.0f}, {0, 0, -1}, guards, true);
            Input::PointerDown({270, 700});
            events.PointerDown({270, 700});
        }
        if (t == 100)
        {
            Input::PointerUp({270, 700});
            events.PointerUp({270, 700});
        }
        Input::BeginFrame();
        loop.Tick(1.0f / 60.0f);
        ++frame;
    };
    for (int i = 0; i < WARM_UP_CYCLES * CYCLE; ++i)
        step();

    shots = 0;
    Clock::duration elapsed{};
    uint64_t allocated = 0;
    int frames = 0;
    for (auto _ : state)
    {
        const bench::AllocationScope allocations;
        const auto start = Clock::now();
        step();
        elapsed += Clock::now() - start;
        allocated += allocations.Count();
        ++frames;
    }
    Result r;
    r.frameUs = 1e6 * std::chrono::duration<double>(elapsed).count() / frames;
    r.allocationsPerFrame = static_cast<double>(allocated) / frames;
    r.feverShots = shots;
    // The best of the repetitions: the machine is shared, and its noise only ever adds.
    auto& best = Results();
    const int key = withVisuals ? 1 : 0;
    if (best.count(key) == 0 || r.frameUs < best[key].frameUs)
        best[key] = r;
    state.counters["frame_us"] = r.frameUs;
    state.counters["allocs_per_frame"] = r.allocationsPerFrame;
    state.counters["fever_shots"] = shots;

    GameInput::OnInputDown.Clear();
    sandbox.reset();
    Scene::SetActive(nullptr);
}
BENCHMARK(BM_ShooterSandboxFrame)->ArgName("with_visuals")->Arg(0)->Arg(1)->Iterations(MEASURED_FRAMES)->Repetitions(3)
    ->Unit(benchmark::kMicrosecond);

void RecordGoals()
{
    const auto& results = Results();
    if (results.count(0) == 0 || results.count(1) == 0)
        return;
    const Result& without = results.at(0);
    const Result& with = results.at(1);
    char measured[240];
    const double extraAllocations = with.allocationsPerFrame - without.allocationsPerFrame;
    std::snprintf(measured, sizeof measured, "%.3f per frame with the visuals, %.3f without (%d fever shots measured)",
                  with.allocationsPerFrame, without.allocationsPerFrame, with.feverShots);
    bench::RecordTarget("shooter visuals allocations", measured, "no more than without them", extraAllocations <= 0.0);
    const double extraUs = with.frameUs - without.frameUs;
    std::snprintf(measured, sizeof measured, "%.1f us a frame (%.1f with, %.1f without)", extraUs, with.frameUs,
                  without.frameUs);
    bench::RecordTarget("shooter visuals cost", measured, "<= 100 us a frame", extraUs <= 100.0);
}
} // namespace

int main(int argc, char** argv) { return bench::Main(argc, argv, RecordGoals); }
