// The balance report: percentiles, the table per player level and bot, the target lines that
// follow the numbers, careers merged back from their files, and a career that starts from empty
// preferences whatever its folder held.
#include "game/devtools/BalanceReport.h"

#include "engine/prefs/Prefs.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace
{
using namespace varnock::devtools;

// Builds a played level with just the fields the report needs. Currency rises from 100 by the
// number of kills, so earnings equal kills in these tests. The 9 upgrades in reach keep the pacing
// target satisfied unless a test lowers them.
GameSimLevel Level(int number, bool won, double seconds, int kills = 100, bool bonus = false)
{
    GameSimLevel l;
    l.number = number;
    l.bonus = bonus;
    l.outcome = won ? "success" : "failure";
    l.gameSeconds = seconds;
    l.kills = kills;
    l.currencyBefore = 100;
    l.currencyAfter = 100 + kills;
    l.upgradesInReach = 9;
    return l;
}

// Sets probes for the idle bot alone; the other bots' careers leave it false.
BalanceCareer Career(const std::string& bot, std::vector<GameSimLevel> levels)
{
    BalanceCareer c;
    c.bot = bot;
    c.levels = std::move(levels);
    c.probes = bot == "idle";
    return c;
}

// Every fight level up to `top` won once in `seconds`.
BalanceCareer Winning(const std::string& bot, int top, double seconds)
{
    std::vector<GameSimLevel> levels;
    for (int n = 1; n <= top; ++n)
        levels.push_back(Level(n, true, seconds));
    return Career(bot, levels);
}

TEST(BalanceReportTest, PercentilesInterpolateBetweenTheNearestRanks)
{
    struct Case
    {
        std::vector<double> values;
        double share, expected;
    };
    // The inputs are partly unsorted, so the function has to order them itself. The rank is share
    // times (count - 1): for 10, 1, 3, 2 at 0.5 it is 1.5, halfway between 2 and 3, giving 2.5.
    // For one to ten at 0.9 it is 8.1, giving 9.1. An empty list gives 0.
    const Case cases[] = {
        {{}, 0.5, 0.0},
        {{7}, 0.9, 7.0},
        {{3, 1, 2}, 0.5, 2.0},
        {{10, 1, 3, 2}, 0.5, 2.5},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.9, 9.1},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1.0, 10.0},
        {{5, 1}, 0.0, 1.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Percentile(c.values, c.share), c.expected, 1e-9) << c.values.size() << " values at " << c.share;
}

TEST(BalanceReportTest, RowsGatherEveryPlayOfALevelPerBotWithBonusLevelsApart)
{
    const std::vector<BalanceCareer> careers = {
        Career("skilled", {Level(1, true, 40, 100), Level(2, false, 90, 300), Level(2, true, 60, 200)}),
        Career("skilled", {Level(1, true, 50, 120), Level(2, true, 70, 250), Level(3, true, 30, 500, true)}),
        Career("novice", {Level(1, false, 20, 10)}),
    };
    const std::vector<BalanceRow> rows = BalanceRows(careers);
    // Six plays make four rows: level 1 for novice and for skilled, level 2 for skilled, and the
    // bonus level 3. The two skilled careers are pooled.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].level, 1);
    EXPECT_EQ(rows[0].bot, "novice"); // novice before skilled within a level
    EXPECT_EQ(rows[1].bot, "skilled");
    EXPECT_EQ(rows[1].plays, 2);
    EXPECT_DOUBLE_EQ(rows[1].medianSeconds, 45.0);
    // Between 40 and 50 seconds the rank is 0.9, so 40 + 0.9 * 10 = 49.
    EXPECT_DOUBLE_EQ(rows[1].p90Seconds, 49.0);
    const BalanceRow& two = rows[2];
    EXPECT_EQ(two.level, 2);
    EXPECT_EQ(two.plays, 3);
    EXPECT_EQ(two.wins, 2);
    EXPECT_DOUBLE_EQ(two.medianSeconds, 70.0);
    // The lost play of 90 seconds counts too. Sorted, the times are 60, 70 and 90; rank 1.8 gives
    // 70 + 0.8 * 20 = 86.
    EXPECT_DOUBLE_EQ(two.p90Seconds, 86.0);
    EXPECT_DOUBLE_EQ(two.medianKills, 250.0);
    EXPECT_DOUBLE_EQ(two.medianEarned, 250.0);
    EXPECT_TRUE(rows[3].bonus);
    EXPECT_EQ(rows[3].level, 3);
}

// The target lines say PASS exactly when the careers meet the goal.
TEST(BalanceReportTest, TargetLinesFollowTheNumbers)
{
    // Finds the first target whose name contains the given text, so a case needs only a
    // distinctive part of it. A name that matches nothing fails the test, because the false
    // returned alone would satisfy the cases that expect a miss.
    const auto passes = [](const std::vector<BalanceCareer>& careers, const std::string& name)
    {
        for (const BalanceTarget& t : BalanceTargets(careers))
            if (t.name.find(name) != std::string::npos)
                return t.pass;
        ADD_FAILURE() << "no target " << name;
        return false;
    };
    const BalanceCareer idle = Career("idle", {Level(1, false, 12), Level(2, false, 15)});
    const BalanceCareer skilled = Winning("skilled", 30, 60);

    // Novice: 9 of 10 plays of levels 1-3 won is just enough; 8 of 10 is not.
    std::vector<GameSimLevel> nine, eight;
    for (int i = 0; i < 10; ++i)
    {
        // The plays cycle through levels 1, 2 and 3. The first list loses only play 0, the second
        // loses plays 0 and 1, which puts them on either side of the 90 % goal.
        nine.push_back(Level(1 + i % 3, i != 0, 60));
        eight.push_back(Level(1 + i % 3, i > 1, 60));
    }
    struct Case
    {
        const char* what;
        std::vector<BalanceCareer> careers;
        const char* target;
        bool pass;
    };
    // Level 20 is played once and lost, so its own share is 0 % although 29 of 30 levels are won.
    // The goal is held per level, not on the average.
    std::vector<GameSimLevel> lostTwentieth;
    for (int n = 1; n <= 30; ++n)
        lostTwentieth.push_back(Level(n, n != 20, 60));
    std::vector<GameSimLevel> slow;
    for (int n = 1; n <= 30; ++n)
        slow.push_back(Level(n, true, 85));
    std::vector<GameSimLevel> firstTen; // 6 of 10 plays of levels 1-10 won
    for (int n = 1; n <= 10; ++n)
        firstTen.push_back(Level(n, n <= 6, 60));
    std::vector<GameSimLevel> lean = {Level(1, true, 60), Level(2, true, 60), Level(3, true, 60)};
    lean[2].upgradesInReach = 1; // the third win needs two
    std::vector<GameSimLevel> skippedBonus;
    for (int n = 1; n <= 30; ++n)
        skippedBonus.push_back(Level(n, true, 60, 100, n == 7)); // level 7 was a bonus level: no fight to win
    // The same wins as a plain novice career, but with one upgrade affordable before any level is
    // won, which alone must miss the pacing target.
    const BalanceCareer startRich = [] {
        BalanceCareer c = Winning("novice", 3, 60);
        c.startUpgradesInReach = 1;
        return c;
    }();
    // Each row pairs careers with one target. A bot that never played misses its target instead of
    // passing for lack of data, and so does a skilled career that stops at level 29, since level
    // 30 has no win.
    const Case cases[] = {
        {"9 of 10 early wins", {Career("novice", nine)}, "novice wins levels 1-3", true},
        {"8 of 10 early wins", {Career("novice", eight)}, "novice wins levels 1-3", false},
        {"6 of 10 first wins", {Career("novice", firstTen)}, "novice wins levels 1-10", true},
        {"no novice", {skilled}, "novice wins levels 1-3", false},
        {"skilled wins everything", {skilled}, "skilled wins every level", true},
        {"skilled loses level 20 once of once", {Career("skilled", lostTwentieth)}, "skilled wins every level", false},
        {"skilled stops at 29", {Winning("skilled", 29, 60)}, "skilled wins every level", false},
        {"a bonus level is no fight level", {Career("skilled", skippedBonus)}, "skilled wins every level", true},
        {"60 s levels", {skilled, idle}, "median level time", true},
        {"85 s levels", {Career("skilled", slow)}, "median level time", false},
        {"idle times do not count", {Winning("skilled", 30, 70), idle, idle, idle}, "median level time", true},
        {"idle loses all", {idle}, "idle loses every fight level", true},
        {"idle wins one", {Career("idle", {Level(1, false, 12), Level(2, true, 15)})}, "idle loses every fight level", false},
        {"no idle", {skilled}, "idle loses every fight level", false},
        {"the shop keeps up", {Winning("novice", 10, 60)}, "upgrade pacing", true},
        {"the shop falls behind", {Career("novice", lean)}, "upgrade pacing", false},
        {"affordable before the first win", {startRich}, "upgrade pacing", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(passes(c.careers, c.target), c.pass) << c.what;

    // The line itself.
    const std::string text = BalanceReportText({skilled, idle});
    // The whole line is compared, so a change to its wording or number format breaks this test.
    // All levels tie at 100 %, and the first of them is the one named.
    EXPECT_NE(text.find("target balance skilled wins every level 1-30: lowest 100.0 % at level 1 (goal >= 80 % at each) PASS\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("target balance novice wins levels 1-3: not played (goal >= 90 %) MISS\n"), std::string::npos);
}

TEST(BalanceReportTest, ACareerReadsBackAsItWasWritten)
{
    // The seconds, 35.5 and 80.25, have exact binary forms, so rounding cannot blur the
    // comparison.
    BalanceCareer career = Career("novice", {Level(1, true, 35.5, 140), Level(2, false, 80.25, 20, false)});
    career.seed = 7;
    career.startUpgradesInReach = 0;
    career.levels[1].upgradesOwned = 2;
    career.error = "level 3 still running after 600 game seconds";
    BalanceCareer back;
    std::string error;
    ASSERT_TRUE(ReadBalanceCareer(BalanceCareerJson(career), back, error)) << error;
    // Comparing the written text of both careers covers each field that is written, without
    // listing them here. It cannot notice a field that the writer leaves out.
    EXPECT_EQ(BalanceCareerJson(back).dump(), BalanceCareerJson(career).dump());
    engine::Json broken = BalanceCareerJson(career);
    // Text in place of a number must be refused. The error names the level by its index from zero,
    // so the second level is /levels/1.
    broken["levels"][1]["kills"] = "many";
    EXPECT_FALSE(ReadBalanceCareer(broken, back, error));
    EXPECT_EQ(error, "/levels/1 is not a level");
}

// A career begins from empty preferences even in a folder an earlier run left a save in.
TEST(BalanceReportTest, ACareerStartsFromEmptyPreferences)
{
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "varnock-balancetest";
    // The path is the same on each run, so whatever an aborted run left there is removed first.
    std::filesystem::remove_all(scratch);
    BalanceCareerOptions options;
    options.contentFolder = VARNOCK_SOURCE_DIR "/content";
    options.scratchFolder = scratch.string();
    options.bot = BotKind::Novice;
    options.seed = 3;
    options.levels = 1;
    // The first career is the reference: it plays in a scratch folder that held nothing, and it
    // has to start at level 1.
    const BalanceCareer clean = PlayBalanceCareer(options);
    ASSERT_TRUE(clean.error.empty()) << clean.error;
    ASSERT_FALSE(clean.levels.empty());
    EXPECT_EQ(clean.levels.front().number, 1);

    // A save at player level 12 with coins to spare, where the next career of the same bot and
    // seed will play.
    const std::filesystem::path folder = scratch / "career-novice-3";
    std::filesystem::create_directories(folder);
    // The default preferences path follows this process-wide setting, so it must be set before the
    // save is created.
    engine::DataFolder::SetPath(folder.string());
    {
        engine::Preferences save(engine::Preferences::DefaultFilePath());
        save.SetInt("PlayerLevel", 12);
        save.SetInt("IncrementalCurrency", 99999);
        save.Save();
    }
    engine::DataFolder::SetPath("");
    const BalanceCareer again = PlayBalanceCareer(options);
    // Had the planted save been read, the second career would have begun at level 12 and the two
    // texts would differ.
    EXPECT_EQ(BalanceCareerJson(again).dump(), BalanceCareerJson(clean).dump());
    EXPECT_FALSE(std::filesystem::exists(folder)) << "the career's folder is removed afterwards";
    std::filesystem::remove_all(scratch);
}
} // namespace
