#pragma once
// RunReport: what `varnock sim` and `varnock replay` print about a run of whole levels — a progress
// line per level as it ends, a summary table when the run is over — and the report file they write.

#include "game/devtools/GameSim.h"

#include <cstdio>
#include <string>

namespace varnock::devtools
{
// "level    3        success    52.10 s  arenas 3/3  kills   141  coins 260 -> 520"
void PrintLevelLine(std::FILE* out, const GameSimLevel& level);

// The two-line table of levels, wins, losses, kills, mean game seconds per level and the coins held
// at the end, with `player` as the row's name.
void PrintRunSummary(std::FILE* out, const std::string& player, const GameSimResult& result);

// Writes `text` to `path`, replacing it; false (and `error` set) when it cannot.
bool WriteReportFile(const std::string& path, const std::string& text, std::string& error);
} // namespace varnock::devtools
