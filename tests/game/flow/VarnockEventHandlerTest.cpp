// The game's tracker: its number formats and the events it sends.
#include "game/flow/VarnockEventHandler.h"

#include "game/GameTestSupport.h"
#include "game/economy/IncrementalData.h"

#include <gtest/gtest.h>

namespace
{
TEST(VarnockEventHandlerFormat, PadsWithZerosAfterTheSign)
{
    struct Case
    {
        int32_t value;
        int digits;
        const char* text;
    };
    for (const Case& c : {Case{7, 3, "007"}, Case{123, 3, "123"}, Case{1234, 3, "1234"}, Case{3, 4, "0003"},
                          Case{0, 3, "000"}, Case{-7, 3, "-007"}, Case{-1234, 3, "-1234"},
                          Case{INT32_MIN, 3, "-2147483648"}})
        EXPECT_EQ(VarnockEventHandler::FormatPadded(c.value, c.digits), c.text) << c.value << " in " << c.digits;
}
} // namespace

namespace
{
class VarnockEventHandlerLife : public gametest::SceneTest
{
};

// The handler's upgrade subscriptions end with it: an upgrade bought after the game mode (and so
// its tracker) was unloaded reaches nothing, instead of a handler that no longer exists.
TEST_F(VarnockEventHandlerLife, AnUpgradeBoughtAfterTheHandlerWentReachesNothing)
{
    IncrementalFramework::IncrementalData reward;
    reward.m_Key = "Reward";
    {
        VarnockEventHandler handler({&reward});
        EXPECT_EQ(reward.onIncremented.Count(), 1u);
    }
    EXPECT_EQ(reward.onIncremented.Count(), 0u);
    reward.IncrementStep();
    EXPECT_TRUE(m_Analytics.Events().empty());
}
} // namespace
