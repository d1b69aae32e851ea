// Reward multipliers: the weighted draw's frequencies over many seeded draws, its edge cases, and
// the lists loading refuses.
#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "game/economy/RandomMultiplier.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

using engine::LogCapture;
using engine::LogLevel;

namespace
{
constexpr int DRAWS = 40000;

// The share of DRAWS draws that gave each amount.
std::map<int32_t, double> Shares(const RandomMultiplier& list)
{
    // Counts are grouped by amount, not by list entry, so two entries with the same amount add up.
    // An amount that was never drawn gets no key, which lets callers detect it by the size of the
    // map.
    std::map<int32_t, int> counts;
    for (int i = 0; i < DRAWS; ++i)
        ++counts[list.SelectRandomMultiplier().m_MultiplierAmount];
    std::map<int32_t, double> shares;
    for (const auto& [amount, count] : counts)
        shares[amount] = static_cast<double>(count) / DRAWS;
    return shares;
}

class RandomMultiplierTest : public ::testing::Test
{
protected:
    // A fixed seed makes the draws the same on each run, so the frequency checks cannot fail by
    // chance from one run to the next.
    void SetUp() override { engine::Random::InitState(2024); }
};
} // namespace

// Over 40,000 draws one standard deviation of a share p is sqrt(p (1 − p) / 40,000), at most
// 0.0025: a tolerance of 0.01 is four of them.
TEST_F(RandomMultiplierTest, AmountsComeUpInProportionToTheirWeights)
{
    struct Case
    {
        std::vector<Multiplier> list;
        std::map<int32_t, double> expected;
    };
    // List entries are {amount, weight} and expected entries are {amount, share}. A share is the
    // weight over the sum of the weights: in the first list 5 has 2 of 1 + 1 + 2, so 0.5.
    const Case cases[] = {
        {{{2, 1}, {3, 1}, {5, 2}}, {{2, 0.25}, {3, 0.25}, {5, 0.5}}},
        {{{2, 50}, {3, 25}, {4, 15}, {5, 10}}, {{2, 0.5}, {3, 0.25}, {4, 0.15}, {5, 0.1}}},
        // The same amount in two entries counts with both weights.
        {{{2, 1}, {4, 2}, {2, 1}}, {{2, 0.5}, {4, 0.5}}},
        // A zero weight is never drawn, wherever it stands.
        {{{7, 0}, {2, 3}, {8, 0}, {3, 1}, {9, 0}}, {{2, 0.75}, {3, 0.25}}},
        {{{6, 5}}, {{6, 1.0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "a list of " << c.list.size() << " entries");
        const std::map<int32_t, double> shares = Shares(RandomMultiplier(c.list));
        // The size check comes first because at() throws for an amount that was never drawn. It
        // also catches a zero-weight entry that came up, which the loop over the expected amounts
        // would miss.
        ASSERT_EQ(shares.size(), c.expected.size()) << "amounts drawn";
        for (const auto& [amount, share] : c.expected)
            EXPECT_NEAR(shares.at(amount), share, 0.01) << "amount " << amount;
    }
}

TEST_F(RandomMultiplierTest, TheDrawReturnsTheWholeEntry)
{
    // The zero weight leaves {3, 7} as the only possible outcome, so one draw is enough whatever
    // the seed.
    const RandomMultiplier list({{2, 0}, {3, 7}});
    EXPECT_EQ(list.SelectRandomMultiplier(), (Multiplier{3, 7}));
}

TEST_F(RandomMultiplierTest, TheSameSeedDrawsTheSameSequence)
{
    const RandomMultiplier list({{2, 50}, {3, 25}, {4, 15}, {5, 10}});
    std::vector<int32_t> first, second;
    engine::Random::InitState(5);
    for (int i = 0; i < 50; ++i)
        first.push_back(list.SelectRandomMultiplier().m_MultiplierAmount);
    // The position in the sequence belongs to the global generator and not to the const list.
    // Without seeding again, the second loop would continue after the first 50 draws.
    engine::Random::InitState(5);
    for (int i = 0; i < 50; ++i)
        second.push_back(list.SelectRandomMultiplier().m_MultiplierAmount);
    EXPECT_EQ(first, second);
}

// Paying base × (amount − 1) with amount 0 would take back the base reward already paid.
TEST_F(RandomMultiplierTest, AListWithNothingToDrawLeavesTheRewardUnchanged)
{
    // An empty list and a list with only zero weights both have a total weight of 0. Each draw
    // must then give the neutral amount 1, for which base × (1 − 1) adds nothing, and warn once.
    for (const std::vector<Multiplier>& list : {std::vector<Multiplier>{}, std::vector<Multiplier>{{3, 0}, {5, 0}}})
    {
        LogCapture log;
        EXPECT_EQ(RandomMultiplier(list).SelectRandomMultiplier(), (Multiplier{1, 0}));
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "the reward is not multiplied (x1)"));
    }
}

TEST_F(RandomMultiplierTest, LoadingRefusesListsThatCannotPayAMultipliedReward)
{
    struct Case
    {
        const char* json;
        const char* fault;
    };
    // A missing list gives the same fault as an empty one. The weights 3 and -1 still add up to 2,
    // so the negative one has to be caught per entry, and the path names its index. Two weights of
    // 2000000000 each fit an int32 but their sum does not, so it has to be added up in a wider
    // type to be reported as 4000000000.
    const Case cases[] = {
        {R"({"type": "RandomMultiplier", "m_Multipliers": []})",
         "assets/Rewards.json: /m_Multipliers: an empty multiplier list (a won level would have nothing to draw); "
         "expected at least one multiplier with a weight above 0"},
        {R"({"type": "RandomMultiplier"})",
         "assets/Rewards.json: /m_Multipliers: an empty multiplier list (a won level would have nothing to draw); "
         "expected at least one multiplier with a weight above 0"},
        {R"({"type": "RandomMultiplier", "m_Multipliers": [{"m_MultiplierAmount": 2, "m_Weight": 0}]})",
         "assets/Rewards.json: /m_Multipliers: a multiplier list whose weights are all 0 (none can ever be drawn); "
         "expected at least one multiplier with a weight above 0"},
        {R"({"type": "RandomMultiplier", "m_Multipliers": [{"m_MultiplierAmount": 2, "m_Weight": 3},
                                                            {"m_MultiplierAmount": 3, "m_Weight": -1}]})",
         "assets/Rewards.json: /m_Multipliers/1/m_Weight: a negative weight (-1); expected a weight of 0 or more"},
        {R"({"type": "RandomMultiplier", "m_Multipliers": [{"m_MultiplierAmount": 0, "m_Weight": 3}]})",
         "assets/Rewards.json: /m_Multipliers/0/m_MultiplierAmount: a reward multiplier of 0; expected a whole "
         "factor of 1 or more"},
        {R"({"type": "RandomMultiplier", "m_Multipliers": [{"m_MultiplierAmount": 2, "m_Weight": 2000000000},
                                                            {"m_MultiplierAmount": 3, "m_Weight": 2000000000}]})",
         "assets/Rewards.json: /m_Multipliers: weights that add up to 4000000000; expected weights whose sum fits a "
         "32-bit integer (2147483647 at most)"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.json);
        engine::AssetDatabase db;
        const engine::ContentFaults faults = db.LoadFiles({{"assets/Rewards.json", c.json}});
        // One mistake must yield exactly one fault. The assertion also stops the test before
        // faults[0] is read from an empty list.
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_EQ(faults[0].ToString(), c.fault);
    }
}

TEST_F(RandomMultiplierTest, TheShippedEndOfLevelListLoadsAndDrawsFromTwoToFive)
{
    // The path is relative, so the test has to run from the folder that contains content/.
    std::ifstream file("content/assets/economy/EndRewardMultipliers.json");
    std::stringstream text;
    text << file.rdbuf();
    engine::AssetDatabase db;
    const engine::ContentFaults faults =
        db.LoadFiles({{"assets/economy/EndRewardMultipliers.json", text.str()}});
    // The message is only evaluated when the assertion fails, so faults[0] is not touched while
    // the list is empty.
    ASSERT_TRUE(faults.empty()) << faults[0].ToString();
    const RandomMultiplier* list = db.Find<RandomMultiplier>("EndRewardMultipliers");
    ASSERT_NE(list, nullptr);
    const std::map<int32_t, double> shares = Shares(*list);
    // The map is ordered by amount, so its first and last keys are the smallest and largest
    // amounts drawn. The weights are not checked and can be tuned freely.
    EXPECT_EQ(shares.begin()->first, 2);
    EXPECT_EQ(shares.rbegin()->first, 5);
}
