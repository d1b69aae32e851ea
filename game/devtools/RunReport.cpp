/*
 * Formats finished levels as fixed-width text and writes report text to disk; the functions keep
 * no state between calls.
 */
#include "game/devtools/RunReport.h"

#include <fstream>

namespace varnock::devtools
{
void PrintLevelLine(std::FILE* out, const GameSimLevel& l)
{
    // Both choices for the bonus field are six characters wide, so the columns after it stay
    // aligned.
    std::fprintf(out, "level %4d%s  %-8s %7.2f s  arenas %d/%d  kills %5d  coins %d -> %d\n", l.number,
                 l.bonus ? " bonus" : "      ", l.outcome.c_str(), l.gameSeconds, l.arenasReached, l.arenas, l.kills,
                 l.currencyBefore, l.currencyAfter);
}

void PrintRunSummary(std::FILE* out, const std::string& player, const GameSimResult& result)
{
    int wins = 0, losses = 0, kills = 0;
    double seconds = 0.0;
    for (const GameSimLevel& l : result.levels)
    {
        // An outcome other than these two still counts as played, but as neither a win nor a loss.
        wins += l.outcome == "success";
        losses += l.outcome == "failure";
        kills += l.kills;
        seconds += l.gameSeconds;
    }
    const int played = static_cast<int>(result.levels.size());
    std::fprintf(out, "%-8s %6s %6s %6s %8s %12s %10s\n", "player", "levels", "wins", "losses", "kills", "game s/level",
                 "coins");
    // With no levels, the checks avoid a division by zero and back() on an empty vector. Two
    // levels of 50 s and 60 s give 55.0.
    std::fprintf(out, "%-8s %6d %6d %6d %8d %12.1f %10d\n", player.c_str(), played, wins, losses, kills,
                 played > 0 ? seconds / played : 0.0, played > 0 ? result.levels.back().currencyAfter : 0);
}

bool WriteReportFile(const std::string& path, const std::string& text, std::string& error)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing here makes a failed buffered write show in the stream state tested next.
    out.flush();
    if (!out)
    {
        error = "cannot write the report to " + path;
        return false;
    }
    return true;
}
} // namespace varnock::devtools
