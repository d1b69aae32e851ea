// The glyph atlas grows on demand and keeps what it holds.
#include "UiFixture.h"

#include <cstdlib>

using namespace engine;

namespace
{
// The arguments bound a page's size: page 0 starts 64 wide and may grow to 128 before a second
// page is opened. One texel is planted first so that its survival can be checked after the growth.
TEST(GlyphAtlasTest, GrowsThenOpensPagesAndKeepsPlacedTexels)
{
    GlyphAtlas atlas(64, 128);
    GlyphAtlas::Slot first;
    ASSERT_TRUE(atlas.Allocate(20, 20, first));
    // Texels are found by y * pageWidth + x. The width is the stride and changes when the page
    // grows, so it has to be asked for again at each lookup, as the check further down does.
    atlas.pixels(first.page)[first.y * atlas.pageWidth(0) + first.x] = 200;
    atlas.PixelsChanged(first.page);
    const uint32_t id = atlas.textureId(0);
    uint32_t version = atlas.version(0);
    EXPECT_EQ(atlas.pageWidth(0), 64);

    std::vector<GlyphAtlas::Slot> slots;
    // A 128 page holds 5 x 5 = 25 cells of 22. With the first slot 41 are asked for, so 25 fill
    // page 0 and 16 go to page 1.
    for (int i = 0; i < 40; ++i) // 22 x 22 with padding: 25 fit a 128 x 128 page
    {
        GlyphAtlas::Slot s;
        ASSERT_TRUE(atlas.Allocate(20, 20, s));
        slots.push_back(s);
    }
    EXPECT_EQ(atlas.pageWidth(0), 128);
    EXPECT_EQ(atlas.pageHeight(0), 128);
    EXPECT_EQ(atlas.pageCount(), 2) << "a full page at the largest size opens the next one";
    EXPECT_GT(atlas.version(0), version) << "growing changes the texture";
    EXPECT_EQ(atlas.textureId(0), id) << "same texture, new size";
    EXPECT_EQ(atlas.pixels(0)[first.y * atlas.pageWidth(0) + first.x], 200) << "texels stay where they were";

    // The registry entry has to follow the growth under the unchanged id: size, pixel pointer and
    // version must all match the atlas.
    const UiTexture* registered = UiTextureRegistry::Find(id);
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->width, 128);
    EXPECT_EQ(registered->format, UiTextureFormat::R8);
    EXPECT_EQ(registered->pixels, atlas.pixels(0));
    EXPECT_EQ(registered->version, atlas.version(0));

    // No two slots overlap (22 x 22 cells on a page).
    slots.push_back(first);
    for (std::size_t a = 0; a < slots.size(); ++a)
        for (std::size_t b = a + 1; b < slots.size(); ++b)
        {
            // Slots on different pages may share coordinates, so only pairs on one page are
            // compared. Being 22 apart on one axis is enough.
            if (slots[a].page == slots[b].page)
            {
                EXPECT_TRUE(std::abs(slots[a].x - slots[b].x) >= 22 || std::abs(slots[a].y - slots[b].y) >= 22);
            }
        }

    // 200 is wider than the largest page, so growing or opening a page cannot help.
    GlyphAtlas::Slot tooBig;
    EXPECT_FALSE(atlas.Allocate(200, 10, tooBig));
}

TEST(GlyphAtlasTest, FontAtlasGrowsWithManyCjkGlyphsAndEarlierGlyphsSurvive)
{
    std::shared_ptr<Font> font = Font::Load({"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"});
    ASSERT_NE(font, nullptr);
    // This code point lies above the range requested below (0x4E00 to 0x4F2B), so the loop never
    // asks for it again.
    const Font::Glyph first = font->GetGlyph(0x5173, 48);
    const int w0 = font->atlas().pageWidth(0);
    std::vector<uint8_t> before;
    for (int y = 0; y < first.height; ++y)
        for (int x = 0; x < first.width; ++x)
            before.push_back(font->atlas().pixels(0)[(first.slot.y + y) * w0 + first.slot.x + x]);

    for (uint32_t cp = 0x4E00; cp < 0x4E00 + 300; ++cp)
        EXPECT_TRUE(font->GetGlyph(cp, 48).found);
    EXPECT_GT(font->atlas().pageWidth(0) * font->atlas().pageHeight(0), w0 * w0) << "the page grew";

    // The copy after the growth must use the new width as stride. With the old one it would read
    // other rows and differ even if the glyph was kept.
    const int w1 = font->atlas().pageWidth(0);
    std::vector<uint8_t> after;
    for (int y = 0; y < first.height; ++y)
        for (int x = 0; x < first.width; ++x)
            after.push_back(font->atlas().pixels(0)[(first.slot.y + y) * w1 + first.slot.x + x]);
    EXPECT_EQ(before, after);

    // Asking again rasterises nothing.
    const uint32_t version = font->atlas().version(0);
    font->GetGlyph(0x5173, 48);
    EXPECT_EQ(font->atlas().version(0), version);
}
} // namespace
