/*
 * Plays bot careers through RunGameSim and condenses their level records into win rates, medians
 * and pass-or-miss goals. PlayBalanceCareer runs the sim in a scratch folder and returns a
 * BalanceCareer, which BalanceCareerJson and ReadBalanceCareer carry to and from JSON.
 * BalanceReportText then sends a set of careers through BalanceRows for the table and through
 * BalanceTargets for the goal lines. That second half computes from the careers handed in and
 * touches no game state. Bots are told apart there by name, so "idle", "novice" and "skilled" must
 * stay equal to what BotKindName returns.
 */
#include "game/devtools/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <tuple>

namespace varnock::devtools
{
namespace
{
// The goals.
constexpr double NOVICE_EARLY_WINS = 0.90;  // levels 1-3
constexpr double NOVICE_FIRST_WINS = 0.60;  // levels 1-10
constexpr double SKILLED_WINS = 0.80;       // every level 1-30
constexpr int SKILLED_LEVELS = 30;
constexpr double MEDIAN_LOW = 40.0, MEDIAN_HIGH = 80.0; // game seconds
constexpr int PACING_LEVELS = 10;

// Names outside the known three share 3, so BalanceRows needs the name itself as the next sort key
// to keep two such bots apart.
int BotOrder(const std::string& bot)
{
    return bot == "idle" ? 0 : bot == "novice" ? 1 : bot == "skilled" ? 2 : 3;
}

// The three arguments go to snprintf as doubles whether the format uses them or not, so a format
// may hold only floating-point conversions; whole numbers are printed with %.0f. Text beyond 159
// characters is cut.
std::string Format(const char* format, double a, double b = 0.0, double c = 0.0)
{
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// A "timeout" counts as not won, just as a "failure" does.
bool Won(const GameSimLevel& l) { return l.outcome == "success"; }

// Wins and plays of one bot's fight levels from `low` to `high`.
std::pair<int, int> WinsOver(const std::vector<BalanceCareer>& careers, const std::string& bot, int low, int high)
{
    int wins = 0, plays = 0;
    for (const BalanceCareer& career : careers)
        if (career.bot == bot)
            for (const GameSimLevel& l : career.levels)
                if (!l.bonus && l.number >= low && l.number <= high)
                {
                    ++plays;
                    wins += Won(l) ? 1 : 0;
                }
    return {wins, plays};
}

// Pools the plays of the bot's careers before dividing, so a career that replayed many lost levels
// weighs more than one that went straight through. 27 wins in 30 plays print as 90.0 % and meet a
// goal of 0.90, since the goal itself passes.
BalanceTarget WinRateTarget(const std::vector<BalanceCareer>& careers, const std::string& bot, int low, int high,
                            double goal)
{
    const auto [wins, plays] = WinsOver(careers, bot, low, high);
    BalanceTarget target;
    target.name = bot + " wins levels " + std::to_string(low) + "-" + std::to_string(high);
    target.goal = Format(">= %.0f %%", 100.0 * goal);
    // Returning here leaves `pass` at false, so a bot that was not played reads as a MISS, and the
    // division below cannot meet a zero.
    if (plays == 0)
    {
        target.measured = "not played";
        return target;
    }
    const double rate = static_cast<double>(wins) / plays;
    target.measured = Format("%.1f %% of %.0f plays", 100.0 * rate, plays);
    target.pass = rate >= goal;
    return target;
}
} // namespace

// Leaves room for replays: 30 levels give 3 * 30 + 10 = 100. Bonus levels use up the cap too,
// because RunGameSim compares it with the number of level records.
int BalanceCareerCap(int levels) { return 3 * levels + 10; }

// A career is one long sim that keeps its save from level to level, while a probe row is a series
// of one-level sims with the folder prepared anew before each. Errors come back in `career.error`
// together with the levels finished until then.
BalanceCareer PlayBalanceCareer(const BalanceCareerOptions& options, const GameSimProgress& progress)
{
    namespace fs = std::filesystem;
    BalanceCareer career;
    career.bot = BotKindName(options.bot);
    career.seed = options.seed;
    career.probes = options.bot == BotKind::Idle;
    // Bot and seed name the folder, so careers that differ in either do not share preferences.
    const fs::path folder =
        fs::path(options.scratchFolder) / ("career-" + career.bot + "-" + std::to_string(options.seed));
    // Empty preferences: whatever an earlier run left in this folder goes first.
    const auto fresh = [&]() -> bool
    {
        std::error_code error;
        fs::remove_all(folder, error);
        fs::create_directories(folder, error);
        if (error)
            career.error = "cannot make an empty data folder " + folder.string() + ": " + error.message();
        return !error;
    };
    // Shared by both branches below; the probe loop changes the level fields alone between its
    // runs.
    GameSimOptions sim;
    sim.contentFolder = options.contentFolder;
    sim.dataFolder = folder.string();
    sim.bot = options.bot;
    sim.seed = options.seed;
    sim.frameTime = options.frameTime;
    if (!career.probes)
    {
        if (!fresh())
            return career;
        // Two limits work together: the run ends on winning fight level `options.levels` or later,
        // or when the cap of plays is used up, whichever comes first.
        sim.levels = BalanceCareerCap(options.levels);
        sim.untilLevel = options.levels;
        const GameSimResult result = RunGameSim(sim, progress);
        career.levels = result.levels;
        // Taken by the sim before its first frame. Probes leave it at 0, and the pacing goal
        // passes over them.
        career.startUpgradesInReach = result.startReach.inReach;
        career.error = result.error;
    }
    else
    {
        // The first error ends the row, so the levels after it are missing from the career.
        for (int level = 1; level <= options.levels && career.error.empty(); ++level)
        {
            if (!fresh())
                break;
            // One play per probe, won or lost; `startLevel` puts the player at the level without
            // the earlier ones being played.
            sim.levels = 1;
            sim.startLevel = level;
            const GameSimResult result = RunGameSim(sim, progress);
            career.levels.insert(career.levels.end(), result.levels.begin(), result.levels.end());
            career.error = result.error;
        }
    }
    // The levels are already in `career`, so a folder that cannot be removed does not spoil the
    // result.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return career;
}

// Writes the keys ReadBalanceCareer looks for; a key renamed here has to be renamed there as well.
engine::Json BalanceCareerJson(const BalanceCareer& career)
{
    engine::Json levels = engine::Json::array();
    for (const GameSimLevel& l : career.levels)
        levels.push_back(GameSimLevelJson(l));
    engine::Json json = {{"bot", career.bot},
                         {"seed", career.seed},
                         {"probes", career.probes},
                         {"startUpgradesInReach", career.startUpgradesInReach},
                         {"levels", levels}};
    // Left out for a career that ran to its end, which the reader turns back into an empty string.
    if (!career.error.empty())
        json["error"] = career.error;
    return json;
}

// Asks for "bot" and "levels" and takes the rest when present with the right type, otherwise
// keeping the default. On false, `error` says why, and `out` may already hold the fields and
// levels read before the fault.
bool ReadBalanceCareer(const engine::Json& json, BalanceCareer& out, std::string& error)
{
    if (!json.is_object() || !json.contains("bot") || !json["bot"].is_string() || !json.contains("levels") ||
        !json["levels"].is_array())
    {
        error = "not a career: it needs \"bot\" and \"levels\"";
        return false;
    }
    // Clears what an earlier read left, or its levels would stay in front of the new ones.
    out = {};
    out.bot = json["bot"].get<std::string>();
    if (json.contains("seed") && json["seed"].is_number_unsigned())
        out.seed = json["seed"].get<uint32_t>();
    if (json.contains("probes") && json["probes"].is_boolean())
        out.probes = json["probes"].get<bool>();
    if (json.contains("startUpgradesInReach") && json["startUpgradesInReach"].is_number_integer())
        out.startUpgradesInReach = json["startUpgradesInReach"].get<int>();
    if (json.contains("error") && json["error"].is_string())
        out.error = json["error"].get<std::string>();
    for (std::size_t i = 0; i < json["levels"].size(); ++i)
    {
        GameSimLevel level;
        if (!ReadGameSimLevel(json["levels"][i], level))
        {
            // Names the place by its zero-based index, so "/levels/2" is the third record.
            error = "/levels/" + std::to_string(i) + " is not a level";
            return false;
        }
        out.levels.push_back(level);
    }
    return true;
}

// Takes its values by copy because it sorts them. With 10, 20, 40 and a share of 0.9 the rank is
// 0.9 * 2 = 1.8, so the result lies 0.8 of the way from 20 to 40, which is 36.
double Percentile(std::vector<double> values, double share)
{
    // Has to come before the rank: size() - 1 on an empty vector would wrap round to a huge index.
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const double rank = std::clamp(share, 0.0, 1.0) * static_cast<double>(values.size() - 1);
    const std::size_t below = static_cast<std::size_t>(std::floor(rank));
    // At a share of 1 the rank is already the last index, and the limit stops `above` from running
    // past the end.
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (rank - static_cast<double>(below));
}

// Groups the levels of the careers by the map key and reduces each group to one row; the map's
// sorted order becomes the order of the rows.
std::vector<BalanceRow> BalanceRows(const std::vector<BalanceCareer>& careers)
{
    struct Samples
    {
        int plays = 0, wins = 0;
        std::vector<double> seconds, kills, earned, owned, inReach;
    };
    using Key = std::tuple<int, int, std::string, bool>; // level, bot order, bot, bonus
    // Tuples compare from left to right, and false sorts before true, which puts fight levels
    // ahead of bonus ones for the same level and bot.
    std::map<Key, Samples> cells;
    for (const BalanceCareer& career : careers)
        for (const GameSimLevel& l : career.levels)
        {
            Samples& s = cells[Key{l.number, BotOrder(career.bot), career.bot, l.bonus}];
            ++s.plays;
            s.wins += Won(l) ? 1 : 0;
            s.seconds.push_back(l.gameSeconds);
            s.kills.push_back(l.kills);
            // The balance at the end less the balance at the start, so coins spent in between
            // lower it and it can be negative.
            s.earned.push_back(l.currencyAfter - l.currencyBefore);
            s.owned.push_back(l.upgradesOwned);
            s.inReach.push_back(l.upgradesInReach);
        }
    std::vector<BalanceRow> rows;
    for (const auto& [key, s] : cells)
    {
        BalanceRow row;
        row.level = std::get<0>(key);
        row.bot = std::get<2>(key);
        row.bonus = std::get<3>(key);
        row.plays = s.plays;
        row.wins = s.wins;
        row.medianSeconds = Percentile(s.seconds, 0.5);
        row.p90Seconds = Percentile(s.seconds, 0.9);
        row.medianKills = Percentile(s.kills, 0.5);
        row.medianEarned = Percentile(s.earned, 0.5);
        row.medianOwned = Percentile(s.owned, 0.5);
        row.medianInReach = Percentile(s.inReach, 0.5);
        rows.push_back(row);
    }
    return rows;
}

// The order of the blocks is the order of the report lines. A goal with nothing to measure stays
// in the list as a MISS instead of dropping out.
std::vector<BalanceTarget> BalanceTargets(const std::vector<BalanceCareer>& careers)
{
    std::vector<BalanceTarget> targets;
    // Levels 1-3 lie inside 1-10 as well, so an early play counts towards both novice goals.
    targets.push_back(WinRateTarget(careers, "novice", 1, 3, NOVICE_EARLY_WINS));
    targets.push_back(WinRateTarget(careers, "novice", 1, 10, NOVICE_FIRST_WINS));

    // The skilled bot, level by level: every fight level up to 30 must have been played.
    {
        BalanceTarget target;
        target.name = "skilled wins every level 1-" + std::to_string(SKILLED_LEVELS);
        target.goal = Format(">= %.0f %% at each", 100.0 * SKILLED_WINS);
        std::map<int, std::pair<int, int>> byLevel; // fight wins, fight plays
        // True while a level has been met as a bonus level and not as a fight. It lets the loop
        // below tell such a level from one no skilled career reached.
        std::map<int, bool> bonusOnly;
        for (const BalanceCareer& career : careers)
            if (career.bot == "skilled")
                for (const GameSimLevel& l : career.levels)
                {
                    if (l.bonus)
                    {
                        // emplace leaves an existing entry alone, so a fight recorded earlier is
                        // not turned back into bonus only.
                        bonusOnly.emplace(l.number, true);
                        continue;
                    }
                    // Assignment, unlike emplace, overrides an earlier bonus entry: one fight is
                    // enough for the level to count as a fight level.
                    bonusOnly[l.number] = false;
                    byLevel[l.number].first += Won(l) ? 1 : 0;
                    byLevel[l.number].second += 1;
                }
        int lowestLevel = 0, unplayed = 0;
        // Above the highest possible rate of 1.0, so a level won in every play still sets
        // `lowestLevel`; 0 there means no fight level was found.
        double lowest = 2.0;
        for (int level = 1; level <= SKILLED_LEVELS; ++level)
        {
            const auto it = byLevel.find(level);
            if (it == byLevel.end())
            {
                const auto bonus = bonusOnly.find(level);
                unplayed += bonus == bonusOnly.end() ? 1 : 0; // a bonus level in every career is no fight
                continue;
            }
            const double rate = static_cast<double>(it->second.first) / it->second.second;
            // The strict comparison keeps the earliest level when several tie for the lowest rate.
            if (rate < lowest)
            {
                lowest = rate;
                lowestLevel = level;
            }
        }
        if (lowestLevel == 0)
            target.measured = "not played";
        else
            target.measured = Format("lowest %.1f %% at level %.0f", 100.0 * lowest, lowestLevel);
        if (unplayed > 0)
            target.measured += ", " + std::to_string(unplayed) + (unplayed == 1 ? " level" : " levels") + " not reached";
        // The worst level decides: 29 levels at 100 % and one at 3 wins in 5 plays give 60 %, a
        // MISS. A level not reached fails the goal even when the played ones meet it.
        target.pass = lowestLevel != 0 && unplayed == 0 && lowest >= SKILLED_WINS;
        targets.push_back(target);
    }

    // The median level time over the fight levels of the bots that play.
    {
        BalanceTarget target;
        target.name = "median level time";
        target.goal = Format("%.0f-%.0f game s", MEDIAN_LOW, MEDIAN_HIGH);
        // The outcome is not looked at, so the times of lost and timed-out levels weigh in the
        // median too.
        std::vector<double> seconds;
        for (const BalanceCareer& career : careers)
            if (career.bot != "idle")
                for (const GameSimLevel& l : career.levels)
                    if (!l.bonus)
                        seconds.push_back(l.gameSeconds);
        if (seconds.empty())
            target.measured = "not played";
        else
        {
            const double median = Percentile(seconds, 0.5);
            target.measured = Format("%.1f game s over %.0f novice and skilled fight levels", median,
                                     static_cast<double>(seconds.size()));
            target.pass = median >= MEDIAN_LOW && median <= MEDIAN_HIGH;
        }
        targets.push_back(target);
    }

    // Upgrade pacing: nothing affordable before the first won level; after the w-th won fight
    // level (through level 10) at least 1 + (w - 1) / 2 upgrades owned or affordable: the first
    // after the first win, one more after every two more.
    {
        BalanceTarget target;
        target.name = "upgrade pacing through level " + std::to_string(PACING_LEVELS);
        target.goal = "none before the first win; owned + affordable >= 1 after win 1, +1 every 2 wins, in every career";
        // Keyed by the number of wins in a career, not by player level, and lowered to the worst
        // career, so one slow career is enough to miss the goal.
        std::map<int, int> fewest; // win count -> fewest upgrades in reach after it
        int careersSeen = 0, richAtStart = 0;
        for (const BalanceCareer& career : careers)
        {
            if (career.probes || career.bot == "idle")
                continue;
            ++careersSeen;
            // The largest start value decides, since a single career that can afford an upgrade
            // before playing breaks the first half of the goal.
            richAtStart = std::max(richAtStart, career.startUpgradesInReach);
            int wins = 0;
            for (const GameSimLevel& l : career.levels)
            {
                // Skipped levels do not advance `wins`: the goal speaks of fight wins, and a lost
                // level gives no step towards the next upgrade.
                if (l.bonus || !Won(l) || l.number > PACING_LEVELS)
                    continue;
                ++wins;
                const auto it = fewest.find(wins);
                if (it == fewest.end() || l.upgradesInReach < it->second)
                    fewest[wins] = l.upgradesInReach;
            }
        }
        // Without a win there is nothing to hold against the curve, so the goal fails instead of
        // passing on an empty loop.
        bool pass = careersSeen > 0 && !fewest.empty() && richAtStart == 0;
        std::string measured = "at the start at most " + std::to_string(richAtStart) + "; fewest after win";
        for (const auto& [wins, reach] : fewest)
        {
            // Integer division makes the steps: wins 1 and 2 need 1, wins 3 and 4 need 2, and win
            // 9 needs 1 + 8 / 2 = 5.
            const int needed = 1 + (wins - 1) / 2;
            pass = pass && reach >= needed;
            measured += " " + std::to_string(wins) + ": " + std::to_string(reach) + (reach >= needed ? "" : "(!)") +
                        ",";
        }
        if (fewest.empty())
            measured = "no win through level " + std::to_string(PACING_LEVELS);
        else
            measured.pop_back();
        // A step below its need is marked "(!)" in this text, so a MISS shows which win count
        // caused it.
        target.measured = measured;
        target.pass = pass;
        targets.push_back(target);
    }

    // The idle bot loses every fight level it plays.
    {
        BalanceTarget target;
        target.name = "idle loses every fight level";
        target.goal = "all lost";
        int plays = 0, lost = 0, low = 0, high = 0;
        for (const BalanceCareer& career : careers)
            if (career.bot == "idle")
                for (const GameSimLevel& l : career.levels)
                    if (!l.bonus)
                    {
                        ++plays;
                        // Whatever is not a success counts as lost, a timeout included.
                        lost += Won(l) ? 0 : 1;
                        // Zero stands for "no level yet", which works because level numbers start
                        // at 1.
                        low = low == 0 ? l.number : std::min(low, l.number);
                        high = std::max(high, l.number);
                    }
        if (plays == 0)
            target.measured = "not played";
        else
        {
            // Two calls, because the line holds four numbers and Format takes three.
            target.measured = Format("lost %.0f of %.0f", lost, plays) + Format(" (levels %.0f-%.0f)", low, high);
            target.pass = lost == plays;
        }
        targets.push_back(target);
    }
    return targets;
}

std::string BalanceTargetLine(const BalanceTarget& target)
{
    return "target balance " + target.name + ": " + target.measured + " (goal " + target.goal + ") " +
           (target.pass ? "PASS" : "MISS");
}

// Careers that stopped on an error are named at the top, and the levels they did finish still
// count in the table and the goals.
std::string BalanceReportText(const std::vector<BalanceCareer>& careers)
{
    // A map, so the bots are listed by name whatever order the careers come in.
    std::map<std::string, int> careersOf;
    std::string errors;
    for (const BalanceCareer& career : careers)
    {
        careersOf[career.bot] += 1;
        if (!career.error.empty())
            errors += "# career " + career.bot + " seed " + std::to_string(career.seed) + " stopped: " + career.error + "\n";
    }
    std::string text = "# balance: ";
    for (const auto& [bot, count] : careersOf)
        text += std::to_string(count) + " " + bot + (bot == "idle" ? " probe rows, " : " careers, ");
    // Drops the last ", "; with no careers there is none, and cutting would eat into the heading.
    if (!careersOf.empty())
        text.resize(text.size() - 2);
    text += "\n" + errors;
    text += "| level | bot | kind | plays | win % | median s | p90 s | kills | coins earned | upgrades owned | in reach |\n";
    text += "|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const BalanceRow& row : BalanceRows(careers))
    {
        // The columns follow the order of the heading row above, so a new column needs changes in
        // the heading, the dash row and this format.
        char line[256];
        std::snprintf(line, sizeof line, "| %d | %s | %s | %d | %.0f | %.1f | %.1f | %.0f | %.0f | %.0f | %.0f |\n",
                      row.level, row.bot.c_str(), row.bonus ? "bonus" : "fight", row.plays, 100.0 * row.WinRate(),
                      row.medianSeconds, row.p90Seconds, row.medianKills, row.medianEarned, row.medianOwned,
                      row.medianInReach);
        text += line;
    }
    for (const BalanceTarget& target : BalanceTargets(careers))
        text += BalanceTargetLine(target) + "\n";
    return text;
}
} // namespace varnock::devtools
