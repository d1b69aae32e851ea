// `varnock sim`: the real game headless, played by a bot through the pointer, level after level,
// with a progress line per level, a summary table and an optional JSON report. `--battle` runs the
// older headless battle of two crowds instead, reporting live counts every game second.
#include "Commands.h"

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/loop/Loop.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "game/crowd/CrowdBattle.h"
#include "game/crowd/CrowdPrefabFactory.h"

#include "engine/prefs/Prefs.h"
#include "game/devtools/GameSim.h"
#include "game/devtools/SessionReplay.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace varnock
{
namespace
{
void PrintCounts(const CrowdBattleCounts& c)
{
    std::printf("t=%6.2f s  allies live=%5d  enemies live=%5d  kills by allies=%5d  kills by enemies=%5d  "
                "dying=%4d\n",
                engine::Time::time(), c.m_AlliesLive, c.m_EnemiesLive, c.m_EnemiesKilled, c.m_AlliesKilled,
                c.m_Waiting);
}
} // namespace

int RunBattle(const SimOptions& options)
{
    engine::Time::Reset();
    engine::Random::InitState(options.randomState);
    engine::AssetDatabase content;
    if (const engine::ContentFaults faults = CrowdPrefabFactory::LoadContent(content, options.content); !faults.empty())
    {
        for (const engine::ContentFault& fault : faults)
            std::fprintf(stderr, "%s\n", fault.ToString().c_str());
        std::fprintf(stderr, "%s does not load: %zu fault%s\n", options.content.c_str(), faults.size(),
                     faults.size() == 1 ? "" : "s");
        return 1;
    }
    engine::Scene scene("Sim");
    engine::Scene::SetActive(&scene);
    engine::FrameLoop loop(scene);
    engine::PhysicsWorld physics(loop);

    CrowdBattleSettings settings;
    settings.m_UnitsPerSide = options.unitsPerSide;
    // One big ally per 60 units: an even fight on numbers that the big units tip.
    settings.m_BigAllies = options.unitsPerSide / 60;
    std::string error;
    CrowdBattle* battle = CrowdBattle::Create(scene, content, settings, error);
    if (!battle)
    {
        std::fprintf(stderr, "%s: %s\n", options.content.c_str(), error.c_str());
        engine::Scene::SetActive(nullptr);
        return 1;
    }
    std::printf("crowd battle: %d allies (and %d big allies) against %d enemies in a %.0f x %.0f arena\n",
                settings.m_UnitsPerSide, settings.m_BigAllies, settings.m_UnitsPerSide,
                2.0f * battle->ArenaHalfWidth(), 2.0f * battle->ArenaHalfLength());

    const int frames = static_cast<int>(options.seconds / options.frameTime + 0.5f);
    float nextReport = 0.0f;
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f)
    {
        loop.Tick(options.frameTime);
        if (engine::Time::time() + 1e-4f >= nextReport)
        {
            PrintCounts(battle->Counts());
            nextReport += 1.0f;
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const CrowdBattleCounts end = battle->Counts();
    const char* outcome = end.m_EnemiesLive == 0 && end.m_AlliesLive > 0   ? "allies won"
                          : end.m_AlliesLive == 0 && end.m_EnemiesLive > 0 ? "enemies won"
                          : end.m_AlliesLive == 0                          ? "both crowds wiped out"
                                                                           : "still fighting";
    std::printf("ran %d frames, %.2f game seconds: %s; kills by allies %d, by enemies %d; %.3f ms per frame\n",
                frames, engine::Time::time(), outcome, end.m_EnemiesKilled, end.m_AlliesKilled,
                frames > 0 ? 1000.0 * wall / frames : 0.0);
    engine::Scene::SetActive(nullptr);
    return 0;
}

int RunSim(const SimOptions& options)
{
    if (options.battle)
        return RunBattle(options);
    devtools::GameSimOptions sim;
    sim.contentFolder = options.content;
    sim.levels = options.levels;
    sim.seed = options.seed;
    sim.frameTime = options.frameTime;
    if (!devtools::ParseBotKind(options.bot, sim.bot))
    {
        std::fprintf(stderr, "sim: unknown bot '%s' (idle, novice or skilled)\n", options.bot.c_str());
        return 2;
    }
    // A fresh folder unless one is named, so a sim never touches the player's save.
    std::string fresh;
    if (options.dataDir.empty())
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "varnock-sim-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
        {
            std::fprintf(stderr, "sim: cannot make a temporary data folder in %s\n",
                         std::filesystem::temp_directory_path().c_str());
            return 1;
        }
        fresh = pattern;
        sim.dataFolder = fresh;
    }
    else
        sim.dataFolder = options.dataDir;

    devtools::SessionRecord record; // --record
    if (std::string error; !options.record.empty() && !devtools::BeginSessionRecord(sim, record, error))
    {
        std::fprintf(stderr, "sim: cannot record: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "sim: %s bot, %d level%s, seed %u, data in %s\n", devtools::BotKindName(sim.bot), sim.levels,
                 sim.levels == 1 ? "" : "s", sim.seed, sim.dataFolder.c_str());
    const devtools::GameSimResult result = devtools::RunGameSim(sim,
                                                                [](const devtools::GameSimLevel& l)
                                                                {
                                                                    std::fprintf(stderr,
                                                                                 "level %4d%s  %-8s %7.2f s  arenas %d/%d  kills %5d  "
                                                                                 "coins %d -> %d\n",
                                                                                 l.number, l.bonus ? " bonus" : "      ",
                                                                                 l.outcome.c_str(), l.gameSeconds, l.arenasReached,
                                                                                 l.arenas, l.kills, l.currencyBefore, l.currencyAfter);
                                                                });
    if (!fresh.empty())
    {
        std::error_code ignored;
        std::filesystem::remove_all(fresh, ignored);
    }

    // The summary table.
    int wins = 0, losses = 0, kills = 0;
    double seconds = 0.0;
    for (const devtools::GameSimLevel& l : result.levels)
    {
        wins += l.outcome == "success";
        losses += l.outcome == "failure";
        kills += l.kills;
        seconds += l.gameSeconds;
    }
    const int played = static_cast<int>(result.levels.size());
    std::printf("%-8s %6s %6s %6s %8s %12s %10s\n", "bot", "levels", "wins", "losses", "kills", "game s/level", "coins");
    std::printf("%-8s %6d %6d %6d %8d %12.1f %10d\n", devtools::BotKindName(sim.bot), played, wins, losses, kills,
                played > 0 ? seconds / played : 0.0, played > 0 ? result.levels.back().currencyAfter : 0);
    std::printf("frame cost: %.1f us per frame over %ld frames, %.0f× real time\n",
                result.timing.MeanFrameMicroseconds(), result.timing.frames, result.timing.GameSecondsPerWallSecond());

    if (!options.record.empty())
    {
        record.preferences = result.startPreferences;
        if (std::string error; !devtools::WriteSessionRecordFile(options.record, record, error))
        {
            std::fprintf(stderr, "sim: cannot write the record: %s\n", error.c_str());
            return 1;
        }
    }
    if (!options.report.empty())
    {
        std::ofstream out(options.report, std::ios::binary | std::ios::trunc);
        out << devtools::GameSimReportJson(sim, result, options.timing ? &result.timing : nullptr);
        if (!out)
        {
            std::fprintf(stderr, "sim: cannot write the report to %s\n", options.report.c_str());
            return 1;
        }
    }
    if (!result.error.empty())
    {
        std::fprintf(stderr, "sim: %s\n", result.error.c_str());
        return 1;
    }
    return 0;
}
} // namespace varnock
