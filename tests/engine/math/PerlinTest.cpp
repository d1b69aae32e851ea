/*
 * Checks that the 2D noise stays within 0 to 1 yet spreads over that range, repeats for equal
 * input, changes smoothly, and copes with huge or non-finite coordinates.
 */
#include "engine/math/Math.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Perlin, StaysInZeroToOneAndUsesTheRange)
{
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 300; ++i)
    {
        for (int j = 0; j < 300; ++j)
        {
            // The offsets make the samples cross zero on both axes, so negative cells and their
            // fractions are covered too.
            float v = Perlin::Noise(i * 0.137f - 20.0f, j * 0.091f - 13.0f);
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    EXPECT_LT(lo, 0.2f);
    EXPECT_GT(hi, 0.8f);
}

TEST(Perlin, IsDeterministicSmoothAndSafeEverywhere)
{
    EXPECT_EQ(Perlin::Noise(3.3f, -7.1f), Perlin::Noise(3.3f, -7.1f));
    EXPECT_FLOAT_EQ(Perlin::Noise(4.0f, 9.0f), 0.5f); // lattice points
    EXPECT_FLOAT_EQ(Perlin::Noise(0.0f, 0.0f), 0.5f);
    EXPECT_NE(Perlin::Noise(0.5f, 0.5f), Perlin::Noise(1.5f, 0.5f));
    EXPECT_NEAR(Perlin::Noise(0.3f, 0.7f), Perlin::Noise(256.3f, 0.7f), 1e-4f); // period 256
    // Continuity: a tiny step changes the value a little.
    for (float x = 0.0f; x < 10.0f; x += 0.37f)
        EXPECT_NEAR(Perlin::Noise(x, 1.3f), Perlin::Noise(x + 1e-3f, 1.3f), 0.01f);
    // These magnitudes do not fit a 32-bit int, so a plain cast to find the lattice cell would be
    // undefined.
    for (float v : {1e30f, -1e30f, 3e9f, -2.5e9f})
    {
        float n = Perlin::Noise(v, v);
        EXPECT_GE(n, 0.0f);
        EXPECT_LE(n, 1.0f);
    }
    EXPECT_EQ(Perlin::Noise(std::nanf(""), 1.0f), 0.5f);
    EXPECT_EQ(Perlin::Noise(1.0f, std::numeric_limits<float>::infinity()), 0.5f);
}
