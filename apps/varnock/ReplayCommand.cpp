// `varnock replay FILE`: a recorded session (sim --record, play --record) played again headless on
// the game scene, frame by frame from its pointer record, with the sim's progress lines, summary
// and JSON report. A recording made headless replays to the same report.
#include "Commands.h"

#include "game/devtools/SessionReplay.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace varnock
{
int RunReplay(const ReplayOptions& options)
{
    devtools::SessionRecord record;
    std::string error;
    if (!devtools::ReadSessionRecordFile(options.file, record, error))
    {
        std::fprintf(stderr, "replay: %s\n", error.c_str());
        return 2;
    }
    // The save the session started from goes into a fresh folder: the player's own is never touched.
    std::string folder = (std::filesystem::temp_directory_path() / "varnock-replay-XXXXXX").string();
    if (!::mkdtemp(folder.data()))
    {
        std::fprintf(stderr, "replay: cannot make a temporary data folder in %s\n",
                     std::filesystem::temp_directory_path().c_str());
        return 1;
    }
    std::fprintf(stderr, "replay: %s, %zu frames by %s, seed %u, %.4f s per frame\n", options.file.c_str(),
                 record.input.m_MouseRecord.size(), record.player.c_str(), record.seed, record.frameTime);
    devtools::GameSimOptions ran;
    const devtools::GameSimResult result = devtools::ReplaySession(
        record, options.content, folder, ran,
        [](const devtools::GameSimLevel& l)
        {
            std::fprintf(stderr, "level %4d%s  %-8s %7.2f s  arenas %d/%d  kills %5d  coins %d -> %d\n",
                         l.number, l.bonus ? " bonus" : "      ", l.outcome.c_str(), l.gameSeconds,
                         l.arenasReached, l.arenas, l.kills, l.currencyBefore, l.currencyAfter);
        });
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (result.timing.frames == 0 && !result.error.empty())
    {
        std::fprintf(stderr, "replay: %s: %s\n", options.file.c_str(), result.error.c_str());
        return 2; // refused before the first frame: nothing to report
    }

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
    std::printf("%-8s %6s %6s %6s %8s %12s %10s\n", "player", "levels", "wins", "losses", "kills",
                "game s/level", "coins");
    std::printf("%-8s %6d %6d %6d %8d %12.1f %10d\n", record.player.c_str(), played, wins, losses, kills,
                played > 0 ? seconds / played : 0.0, played > 0 ? result.levels.back().currencyAfter : 0);
    if (!options.report.empty() && result.timing.frames > 0)
    {
        std::ofstream out(options.report, std::ios::binary | std::ios::trunc);
        out << devtools::GameSimReportJson(ran, result, nullptr);
        if (!out)
        {
            std::fprintf(stderr, "replay: cannot write the report to %s\n", options.report.c_str());
            return 1;
        }
    }
    if (!result.error.empty())
    {
        std::fprintf(stderr, "replay: %s\n", result.error.c_str());
        return 1;
    }
    return 0;
}
} // namespace varnock
