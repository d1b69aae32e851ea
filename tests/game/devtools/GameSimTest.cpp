// The real game headless with its bots: whole levels from the shipped content, played through the
// pointer, and a run that repeats itself to the byte.
#include "game/devtools/GameSim.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace
{
using varnock::devtools::BotKind;
using varnock::devtools::GameSimOptions;
using varnock::devtools::GameSimReportJson;
using varnock::devtools::GameSimResult;
using varnock::devtools::RunGameSim;

// Gives each test its own folder under the system's temporary directory, named after the test, so
// tests do not see each other's saves. It is emptied before and removed after.
class GameSimTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = std::filesystem::temp_directory_path() /
                   ("varnock-simtest-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_Folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_Folder); }

    // A run in a fresh data folder of its own.
    GameSimResult Run(GameSimOptions options, const std::string& folder)
    {
        // The options are a copy, so the folders set here never reach the caller's object. The
        // macro is a string literal that the compiler joins with the path behind it.
        options.contentFolder = VARNOCK_SOURCE_DIR "/content";
        options.dataFolder = (m_Folder / folder).string();
        std::filesystem::create_directories(options.dataFolder);
        return RunGameSim(options);
    }

    std::filesystem::path m_Folder;
};

TEST_F(GameSimTest, TheNoviceBotPlaysThreeWholeLevels)
{
    GameSimOptions options;
    options.bot = BotKind::Novice;
    options.levels = 3;
    options.seed = 11;
    options.levelTimeLimit = 240.0f;
    const GameSimResult result = Run(options, "novice");
    // Checked before the levels, so a run that stopped early shows its own message and not just a
    // wrong count.
    ASSERT_TRUE(result.error.empty()) << result.error;
    ASSERT_EQ(result.levels.size(), 3u);
    int wins = 0;
    for (const auto& level : result.levels)
    {
        SCOPED_TRACE(level.number);
        EXPECT_TRUE(level.outcome == "success" || level.outcome == "failure") << level.outcome;
        EXPECT_GT(level.arenas, 0);
        EXPECT_GT(level.kills, 0) << "the bot's bursts reach the enemy";
        EXPECT_GE(level.currencyAfter, level.currencyBefore) << "a level pays, won or lost";
        // The comparison adds 1 for a win and 0 for a loss.
        wins += level.outcome == "success";
    }
    EXPECT_GE(wins, 1) << "a player who charges fully and releases steadily wins the first levels";
    // A won level raises the player level; a lost one is played again at the same level.
    for (std::size_t i = 1; i < result.levels.size(); ++i)
        EXPECT_EQ(result.levels[i].number,
                  result.levels[i - 1].number + (result.levels[i - 1].outcome == "success" ? 1 : 0));
}

TEST_F(GameSimTest, TheIdleBotLosesItsFirstLevel)
{
    GameSimOptions options;
    options.bot = BotKind::Idle;
    options.levelTimeLimit = 240.0f;
    const GameSimResult result = Run(options, "idle");
    ASSERT_TRUE(result.error.empty()) << result.error;
    ASSERT_EQ(result.levels.size(), 1u);
    EXPECT_EQ(result.levels[0].outcome, "failure");
    // The bot never fires, so a kill here would mean that something other than the player's bursts
    // removes enemies.
    EXPECT_EQ(result.levels[0].kills, 0);
}

TEST_F(GameSimTest, TheSameSeedAndBotGiveTheSameReportToTheByte)
{
    GameSimOptions options;
    options.bot = BotKind::Skilled;
    options.levels = 2;
    options.seed = 7;
    options.levelTimeLimit = 240.0f;
    const GameSimResult first = Run(options, "first");
    // A second folder keeps the first run's save from changing where this one starts. Both runs
    // share the process, so static state left by the first would show up as a difference.
    const GameSimResult second = Run(options, "second");
    // Two empty runs would also give equal reports, so at least one level must have been played.
    ASSERT_FALSE(first.levels.empty());
    // Both reports get the caller's options, which hold no folder set by Run, so the differing
    // paths cannot enter the comparison through them.
    EXPECT_EQ(GameSimReportJson(options, first, nullptr), GameSimReportJson(options, second, nullptr));
}
} // namespace
