// One whole level of the real game headless, played by the novice bot: how many game seconds a
// wall second runs, and what the frames of play allocate once the first arena is behind (pools,
// buffers and tweens are warm by then).
#include "support/AllocationCounter.h"
#include "support/Targets.h"

#include "engine/loop/Loop.h"
#include "game/devtools/GameSim.h"
#include "game/flow/GameMode.h"
#include "game/flow/GameScene.h"
#include "game/flow/VarnockGameMode.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace
{
// Carries the figures of one simulated level from the benchmark to the goals. A callback after
// each simulated frame adds that frame's heap allocations to the shared g_Level once play is past
// the first arena; when the run ends, the benchmark body adds the timings and sets the played
// flag. The function that main hands to bench::Main then turns g_Level into two targets, so it
// depends on the benchmark having run first.
struct WholeLevel
{
    double gameSecondsPerWallSecond = 0.0;
    double meanFrameMicroseconds = 0.0;
    uint64_t warmFrames = 0;      // frames of play after the first arena
    uint64_t warmAllocations = 0; // heap allocations in those frames
    // The largest allocation count of a single warm frame, not the number of that frame.
    uint64_t worstFrame = 0;
    bool played = false;
} g_Level;

void BM_WholeLevelNoviceBot(benchmark::State& state)
{
    for (auto _ : state)
    {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "varnock-bench-sim";
        // Clears what an interrupted run may have left, so the level starts from an empty data
        // folder.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        varnock::devtools::GameSimOptions options;
        options.contentFolder = VARNOCK_SOURCE_DIR "/content";
        options.dataFolder = folder.string();
        options.bot = varnock::devtools::BotKind::Novice;
        options.levels = 1;
        options.seed = 3;
        uint64_t before = bench::AllocationCount();
        options.afterFrame = [&before](const varnock::GameScene& game)
        {
            // Read before anything else, so that the callback's own work stays out of this frame's
            // difference.
            const uint64_t now = bench::AllocationCount();
            const StarterKit::GameMode* mode = StarterKit::GameMode::Current();
            const VarnockGameMode* run = game.Mode();
            // Chunk IDs count from 0, so 1 is the second arena.
            if (mode && run && mode->GetCurrentPhase() == StarterKit::GamePhase::GAME && run->CurrentChunkID >= 1)
            {
                ++g_Level.warmFrames;
                g_Level.warmAllocations += now - before;
                g_Level.worstFrame = std::max<uint64_t>(g_Level.worstFrame, now - before);
            }
            // Moves on after every frame, counted or not, so a warm frame is never charged for
            // earlier ones. With before at 1000 and now at 1004, the frame adds 4.
            before = bench::AllocationCount();
        };
        const varnock::devtools::GameSimResult result = varnock::devtools::RunGameSim(options);
        // Comes ahead of the error check so that a failed run is cleaned up too.
        std::filesystem::remove_all(folder);
        if (!result.error.empty() || result.levels.empty())
        {
            state.SkipWithError(result.error.empty() ? "no level played" : result.error.c_str());
            return;
        }
        g_Level.played = true;
        g_Level.gameSecondsPerWallSecond = result.timing.GameSecondsPerWallSecond();
        g_Level.meanFrameMicroseconds = result.timing.MeanFrameMicroseconds();
        state.counters["game_s_per_wall_s"] = g_Level.gameSecondsPerWallSecond;
        state.counters["us_per_frame"] = g_Level.meanFrameMicroseconds;
        state.counters["level_game_s"] = result.levels[0].gameSeconds;
    }
}
// One iteration only: the warm sums in g_Level are not reset between iterations.
BENCHMARK(BM_WholeLevelNoviceBot)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return bench::Main(argc, argv,
                       []
                       {
                           if (!g_Level.played)
                               return;
                           bench::RecordTarget("sim speed", bench::Format(g_Level.gameSecondsPerWallSecond, "x real time", 0),
                                               "100x real time", g_Level.gameSecondsPerWallSecond >= 100.0);
                           const double perFrame = g_Level.warmFrames > 0
                                                       ? static_cast<double>(g_Level.warmAllocations) /
                                                             static_cast<double>(g_Level.warmFrames)
                                                       : 0.0;
                           // The goal tests the raw total, so one allocation in 1,000 frames, an
                           // average of 0.001, still misses it. A run with no warm frames misses
                           // it as well, though its average is 0.
                           bench::RecordTarget("sim allocations per frame after the first arena",
                                               bench::Format(perFrame, "", 2) + " (worst frame " +
                                                   std::to_string(g_Level.worstFrame) + ", " +
                                                   std::to_string(g_Level.warmFrames) + " frames)",
                                               "0", g_Level.warmAllocations == 0 && g_Level.warmFrames > 0);
                       });
}
