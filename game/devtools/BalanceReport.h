#pragma once
// BalanceReport: careers played by the bots, gathered into a table per player level and checked
// against the balance goals.
//
// A career starts from empty preferences (a data folder of its own, emptied first) and plays level
// after level with one bot, buying upgrades the way that bot does, until it has won the last level
// asked for or played its cap of levels. An idle bot never wins, so its "career" is a row of probes
// instead: one level at each player level, each from a save holding only that player level.
//
// The table has a row per player level and bot (bonus levels on rows of their own): plays, win
// rate, the median and 90th percentile of the level time in game seconds, and the medians of the
// kills, the coins earned and the upgrades owned. It ends with one `target balance …` line per
// goal, PASS or MISS from the same careers.
//
// Percentiles interpolate linearly between the two nearest ranks (the median of 1, 2, 3, 10 is
// 2.5; the 90th percentile of 1 … 10 is 9.1).

#include "engine/json/Json.h"
#include "game/devtools/GameSim.h"

#include <cstdint>
#include <string>
#include <vector>

namespace varnock::devtools
{
struct BalanceCareer
{
    std::string bot; // idle | novice | skilled
    uint32_t seed = 1;
    bool probes = false; // one level per player level instead of a career
    int startUpgradesInReach = 0;
    std::vector<GameSimLevel> levels;
    std::string error; // the career stopped early because of it
};

struct BalanceCareerOptions
{
    std::string contentFolder = "content";
    // The career's data folder is made in here and removed afterwards.
    std::string scratchFolder;
    BotKind bot = BotKind::Novice;
    uint32_t seed = 1;
    int levels = 30; // the career ends once it has won this player level
    float frameTime = 1.0f / 60.0f;
};

// The cap of levels a career of `levels` player levels plays (lost levels are played again).
int BalanceCareerCap(int levels);

// Plays one career (or, for the idle bot, its probes) from empty preferences.
BalanceCareer PlayBalanceCareer(const BalanceCareerOptions& options, const GameSimProgress& progress = {});

engine::Json BalanceCareerJson(const BalanceCareer& career);
bool ReadBalanceCareer(const engine::Json& json, BalanceCareer& out, std::string& error);

// The value below which `share` (0 … 1) of `values` lie, interpolated between the two nearest
// ranks; 0 for no values.
double Percentile(std::vector<double> values, double share);

struct BalanceRow
{
    int level = 0;
    std::string bot;
    bool bonus = false;
    int plays = 0;
    int wins = 0;
    double medianSeconds = 0.0, p90Seconds = 0.0;
    double medianKills = 0.0, medianEarned = 0.0, medianOwned = 0.0, medianInReach = 0.0;
    double WinRate() const { return plays > 0 ? static_cast<double>(wins) / plays : 0.0; }
};
// Ordered by level, then bot (idle, novice, skilled, others by name), fight levels before bonus ones.
std::vector<BalanceRow> BalanceRows(const std::vector<BalanceCareer>& careers);

struct BalanceTarget
{
    std::string name;
    std::string measured;
    std::string goal;
    bool pass = false;
};
// One per goal: novice levels 1-3 and 1-10, skilled every level up to 30, the median level time,
// the upgrade pacing through level 10, the idle bot losing every fight level.
std::vector<BalanceTarget> BalanceTargets(const std::vector<BalanceCareer>& careers);
std::string BalanceTargetLine(const BalanceTarget& target);

// The whole report: what was played, the table, the target lines.
std::string BalanceReportText(const std::vector<BalanceCareer>& careers);
} // namespace varnock::devtools
