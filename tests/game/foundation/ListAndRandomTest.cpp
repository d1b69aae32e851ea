/*
 * Checks weighted picks and list shuffles by replaying their random draws: a test seeds the shared
 * Random state, works out the result from the same draws, then compares it with what the tested
 * code gives. This makes the ranges and order of the draws part of what is checked. The other
 * cases cover empty, zero, huge, null and out-of-range input, where a refused call must leave the
 * list alone and log an exact message.
 */
#include "game/GameTestSupport.h"
#include "game/foundation/ExtensionMethodsList.h"
#include "game/foundation/WeightedRandomizer.h"

#include <set>

using engine::LogCapture;
using engine::LogLevel;
using engine::Random;

namespace
{
// The randomizers hold pointers to these, so a pick is compared by address and the name plays no
// part.
struct Spawner
{
    const char* name;
};
Spawner A{"A"}, B{"B"}, C{"C"};

// The r that TakeOne will draw from the current random state, read without consuming it.
int PeekDraw(int sum)
{
    Random::State state = Random::GetState();
    // The integer Range excludes its upper bound, so sum + 1 gives draws from 1 to sum.
    int r = Random::Range(1, sum + 1);
    Random::SetState(state);
    return r;
}
} // namespace

TEST(WeightedRandomizer, WalkChoosesTheFirstElementThatBringsTheDrawToZero)
{
    WeightedRandomizer<const Spawner*> randomizer;
    randomizer.AddElement(&A, 1);
    randomizer.AddElement(&B, 3);
    ASSERT_EQ(randomizer.Sum(), 4);

    std::set<int> seen;
    for (uint32_t state = 0; state < 200; ++state)
    {
        Random::InitState(state);
        const int r = PeekDraw(4);
        seen.insert(r);
        // The walk takes the weights off r in the order they were added: A's 1 brings r = 1 to
        // zero, while r = 2 to 4 leaves 1 to 3, which B's weight of 3 uses up.
        EXPECT_EQ(randomizer.TakeOne(), r == 1 ? &A : &B) << "r = " << r;
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4})) << "every draw from 1 to the sum occurs";
}

TEST(WeightedRandomizer, ReplacingAWeightKeepsTheElementFirst)
{
    WeightedRandomizer<const Spawner*> randomizer;
    randomizer.AddElement(&A, 1);
    randomizer.AddElement(&B, 3);
    // Adding A again replaces its weight instead of adding to it, so the sum is 5 + 3 = 8 and not
    // 9. A also keeps its place before B: draws 1 to 5 are A's, 6 to 8 are B's.
    randomizer.AddElement(&A, 5);
    EXPECT_EQ(randomizer.Sum(), 8);
    EXPECT_EQ(randomizer.Count(), 2);
    for (uint32_t state = 0; state < 100; ++state)
    {
        Random::InitState(state);
        const int r = PeekDraw(8);
        EXPECT_EQ(randomizer.TakeOne(), r <= 5 ? &A : &B) << "r = " << r;
    }
}

TEST(WeightedRandomizer, ZeroWeightsAndEmptySets)
{
    WeightedRandomizer<const Spawner*> empty;
    EXPECT_EQ(empty.TakeOne(), nullptr);

    WeightedRandomizer<const Spawner*> zeros;
    zeros.AddElement(&A, 0);
    zeros.AddElement(&B, 0);
    zeros.AddElement(&C, 0);
    EXPECT_EQ(zeros.TakeOne(), &C) << "no element ends the walk: the last one visited";

    // A zero weight before the chosen element is skipped.
    WeightedRandomizer<const Spawner*> skip({{&A, 0}, {&B, 2}});
    // A takes nothing off a draw of 1 or 2, so the walk must go on to B although A comes first.
    EXPECT_EQ(skip.Sum(), 2);
    for (uint32_t state = 0; state < 20; ++state)
    {
        Random::InitState(state);
        EXPECT_EQ(skip.TakeOne(), &B);
    }
}

TEST(WeightedRandomizer, HugeWeightsDoNotWrapTheSum)
{
    WeightedRandomizer<const Spawner*> randomizer;
    randomizer.AddElement(&A, 2'000'000'000);
    randomizer.AddElement(&B, 2'000'000'000);
    // The weights add up to 4,000,000,000, more than the 2,147,483,647 a signed 32-bit integer
    // holds. The test asks for a positive sum and a non-null pick, not for a particular total.
    EXPECT_GT(randomizer.Sum(), 0);
    Random::InitState(7);
    EXPECT_NE(randomizer.TakeOne(), nullptr);
}

TEST(ExtensionMethodsList, ShuffleSwapsEveryPositionWithAnyPositionOfTheWholeList)
{
    // Replays the draws the shuffle makes: one per position, each over the whole list. A
    // Fisher–Yates shuffle would draw position i from [i, count) and give other orders.
    bool drewBelowPosition = false;
    for (uint32_t state = 0; state < 50; ++state)
    {
        std::vector<int> list{0, 1, 2, 3, 4};
        std::vector<int> expected = list;
        Random::InitState(state);
        for (int i = 0; i < 5; ++i)
        {
            int j = Random::Range(0, 5);
            drewBelowPosition |= j < i;
            std::swap(expected[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(j)]);
        }
        // Back to the same seed, so that Shuffle meets the draws just replayed.
        Random::InitState(state);
        ExtensionMethodsList::Shuffle(list);
        EXPECT_EQ(list, expected) << "state " << state;
    }
    // Guards the premise of the test: at least one draw fell below its own position, which a draw
    // from [i, count) cannot do.
    EXPECT_TRUE(drewBelowPosition);
}

TEST(ExtensionMethodsList, ShuffleOfEmptyAndSingleLists)
{
    Random::InitState(3);
    std::vector<int> empty;
    ExtensionMethodsList::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
    // Had the empty shuffle used up a draw, this would be the second number after the seed and not
    // the first, which is taken below.
    const int next = Random::Range(0, 1'000'000);
    Random::InitState(3);
    EXPECT_EQ(next, Random::Range(0, 1'000'000)) << "an empty list draws nothing";

    LogCapture log;
    std::vector<int> one{42};
    ExtensionMethodsList::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{42});
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "swapping an element with itself is fine";
}

TEST(ExtensionMethodsList, SwapRefusesNullAndOutOfRangeIndices)
{
    struct Case
    {
        int a, b;
        const char* message;
    };
    // The message names the offending index, whichever argument it came in, and then the element
    // count: {0, 3} reports 3 and {5, 1} reports 5. Index 3 is already out of range, as three
    // elements end at index 2.
    const Case cases[] = {
        {0, 3, "Can't swap indexes, the list is out of range : 3 > 3"},
        {5, 1, "Can't swap indexes, the list is out of range : 5 > 3"},
        {-1, 0, "Can't swap indexes, the list is out of range : -1 > 3"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        std::vector<int> list{1, 2, 3};
        ExtensionMethodsList::Swap(list, c.a, c.b);
        EXPECT_EQ(list, (std::vector<int>{1, 2, 3}));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_EQ(log.Lines()[0].message, c.message);
    }

    LogCapture log;
    // The element type is spelled out because it cannot be deduced from nullptr.
    ExtensionMethodsList::Swap<int>(nullptr, 0, 1);
    ExtensionMethodsList::Shuffle<int>(nullptr);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].message, "Can't swap indexes, the list is null");
    EXPECT_EQ(log.Lines()[1].message, "Can't shuffle, the list is null");

    std::vector<int> list{1, 2, 3};
    ExtensionMethodsList::Swap(list, 0, 2);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
}
