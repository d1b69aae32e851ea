// `varnock sim`: a headless battle of two crowds driven by fixed frame times, reporting live
// counts and kills every game second and a summary at the end.
#include "Commands.h"

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/loop/Loop.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "game/crowd/CrowdBattle.h"
#include "game/crowd/CrowdPrefabFactory.h"

#include <chrono>
#include <cstdio>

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

int RunSim(const SimOptions& options)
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
} // namespace varnock
