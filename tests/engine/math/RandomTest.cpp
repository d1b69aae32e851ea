#include "engine/log/Log.h"
#include "engine/math/Math.h"

#include <cfloat>
#include <climits>
#include <gtest/gtest.h>
#include <set>
#include <vector>

using namespace engine;

namespace
{
uint32_t InverseOdd(uint32_t a)
{
    uint32_t inv = a; // Newton's iteration doubles the correct low bits each step
    for (int i = 0; i < 5; ++i)
        inv *= 2u - a * inv;
    return inv;
}

// A state whose next raw output is `output` (xoshiro128**'s output depends on the second word
// only: rotl(s1 * 5, 7) * 9).
Random::State StateGivingNext(uint32_t output)
{
    uint32_t r = output * InverseOdd(9u);
    uint32_t unrotated = (r >> 7) | (r << 25);
    return Random::State{0x12345678u, unrotated * InverseOdd(5u), 0x9abcdef0u, 0x0fedcba9u};
}
} // namespace

TEST(Random, TheCraftedStateGivesTheChosenOutput)
{
    for (uint32_t v : {0u, 1u, 0xFFFFFFFFu, 0x80000000u})
    {
        Random::SetState(StateGivingNext(v));
        EXPECT_EQ(Random::NextUInt(), v);
    }
}

TEST(Random, IntegerDrawsNeverReachTheExcludedBound)
{
    struct Case
    {
        int a, b;
        int lowest, highest; // what the raw outputs 1 and 0xFFFFFFFF give
    };
    const Case cases[] = {
        {0, 10, 0, 9},  {-5, 5, -5, 4}, {7, 8, 7, 7}, {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},
        {10, 0, 10, 1}, // mirrored: (0, 10], the second argument is still excluded
        {3, 3, 3, 3},
    };
    for (const Case& c : cases)
    {
        // (Output 0 is one the unbiased reduction rejects and draws again, so the lowest value
        // comes from output 1.)
        Random::SetState(StateGivingNext(1u));
        EXPECT_EQ(Random::Range(c.a, c.b), c.lowest) << c.a << ".." << c.b;
        Random::SetState(StateGivingNext(0xFFFFFFFFu));
        EXPECT_EQ(Random::Range(c.a, c.b), c.highest) << c.a << ".." << c.b;
    }

    Random::InitState(42);
    std::vector<int> counts(10, 0);
    for (int i = 0; i < 100000; ++i)
    {
        int v = Random::Range(0, 10);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        ++counts[v];
    }
    for (int c : counts)
    {
        EXPECT_GT(c, 9500); // 10,000 expected; a biased or stuck generator falls far outside
        EXPECT_LT(c, 10500);
    }
    for (int i = 0; i < 10000; ++i)
    {
        int v = Random::Range(10, 0);
        ASSERT_GT(v, 0);
        ASSERT_LE(v, 10);
    }
}

TEST(Random, FloatDrawsReachBothBounds)
{
    struct Case
    {
        float a, b;
    };
    const Case cases[] = {{0.0f, 1.0f}, {0.1f, 0.3f}, {-2.5f, 7.25f}, {-FLT_MAX, FLT_MAX}, {5.0f, 1.0f}};
    for (const Case& c : cases)
    {
        Random::SetState(StateGivingNext(0u));
        EXPECT_EQ(Random::Range(c.a, c.b), c.a);
        Random::SetState(StateGivingNext(0xFFFFFFFFu));
        EXPECT_EQ(Random::Range(c.a, c.b), c.b);
    }
    Random::SetState(StateGivingNext(0xFFFFFFFFu));
    EXPECT_EQ(Random::value(), 1.0f);

    Random::InitState(7);
    double sum = 0.0;
    for (int i = 0; i < 100000; ++i)
    {
        float v = Random::Range(-1.0f, 3.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 3.0f);
        sum += v;
    }
    EXPECT_NEAR(sum / 100000.0, 1.0, 0.02);
}

TEST(Random, SameStateGivesTheSameSequence)
{
    Random::InitState(1234);
    std::vector<uint32_t> first;
    for (int i = 0; i < 50; ++i)
        first.push_back(Random::NextUInt());
    Random::InitState(1234);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Random::NextUInt(), first[static_cast<size_t>(i)]);

    // A saved state resumes exactly where it was taken.
    Random::InitState(99);
    Random::Range(0, 100);
    Random::State saved = Random::GetState();
    float a = Random::value();
    int b = Random::Range(-50, 50);
    Random::InitState(5);
    Random::SetState(saved);
    EXPECT_EQ(Random::value(), a);
    EXPECT_EQ(Random::Range(-50, 50), b);

    Random::InitState(1235);
    EXPECT_NE(Random::NextUInt(), first[0]);

    // An all-zero state would stick at zero forever.
    LogCapture log;
    Random::SetState(Random::State{});
    std::set<uint32_t> outputs;
    for (int i = 0; i < 10; ++i)
        outputs.insert(Random::NextUInt());
    EXPECT_GT(outputs.size(), 5u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(Random, PointsInsideTheCircleAndSphere)
{
    Random::InitState(3);
    Vector2 sum2(0.0f);
    int nearRim = 0;
    int quadrants[4] = {0, 0, 0, 0};
    for (int i = 0; i < 20000; ++i)
    {
        Vector2 p = Random::insideUnitCircle();
        ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
        sum2 += p;
        nearRim += glm::length(p) > 0.9f;
        ++quadrants[(p.x < 0 ? 1 : 0) + (p.y < 0 ? 2 : 0)];
    }
    EXPECT_NEAR(sum2.x / 20000.0f, 0.0f, 0.02f);
    EXPECT_NEAR(sum2.y / 20000.0f, 0.0f, 0.02f);
    // Uniform over the area: the ring beyond 0.9 holds 19% of the points (a radius drawn
    // uniformly would give 10%).
    EXPECT_NEAR(nearRim / 20000.0f, 0.19f, 0.015f);
    for (int q : quadrants)
        EXPECT_NEAR(q / 20000.0f, 0.25f, 0.02f);

    for (int i = 0; i < 5000; ++i)
    {
        Vector3 in = Random::insideUnitSphere();
        ASSERT_LE(glm::dot(in, in), 1.0f);
        Vector3 on = Random::onUnitSphere();
        ASSERT_NEAR(glm::length(on), 1.0f, 1e-5f);
    }
}
