/*
 * Checks the stored player level: increments return and save the new value, and each increment or
 * override raises ProgressionUpdated with the level just written.
 */
#include "game/GameTestSupport.h"
#include "game/flow/Progression.h"

using StarterKit::Progression;

namespace
{
using ProgressionTest = gametest::SceneTest;

TEST_F(ProgressionTest, CountsWonLevelsAndAnnouncesEveryWrite)
{
    std::vector<int32_t> heard;
    auto id = Progression::ProgressionUpdated.Add([&](int32_t level) { heard.push_back(level); });
    EXPECT_EQ(Progression::PlayerLevelId(), 0);
    Progression::IncrementPlayerLevel();
    Progression::IncrementPlayerLevel();
    EXPECT_EQ(Progression::IncrementPlayerLevel(), 3);
    EXPECT_EQ(Progression::PlayerLevelId(), 3);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("PlayerLevel"), 3);

    Progression::Reset();
    EXPECT_EQ(Progression::PlayerLevelId(), 0);
    // Overriding after the reset makes a notification from Reset visible: it would put an extra
    // entry between 3 and 5.
    Progression::OverridePlayerLevel(5);
    EXPECT_EQ(heard, (std::vector<int32_t>{1, 2, 3, 5})) << "Reset raises nothing";
    // The listener captures the local list by reference, so it must go before the test returns.
    Progression::ProgressionUpdated.Remove(id);
}
} // namespace
