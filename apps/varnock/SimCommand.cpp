// `varnock sim`: the real game headless, played by a bot through the pointer, level after level,
// with a progress line per level, a summary table and an optional JSON report. `--balance` plays
// careers with every bot and reports the balance table and its goals (or one career, or merges
// careers played apart). `--battle` runs the older headless battle of two crowds instead,
// reporting live counts every game second.
#include "Commands.h"

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/loop/Loop.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "game/crowd/CrowdBattle.h"
#include "game/crowd/CrowdPrefabFactory.h"

#include "engine/prefs/Prefs.h"
#include "game/devtools/BalanceReport.h"
#include "game/devtools/GameSim.h"
#include "game/devtools/RunReport.h"
#include "game/devtools/SessionReplay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace varnock
{
namespace
{
// The counts name the side that fell, the printed text the side that killed, so the two cross
// over: "kills by allies" prints m_EnemiesKilled and "kills by enemies" prints m_AlliesKilled.
// Swapping either argument would give the credit to the wrong crowd.
void PrintCounts(const CrowdBattleCounts& c)
{
    std::printf("t=%6.2f s  allies live=%5d  enemies live=%5d  kills by allies=%5d  kills by enemies=%5d  "
                "dying=%4d\n",
                engine::Time::time(), c.m_AlliesLive, c.m_EnemiesLive, c.m_EnemiesKilled, c.m_AlliesKilled,
                c.m_Waiting);
}
// A fresh folder in the system's temporary folder; empty when it cannot be made.
std::string MakeScratchFolder(const char* stem)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    // mkdtemp overwrites the six X characters in place with a unique ending and creates the
    // folder, so it needs the writable buffer of pattern, which afterwards holds the real path.
    if (!::mkdtemp(pattern.data()))
    {
        std::fprintf(stderr, "sim: cannot make a temporary data folder in %s\n",
                     std::filesystem::temp_directory_path().c_str());
        return {};
    }
    return pattern;
}

// --merge: careers from files written by --career-only (one career, or {"careers": [...]}).
bool ReadCareers(const std::vector<std::string>& files, std::vector<devtools::BalanceCareer>& careers)
{
    // Careers are appended in the order of the files. The first file that fails ends the read with
    // false, leaving the earlier careers in the vector, so a caller must drop the vector on
    // failure, as RunBalance does by returning 2.
    for (const std::string& file : files)
    {
        std::ifstream in(file, std::ios::binary);
        if (!in)
        {
            std::fprintf(stderr, "sim: cannot read %s\n", file.c_str());
            return false;
        }
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        engine::Json json;
        std::string error;
        if (!engine::ParseJson(text, json, error))
        {
            std::fprintf(stderr, "sim: %s: %s\n", file.c_str(), error.c_str());
            return false;
        }
        // Only an object whose "careers" is an array counts as a list. Anything else, even an
        // object with some other kind of "careers", is wrapped as a list of one, so a single loop
        // serves both forms and ReadBalanceCareer decides whether the value is a career.
        const bool many = json.is_object() && json.contains("careers") && json["careers"].is_array();
        const engine::Json list = many ? json["careers"] : engine::Json::array({json});
        for (const engine::Json& one : list)
        {
            devtools::BalanceCareer career;
            if (!devtools::ReadBalanceCareer(one, career, error))
            {
                std::fprintf(stderr, "sim: %s: %s\n", file.c_str(), error.c_str());
                return false;
            }
            careers.push_back(std::move(career));
        }
    }
    return true;
}

// Fills careers either from the --merge files or by playing them, then writes one career as JSON
// or the table over all of them. Returns 2 for input that cannot be used (a bad file, an unknown
// bot) and 1 when a folder or report cannot be made.
int RunBalance(const SimOptions& options)
{
    const int levels = options.levels > 0 ? options.levels : 30;
    std::vector<devtools::BalanceCareer> careers;
    if (!options.merge.empty())
    {
        if (!ReadCareers(options.merge, careers))
            return 2;
    }
    else
    {
        std::vector<devtools::BotKind> bots = {devtools::BotKind::Idle, devtools::BotKind::Novice,
                                               devtools::BotKind::Skilled};
        if (options.careerOnly)
        {
            // Novice only fills the single slot that ParseBotKind writes the chosen bot into. The
            // name is checked before the scratch folder is made, so this early return leaves no
            // folder behind.
            bots.assign(1, devtools::BotKind::Novice);
            if (!devtools::ParseBotKind(options.bot, bots[0]))
            {
                std::fprintf(stderr, "sim: unknown bot '%s' (idle, novice or skilled)\n", options.bot.c_str());
                return 2;
            }
        }
        const int runs = options.careerOnly ? 1 : options.runs;
        const std::string scratch = MakeScratchFolder("varnock-balance");
        if (scratch.empty())
            return 1;
        for (const devtools::BotKind bot : bots)
            for (int run = 0; run < runs; ++run)
            {
                devtools::BalanceCareerOptions career;
                career.contentFolder = options.content;
                career.scratchFolder = scratch;
                career.bot = bot;
                // Each bot plays the same run of seeds, so their careers can be set side by side.
                // With --seed 5 --runs 3, every bot plays seeds 5, 6 and 7, nine careers in all.
                career.seed = options.seed + static_cast<unsigned>(run);
                career.levels = levels;
                career.frameTime = options.frameTime;
                careers.push_back(devtools::PlayBalanceCareer(career));
                // This reference points into the vector and holds only until the next push_back,
                // so it must not be kept beyond this pass of the loop.
                const devtools::BalanceCareer& done = careers.back();
                int wins = 0, top = 0;
                for (const devtools::GameSimLevel& l : done.levels)
                {
                    // The comparison adds 1 for a won level and 0 otherwise, while top takes the
                    // highest level number played, won or not. Levels 1 won, 2 lost, 2 won give
                    // wins 2 and top 2.
                    wins += l.outcome == "success";
                    top = std::max(top, l.number);
                }
                // Progress goes to stderr, which leaves stdout holding just the JSON or the table,
                // ready to be piped into a file.
                std::fprintf(stderr, "balance: %s seed %u: %zu levels, %d won, up to level %d%s%s\n", done.bot.c_str(),
                             done.seed, done.levels.size(), wins, top, done.error.empty() ? "" : "; stopped: ",
                             done.error.c_str());
            }
        // With an error_code remove_all reports failure there instead of throwing, so a folder
        // that cannot be deleted does not cost the careers already played.
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }

    std::string error;
    if (options.careerOnly)
    {
        const std::string text = devtools::BalanceCareerJson(careers.front()).dump(1) + "\n";
        // The career goes to one place only, stdout or the report file, unlike the table below,
        // which is always printed and copied to the file when one is named.
        if (options.report.empty())
            std::fputs(text.c_str(), stdout);
        else if (!devtools::WriteReportFile(options.report, text, error))
        {
            std::fprintf(stderr, "sim: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    const std::string text = devtools::BalanceReportText(careers);
    std::fputs(text.c_str(), stdout);
    if (!options.report.empty() && !devtools::WriteReportFile(options.report, text, error))
    {
        std::fprintf(stderr, "sim: %s\n", error.c_str());
        return 1;
    }
    // The exit code tells whether the report was produced, not what it says: a career that stopped
    // with an error still ends in 0 here.
    return 0;
}
} // namespace

// Sets up the global clock and random state, loads the content, builds scene, loop and physics,
// then ticks a fixed number of frames. Returns 1 when the content does not load or the battle
// cannot be created.
int RunBattle(const SimOptions& options)
{
    // Clock and generator are shared engine state, so both are set before anything is loaded or
    // created. The report times below count from this reset.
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
    // The active scene is a global pointer to this local object, so every return from here on must
    // clear it first, or it would point at a destroyed scene.
    engine::Scene::SetActive(&scene);
    engine::FrameLoop loop(scene);
    engine::PhysicsWorld physics(loop);

    // The number of big allies comes from a whole division: 59 units per side give none, 150 give
    // two.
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

    // Adding 0.5 rounds to the nearest frame, since the cast alone would drop a whole frame
    // whenever the division lands just under a whole number. A run much shorter than a frame gives
    // none: 0.001 s at 0.1 s per frame is 0.01 + 0.5, cut to 0.
    const int frames = static_cast<int>(options.seconds / options.frameTime + 0.5f);
    float nextReport = 0.0f;
    const auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f)
    {
        loop.Tick(options.frameTime);
        // Summed frame times can stop a hair short of a whole second, and the small margin keeps
        // that report from slipping to the next frame. The first tick always reports; after that
        // the mark moves by exactly one second, so the spacing does not drift.
        if (engine::Time::time() + 1e-4f >= nextReport)
        {
            PrintCounts(battle->Counts());
            nextReport += 1.0f;
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    const CrowdBattleCounts end = battle->Counts();
    // The order matters: the first two cases need a living winner, so the third is reached with no
    // allies only when no enemies live either. What remains is both sides alive.
    const char* outcome = end.m_EnemiesLive == 0 && end.m_AlliesLive > 0   ? "allies won"
                          : end.m_AlliesLive == 0 && end.m_EnemiesLive > 0 ? "enemies won"
                          : end.m_AlliesLive == 0                          ? "both crowds wiped out"
                                                                           : "still fighting";
    // A run of zero frames prints a cost of 0 instead of dividing by zero.
    std::printf("ran %d frames, %.2f game seconds: %s; kills by allies %d, by enemies %d; %.3f ms per frame\n",
                frames, engine::Time::time(), outcome, end.m_EnemiesKilled, end.m_AlliesKilled,
                frames > 0 ? 1000.0 * wall / frames : 0.0);
    engine::Scene::SetActive(nullptr);
    return 0;
}

// Hands over to the battle or the balance mode, battle first if both are asked for; otherwise
// plays one bot session, then prints the summary and writes the record and the report.
int RunSim(const SimOptions& options)
{
    if (options.battle)
        return RunBattle(options);
    if (options.balance)
        return RunBalance(options);
    devtools::GameSimOptions sim;
    sim.contentFolder = options.content;
    sim.levels = options.levels > 0 ? options.levels : 1;
    sim.seed = options.seed;
    sim.frameTime = options.frameTime;
    if (!devtools::ParseBotKind(options.bot, sim.bot))
    {
        std::fprintf(stderr, "sim: unknown bot '%s' (idle, novice or skilled)\n", options.bot.c_str());
        return 2;
    }
    // A fresh folder unless one is named, so a sim never touches the player's save.
    std::string fresh;
    // fresh is filled only when the folder is made here, and the cleanup after the run tests it,
    // so a folder named with --data-dir is kept with its contents.
    if (options.dataDir.empty())
    {
        fresh = MakeScratchFolder("varnock-sim");
        if (fresh.empty())
            return 1;
        sim.dataFolder = fresh;
    }
    else
        sim.dataFolder = options.dataDir;

    devtools::SessionRecord record; // --record
    // Recording has to begin before RunGameSim plays the first frame. The record lives in this
    // scope because it is completed and written only after the run.
    if (std::string error; !options.record.empty() && !devtools::BeginSessionRecord(sim, record, error))
    {
        std::fprintf(stderr, "sim: cannot record: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "sim: %s bot, %d level%s, seed %u, data in %s\n", devtools::BotKindName(sim.bot), sim.levels,
                 sim.levels == 1 ? "" : "s", sim.seed, sim.dataFolder.c_str());
    const devtools::GameSimResult result =
        devtools::RunGameSim(sim, [](const devtools::GameSimLevel& l) { devtools::PrintLevelLine(stderr, l); });
    if (!fresh.empty())
    {
        std::error_code ignored;
        std::filesystem::remove_all(fresh, ignored);
    }

    devtools::PrintRunSummary(stdout, devtools::BotKindName(sim.bot), result);
    // These wall-clock figures change from run to run, so they are always printed here but enter
    // the JSON report only with --timing.
    std::printf("frame cost: %.1f us per frame over %ld frames, %.0f× real time\n",
                result.timing.MeanFrameMicroseconds(), result.timing.frames, result.timing.GameSecondsPerWallSecond());

    if (!options.record.empty())
    {
        // The starting preferences come back with the result, so the record is complete only now
        // and cannot be written any earlier.
        record.preferences = result.startPreferences;
        if (std::string error; !devtools::WriteSessionRecordFile(options.record, record, error))
        {
            std::fprintf(stderr, "sim: cannot write the record: %s\n", error.c_str());
            return 1;
        }
    }
    if (std::string error; !options.report.empty() &&
                           !devtools::WriteReportFile(options.report,
                                                      devtools::GameSimReportJson(sim, result, options.timing ? &result.timing : nullptr),
                                                      error))
    {
        std::fprintf(stderr, "sim: %s\n", error.c_str());
        return 1;
    }
    // Checked last so that a run that stopped partway still gets its summary, record and report
    // before the exit code says it failed.
    if (!result.error.empty())
    {
        std::fprintf(stderr, "sim: %s\n", result.error.c_str());
        return 1;
    }
    return 0;
}
} // namespace varnock
