// Blob shadows gathered into one coverage image: each disc keeps its soft profile, overlapping
// discs make one even shade rather than a darker one, a wide spread coarsens the texels instead of
// exceeding the budget, and bad discs are left out.
#include "engine/render/ShadowLayer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using engine::Color;
using engine::ShadowImage;
using engine::ShadowLayer;

const Color kShadow{0.1f, 0.1f, 0.2f, 0.5f};

TEST(ShadowLayerTest, ADiscKeepsItsSoftProfile)
{
    ShadowLayer layer;
    layer.Add(3.0f, -2.0f, 0.5f);
    ShadowImage image;
    layer.Rasterise(0.01f, kShadow, image);
    ASSERT_TRUE(image.Drawn());
    EXPECT_EQ(image.discCount, 1u);
    EXPECT_FLOAT_EQ(image.y, 0.01f);
    // Fine texels for a lone disc, plus a clear margin all round.
    EXPECT_NEAR(image.texel, 0.5f / ShadowLayer::kTexelsPerRadius, 1e-6f);
    EXPECT_LE(image.minX, 3.0f - 0.5f - image.texel * 0.99f);
    EXPECT_LE(image.minZ, -2.0f - 0.5f - image.texel * 0.99f);
    struct Case
    {
        float distance; // in radii, from the centre
        float coverage;
        float tolerance;
    };
    // Filtered between texels a quarter radius apart, so a value strays a little from the profile.
    const Case cases[] = {{0.0f, 1.0f, 0.02f}, {0.4f, 1.0f, 0.05f}, {0.75f, 0.5f, 0.1f}, {1.3f, 0.0f, 0.0f}};
    for (const Case& c : cases)
        for (float angle : {0.0f, 1.3f, 2.9f, 4.4f})
        {
            const float x = 3.0f + 0.5f * c.distance * std::cos(angle), z = -2.0f + 0.5f * c.distance * std::sin(angle);
            EXPECT_NEAR(image.CoverageAt(x, z), c.coverage, c.tolerance) << "at " << c.distance << " radii";
        }
    // The border texels are clear, so the quad fades out before its edge.
    for (int x = 0; x < image.width; ++x)
    {
        EXPECT_EQ(image.coverage[x], 0);
        EXPECT_EQ(image.coverage[static_cast<std::size_t>(image.height - 1) * image.width + x], 0);
    }
}

TEST(ShadowLayerTest, OverlappingDiscsMakeOneEvenShade)
{
    ShadowLayer one, two;
    one.Add(0.0f, 0.0f, 1.0f);
    two.Add(0.0f, 0.0f, 1.0f);
    two.Add(0.0f, 0.0f, 1.0f);
    ShadowImage a, b;
    one.Rasterise(0.0f, kShadow, a);
    two.Rasterise(0.0f, kShadow, b);
    // The same disc twice is no darker than once.
    ASSERT_EQ(a.width * a.height, b.width * b.height);
    for (int i = 0; i < a.width * a.height; ++i)
        ASSERT_EQ(a.coverage[i], b.coverage[i]) << "texel " << i;

    // Two discs whose edges cross halfway between them, each at half strength there: the shadow
    // there is half strength too, where stacked it would be three quarters. (A small disc far off
    // makes the texels fine enough that filtering changes little at the crossing.)
    ShadowLayer crossing;
    crossing.Add(0.0f, 0.0f, 1.0f);
    crossing.Add(1.5f, 0.0f, 1.0f);
    crossing.Add(0.75f, 3.0f, 0.05f);
    ShadowImage c;
    crossing.Rasterise(0.0f, kShadow, c);
    EXPECT_NEAR(c.CoverageAt(0.75f, 0.0f), ShadowLayer::Profile(0.75f), 0.05f);
    EXPECT_NEAR(c.CoverageAt(0.0f, 0.0f), 1.0f, 0.01f);
}

TEST(ShadowLayerTest, AWideSpreadCoarsensTheTexelsWithinTheBudget)
{
    struct Case
    {
        float spreadX, spreadZ;
        int discs;
    };
    const Case cases[] = {{10.0f, 10.0f, 2000}, {200.0f, 5.0f, 10000}, {2000.0f, 0.0f, 500}};
    for (const Case& c : cases)
    {
        ShadowLayer layer;
        for (int i = 0; i < c.discs; ++i)
        {
            const float t = static_cast<float>(i) / static_cast<float>(c.discs - 1);
            layer.Add(c.spreadX * t, c.spreadZ * std::fmod(t * 37.0f, 1.0f), 0.4f);
        }
        ShadowImage image;
        layer.Rasterise(0.0f, kShadow, image);
        ASSERT_TRUE(image.Drawn());
        EXPECT_LE(image.width * image.height, ShadowLayer::kMaxTexels) << c.spreadX << " × " << c.spreadZ;
        // The whole spread is on the image, with its margin.
        EXPECT_GE(image.minX + image.texel * static_cast<float>(image.width), c.spreadX + 0.4f);
        EXPECT_GE(image.minZ + image.texel * static_cast<float>(image.height), c.spreadZ + 0.4f);
        // The last disc, at (spreadX, 0), still shows where its texels are finer than it.
        if (image.texel < 0.4f)
        {
            EXPECT_GT(image.CoverageAt(c.spreadX, 0.0f), 0.5f);
        }
    }
}

TEST(ShadowLayerTest, DiscsWithoutSizeOrPlaceAreLeftOut)
{
    ShadowLayer layer;
    layer.Add(0.0f, 0.0f, 0.0f);
    layer.Add(0.0f, 0.0f, -1.0f);
    layer.Add(std::nanf(""), 0.0f, 1.0f);
    layer.Add(0.0f, INFINITY, 1.0f);
    ShadowImage image;
    layer.Rasterise(0.0f, kShadow, image);
    EXPECT_EQ(image.discCount, 0u);
    EXPECT_FALSE(image.Drawn());
    EXPECT_EQ(image.CoverageAt(0.0f, 0.0f), 0.0f);

    // A good one among them still draws, on an image sized for it alone.
    layer.Add(1.0f, 1.0f, 0.25f);
    layer.Rasterise(0.0f, kShadow, image);
    EXPECT_EQ(image.discCount, 1u);
    EXPECT_LT(image.width, 20);
}
} // namespace
