// `varnock replay FILE`: a recorded session (sim --record, play --record) played again headless on
// the game scene, frame by frame from its pointer record, with the sim's progress lines, summary
// and JSON report. A recording made headless replays to the same report.
#include "Commands.h"

#include "game/devtools/RunReport.h"
#include "game/devtools/SessionReplay.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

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
        [](const devtools::GameSimLevel& l) { devtools::PrintLevelLine(stderr, l); });
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    if (result.timing.frames == 0 && !result.error.empty())
    {
        std::fprintf(stderr, "replay: %s: %s\n", options.file.c_str(), result.error.c_str());
        return 2; // refused before the first frame: nothing to report
    }

    devtools::PrintRunSummary(stdout, record.player, result);
    if (!options.report.empty() && result.timing.frames > 0 &&
                           !devtools::WriteReportFile(options.report, devtools::GameSimReportJson(ran, result, nullptr), error))
    {
        std::fprintf(stderr, "replay: %s\n", error.c_str());
        return 1;
    }
    if (!result.error.empty())
    {
        std::fprintf(stderr, "replay: %s\n", result.error.c_str());
        return 1;
    }
    return 0;
}
} // namespace varnock
