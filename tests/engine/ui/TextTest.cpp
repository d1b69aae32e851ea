// Text layout with the default fonts: Latin and CJK glyphs, wrapping, alignment, missing fonts
// and glyphs, UTF-8 decoding.
#include "UiFixture.h"

#include "engine/ui/Utf8.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace
{
const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kMicroHei = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

std::vector<uint32_t> Decode(std::string_view s)
{
    std::vector<uint32_t> out;
    Utf8::Decode(s, out);
    return out;
}

class TextTest : public UiFixture
{
protected:
    Text* Label(const std::string& s, Vector2 size = {800, 200})
    {
        RectTransform* rt = Element("label", size);
        auto* t = rt->gameObject()->AddComponent<Text>();
        t->SetText(s);
        return t;
    }
};

TEST_F(TextTest, MixedLatinAndCjkGetAGlyphQuadForEveryCharacter)
{
    Text* t = Label("关卡3/5 Round 关卡");
    ASSERT_NE(t->ResolvedFont(), nullptr) << "the default fonts are installed by the set-up script";
    EXPECT_EQ(t->ResolvedFont()->faceCount(), 2);

    std::vector<uint32_t> expected;
    for (uint32_t cp : Decode("关卡3/5 Round 关卡"))
        if (cp != ' ')
            expected.push_back(cp);
    std::vector<uint32_t> drawn;
    for (const Text::GlyphQuad& q : t->glyphQuads())
        drawn.push_back(q.codepoint);
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(t->missingGlyphCount(), 0) << "no character falls back to the missing-glyph box";
    EXPECT_EQ(t->lineCount(), 1);

    // Every quad shows real coverage in the atlas, and the draw data refers to the atlas page.
    GlyphAtlas& atlas = t->ResolvedFont()->atlas();
    for (const Text::GlyphQuad& q : t->glyphQuads())
    {
        int coverage = 0;
        const int stride = atlas.pageWidth(q.page);
        for (int y = 0; y < q.atlasHeight; ++y)
            for (int x = 0; x < q.atlasWidth; ++x)
                coverage += atlas.pixels(q.page)[(q.atlasY + y) * stride + q.atlasX + x];
        EXPECT_GT(coverage, 0) << "U+" << std::hex << q.codepoint;
    }
    UiDrawBuilder builder;
    UiDrawData data;
    builder.Build(scene, data);
    EXPECT_EQ(data.vertices.size(), 4 * expected.size());
    ASSERT_FALSE(data.commands.empty());
    const UiTexture* page = data.FindTexture(data.commands[0].textureId);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->format, UiTextureFormat::R8);
    EXPECT_EQ(page->width, atlas.pageWidth(0));
    EXPECT_NE(page->pixels, nullptr);

    // CJK glyphs sit on the same baseline and are about an em wide, as tall as the Latin capitals.
    const auto& quads = t->glyphQuads();
    const float em = static_cast<float>(t->fontSize);
    EXPECT_NEAR(quads[0].max.x - quads[0].min.x, em, em * 0.25f);
    EXPECT_NEAR(quads[0].min.y, quads[2].min.y, em * 0.2f) << "关 and 3 share the baseline";
}

TEST_F(TextTest, WithoutTheCjkFaceTheCjkCharactersAreMissing)
{
    Text* t = Label("关卡1/3");
    t->font = Font::Load({kDejaVu});
    ASSERT_NE(t->font, nullptr);
    EXPECT_EQ(t->missingGlyphCount(), 2);

    t->font = Font::Load({kDejaVu, kMicroHei});
    EXPECT_EQ(t->missingGlyphCount(), 0) << "each glyph falls back to the next face that has it";

    t->SetText("A\xF4\x8F\xBF\xBD"); // U+10FFFD: in no font
    EXPECT_EQ(t->missingGlyphCount(), 1);
}

TEST_F(TextTest, MissingFontFilesAreNamedInTheError)
{
    LogCapture capture;
    EXPECT_EQ(Font::Load({"/nonexistent/Nope.ttf"}), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "/nonexistent/Nope.ttf"));

    capture.Clear();
    std::shared_ptr<Font> partial = Font::Load({"/nonexistent/Nope.ttf", kDejaVu});
    ASSERT_NE(partial, nullptr) << "the faces that load are used";
    EXPECT_EQ(partial->faceCount(), 1);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);

    capture.Clear();
    EXPECT_EQ(Font::Load({"/etc/hostname"}), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "is not a TrueType or OpenType font"));

    // A text whose default font cannot load draws nothing and says why once.
    const std::vector<std::string> saved = Font::DefaultFontFiles();
    Font::SetDefaultFontFiles({"/nonexistent/Default.ttf"});
    capture.Clear();
    Text* t = Label("Score");
    UiDrawBuilder builder;
    UiDrawData data;
    builder.Build(scene, data);
    builder.Build(scene, data);
    EXPECT_TRUE(data.vertices.empty());
    EXPECT_EQ(capture.Count(LogLevel::Error), 2) << "the missing file, then no font at all, each once";
    (void)t;
    Font::SetDefaultFontFiles(saved);
}

TEST_F(TextTest, WrapsAtSpacesAndBetweenCjkCharacters)
{
    Text* latin = Label("alpha beta gamma", {300, 400});
    EXPECT_EQ(latin->lineCount(), 2);
    latin->wrap = false;
    EXPECT_EQ(latin->lineCount(), 1);
    EXPECT_GT(latin->GetPreferredSize(0), 300.0f);

    Text* cjk = Label("关卡关卡关卡关卡关卡", {200, 400}); // 10 ideographs of ~40 units in 200
    EXPECT_EQ(cjk->lineCount(), 2);
    EXPECT_EQ(cjk->glyphQuadCount(), 10);
    for (const auto& q : cjk->glyphQuads())
        EXPECT_LE(q.max.x, 100.0f + 1.0f) << "no glyph runs past the right edge";

    Text* lines = Label("one\ntwo\nthree");
    EXPECT_EQ(lines->lineCount(), 3);
    const float lineHeight = lines->ResolvedFont()->LineHeight(40);
    EXPECT_NEAR(lines->GetPreferredSize(1), 2 * lineHeight + lines->ResolvedFont()->Ascent(40) +
                                                lines->ResolvedFont()->Descent(40),
                1e-3f);
}

TEST_F(TextTest, AlignmentPlacesTheBlockInsideTheRectangle)
{
    struct Case
    {
        TextAnchor anchor;
        float column; // 0 left, 0.5 centre, 1 right
        float row;    // 0 top, 0.5 middle, 1 bottom
    };
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},     {TextAnchor::MiddleCenter, 0.5f, 0.5f},
                          {TextAnchor::LowerRight, 1, 1},    {TextAnchor::UpperRight, 1, 0},
                          {TextAnchor::LowerLeft, 0, 1},     {TextAnchor::MiddleLeft, 0, 0.5f}};
    Text* t = Label("HUD 88", {600, 300}); // rect -300..300 x -150..150
    for (const Case& c : cases)
    {
        t->alignment = c.anchor;
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (const auto& q : t->glyphQuads())
        {
            x0 = std::min(x0, q.min.x);
            x1 = std::max(x1, q.max.x);
            y0 = std::min(y0, q.min.y);
            y1 = std::max(y1, q.max.y);
        }
        const float slackX = 600 - (x1 - x0), slackY = 300 - (y1 - y0);
        // Within a few units of side bearings and of the ascent/descent around the ink.
        EXPECT_NEAR(x0 - -300.0f, slackX * c.column, 8.0f) << int(c.anchor);
        EXPECT_NEAR(150.0f - y1, slackY * c.row, 14.0f) << int(c.anchor);
    }
}

TEST(Utf8Test, DecodesAndReplacesMalformedSequences)
{
    struct Case
    {
        std::string_view input;
        std::vector<uint32_t> expected;
    };
    const uint32_t R = Utf8::kReplacement;
    const Case cases[] = {
        {"A", {0x41}},
        {"\xE5\x85\xB3\xE5\x8D\xA1", {0x5173, 0x5361}}, // 关卡
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xE5\x85", {R, R}},              // truncated at the end
        {"\x80" "a", {R, 0x61}},           // stray continuation byte
        {"\xC0\xAF", {R, R}},              // overlong '/'
        {"\xED\xA0\x80", {R, R, R}},       // a surrogate
        {"\xF4\x90\x80\x80", {R, R, R, R}}, // above U+10FFFF
        {"\xE5" "b", {R, 0x62}},           // a lead byte followed by ASCII
    };
    for (const Case& c : cases)
        EXPECT_EQ(Decode(c.input), c.expected) << testing::PrintToString(std::string(c.input));
}
} // namespace

// An outlined label: each glyph drawn first eight times in the outline colour, shifted by the
// width in every direction, then once in its own colour on top; a half-faded label fades its
// outline with it.
TEST_F(TextTest, AnOutlineRingsEveryGlyphBelowItAndFadesWithTheLabel)
{
    Text* t = Label("x3");
    t->color = Color(1, 1, 1, 0.5f);
    t->outlineColor = Color(0, 0, 0.25f, 1);
    t->outlineWidth = 5.0f;
    const std::size_t glyphs = t->glyphQuads().size();
    ASSERT_EQ(glyphs, 2u);
    UiDrawBuilder builder;
    UiDrawData data;
    builder.Build(scene, data);
    ASSERT_EQ(data.vertices.size(), 4 * glyphs * 9);

    const std::size_t ownFirst = 4 * glyphs * 8;
    const UiVertex& own = data.vertices[ownFirst];
    EXPECT_EQ(own.color.r, 255);
    EXPECT_NEAR(own.color.a, 128, 1);
    float lowest = own.y, highest = own.y, leftmost = own.x, rightmost = own.x;
    for (std::size_t i = 0; i < ownFirst; ++i)
    {
        const UiVertex& v = data.vertices[i];
        EXPECT_EQ(v.color.r, 0);
        EXPECT_EQ(v.color.b, 64);
        EXPECT_NEAR(v.color.a, 128, 1) << "the outline fades with the label";
        if (i % (4 * glyphs) == 0) // the first glyph's lower-left corner in each direction
        {
            lowest = std::min(lowest, v.y);
            highest = std::max(highest, v.y);
            leftmost = std::min(leftmost, v.x);
            rightmost = std::max(rightmost, v.x);
        }
    }
    // Canvas units are pixels at the fixture's scale of 1.
    EXPECT_NEAR(own.y - lowest, 5.0f, 0.01f);
    EXPECT_NEAR(highest - own.y, 5.0f, 0.01f);
    EXPECT_NEAR(own.x - leftmost, 5.0f, 0.01f);
    EXPECT_NEAR(rightmost - own.x, 5.0f, 0.01f);

    t->outlineWidth = 0.0f;
    builder.Build(scene, data);
    EXPECT_EQ(data.vertices.size(), 4 * glyphs) << "no outline, no extra quads";
}
