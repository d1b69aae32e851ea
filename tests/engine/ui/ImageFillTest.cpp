// The geometry a filled image draws for each fill method, origin and a few amounts.
#include "UiFixture.h"

#include <cmath>

using namespace engine;

namespace
{
using Method = Image::FillMethod;

// One row of the table below. The origin is a plain int because each fill method has its own
// origin enum.
struct FillCase
{
    const char* name;
    Method method;
    int origin;
    bool clockwise;
    float amount;
    // Kept apart from the amount because the two can differ: an amount of 1.5 covers 1.0 of the
    // area, and a radial fill sweeps an angle, not an area.
    float areaFraction;
    UiRect bounds; // normalised to the element's rectangle
};

const float kTan22 = std::tan(22.5f * 3.14159265f / 180.0f);

// Bounds are x, y, width and height with y upwards. A cut may reach the same bounds with less
// area: 12.5 % clockwise from the top is 45 degrees and ends in the corner, so it has the bounds
// of the 25 % case but half its area.
const FillCase kFillCases[] = {
    {"horizontal_left_30", Method::Horizontal, int(Image::OriginHorizontal::Left), true, 0.3f, 0.3f, {0, 0, 0.3f, 1}},
    {"horizontal_right_25", Method::Horizontal, int(Image::OriginHorizontal::Right), true, 0.25f, 0.25f,
     {0.75f, 0, 0.25f, 1}},
    {"vertical_bottom_50", Method::Vertical, int(Image::OriginVertical::Bottom), true, 0.5f, 0.5f, {0, 0, 1, 0.5f}},
    {"vertical_top_10", Method::Vertical, int(Image::OriginVertical::Top), true, 0.1f, 0.1f, {0, 0.9f, 1, 0.1f}},
    {"radial_top_cw_25", Method::Radial360, int(Image::Origin360::Top), true, 0.25f, 0.25f, {0.5f, 0.5f, 0.5f, 0.5f}},
    {"radial_top_ccw_25", Method::Radial360, int(Image::Origin360::Top), false, 0.25f, 0.25f, {0, 0.5f, 0.5f, 0.5f}},
    {"radial_top_cw_12_5_reaches_the_corner", Method::Radial360, int(Image::Origin360::Top), true, 0.125f, 0.125f,
     {0.5f, 0.5f, 0.5f, 0.5f}},
    {"radial_bottom_cw_50_is_the_left_half", Method::Radial360, int(Image::Origin360::Bottom), true, 0.5f, 0.5f,
     {0, 0, 0.5f, 1}},
    {"radial_right_cw_75", Method::Radial360, int(Image::Origin360::Right), true, 0.75f, 0.75f, {0, 0, 1, 1}},
    {"radial_left_cw_6_25_follows_the_edge", Method::Radial360, int(Image::Origin360::Left), true, 0.0625f,
     kTan22 / 8.0f, {0, 0.5f, 0.5f, kTan22 / 2.0f}},
    {"radial_zero_draws_nothing", Method::Radial360, int(Image::Origin360::Top), true, 0.0f, 0.0f, {}},
    {"horizontal_full", Method::Horizontal, 0, true, 1.0f, 1.0f, {0, 0, 1, 1}},
    {"amount_above_one_is_full", Method::Radial360, 0, true, 1.5f, 1.0f, {0, 0, 1, 1}},
};

class ImageFillTest : public UiFixture, public ::testing::WithParamInterface<FillCase>
{
};

// Area and bounds are checked together because neither is enough alone: a wrong shape can have the
// right bounds, and a wrong place the right area.
TEST_P(ImageFillTest, CoversTheFilledPartWithMatchingTextureCoordinates)
{
    const FillCase& c = GetParam();
    RectTransform* rt = Element("gauge", {400, 200}, {0, 0});
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->type = Image::Type::Filled;
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    image->fillAmount = c.amount;

    UiDrawBuilder builder;
    UiDrawData data;
    builder.Build(scene, data);

    // The 400 x 200 element is centred on the 1080 x 1920 screen: x from 540 - 200, y from 960 -
    // 100.
    const UiRect r{340, 860, 400, 200};
    double area = 0.0;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    // Half the cross product of two edges is a triangle's area. The absolute value makes winding
    // irrelevant and stops overlapping triangles from cancelling out, so an overlap shows as too
    // much area.
    for (std::size_t i = 0; i + 2 < data.indices.size(); i += 3)
    {
        const UiVertex& a = data.vertices[data.indices[i]];
        const UiVertex& b = data.vertices[data.indices[i + 1]];
        const UiVertex& d = data.vertices[data.indices[i + 2]];
        area += std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5;
    }
    for (const UiVertex& v : data.vertices)
    {
        // Position as a fraction of the full element, not of the filled part. The texture
        // coordinates must equal it, so a partial fill cuts the picture off instead of squeezing
        // it.
        const float nx = (v.x - r.x) / r.width, ny = (v.y - r.y) / r.height;
        x0 = std::fmin(x0, nx);
        y0 = std::fmin(y0, ny);
        x1 = std::fmax(x1, nx);
        y1 = std::fmax(y1, ny);
        EXPECT_NEAR(v.u, nx, 1e-4f) << "u follows the cut";
        EXPECT_NEAR(v.v, 1.0f - ny, 1e-4f) << "v follows the cut (row 0 at the top)";
    }
    EXPECT_NEAR(area / (r.width * r.height), c.areaFraction, 1e-4);
    // With nothing drawn the bounds would still hold their start values of plus and minus 1e9, so
    // the case ends before they are compared.
    if (c.areaFraction == 0.0f)
    {
        EXPECT_TRUE(data.indices.empty());
        return;
    }
    ExpectRectNear({x0, y0, x1 - x0, y1 - y0}, c.bounds, 1e-4f);
    // However many triangles the cut needs, they share one texture and so one command. No sprite
    // is set, hence the white texture.
    ASSERT_EQ(data.commands.size(), 1u);
    EXPECT_EQ(data.commands[0].textureId, UiTextureRegistry::WhiteTextureId());
    EXPECT_NE(data.FindTexture(data.commands[0].textureId), nullptr) << "the texture drawn with is listed";
}

// The row's name becomes part of the test name. GoogleTest accepts only letters, digits and
// underscores there, and names must be unique, so new rows have to keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, ImageFillTest, ::testing::ValuesIn(kFillCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(UiFixture, SimpleImageIgnoresTheFillAmountAndColoursCombine)
{
    RectTransform* rt = Element("panel", {100, 100});
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->fillAmount = 0.2f; // not Filled: ignored
    image->color = {1.0f, 0.5f, 0.0f, 1.0f};
    image->SetTint({1.0f, 1.0f, 1.0f, 0.5f});
    auto* group = root->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;

    UiDrawBuilder builder;
    UiDrawData data;
    builder.Build(scene, data);
    ASSERT_EQ(data.vertices.size(), 4u);
    // Each channel is the product scaled to 255 and rounded: green 0.5 * 255 = 127.5 gives 128,
    // alpha 1 * 0.5 * 0.5 = 0.25 gives 63.75 and so 64.
    EXPECT_EQ(data.vertices[0].color, (UiColor32{255, 128, 0, 64})) << "colour x tint x group alpha";
    ASSERT_EQ(data.indices.size(), 6u);

    // The same draw data is built into again, so this also shows that Build drops what the
    // previous frame left there.
    group->alpha = 0.0f;
    builder.Build(scene, data);
    EXPECT_TRUE(data.vertices.empty()) << "a group at alpha 0 draws nothing";
}
} // namespace

namespace
{
TEST_F(UiFixture, SpriteTexturesAreListedVersionedAndReleased)
{
    // Width 4, height 2 and four bytes per texel: 32 bytes, all opaque white.
    std::vector<uint8_t> pixels(4 * 2 * 4, 255);
    std::shared_ptr<Sprite> sprite = Sprite::Create("pip", 4, 2, pixels);
    ASSERT_NE(sprite, nullptr);
    RectTransform* rt = Element("pip", {10, 10});
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->sprite = sprite;
    // Replaces the 10 x 10 given above with the sprite's own size, one canvas unit per texel.
    image->SetNativeSize();
    EXPECT_EQ(rt->sizeDelta(), Vector2(4, 2));

    UiDrawBuilder builder;
    UiDrawData data;
    builder.Build(scene, data);
    ASSERT_EQ(data.commands.size(), 1u);
    EXPECT_EQ(data.commands[0].textureId, sprite->textureId());
    const UiTexture* t = data.FindTexture(sprite->textureId());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->format, UiTextureFormat::RGBA8);
    EXPECT_EQ(t->width, 4);
    const uint32_t version = t->version;
    // The lower-left corner shows the bottom row: v = 1 there.
    EXPECT_EQ(data.vertices[0].u, 0.0f);
    EXPECT_EQ(data.vertices[0].v, 1.0f);

    // The id stays and only the version moves. A renderer that compares versions can tell from
    // this that it must upload the texture again.
    pixels[0] = 0;
    EXPECT_TRUE(sprite->SetPixels(pixels));
    builder.Build(scene, data);
    EXPECT_NE(data.FindTexture(sprite->textureId())->version, version) << "changed pixels: upload again";

    // The id is copied first because the sprite is about to go. Both shared pointers, the image's
    // and the local one, must be dropped before the texture is released.
    const uint32_t id = sprite->textureId();
    image->sprite.reset();
    sprite.reset();
    builder.Build(scene, data);
    EXPECT_EQ(data.FindTexture(id), nullptr) << "a released sprite's texture is no longer listed";
    // The image itself is still there and draws as a plain white-textured quad.
    EXPECT_EQ(data.commands[0].textureId, UiTextureRegistry::WhiteTextureId());

    LogCapture capture;
    // A 4 x 4 sprite needs 64 bytes and gets 3, so no sprite is made. The error has to name the
    // sprite, which is checked below.
    EXPECT_EQ(Sprite::Create("bad", 4, 4, std::vector<uint8_t>(3)), nullptr);
    EXPECT_EQ(Sprite::Load("/nonexistent/hand.png"), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "\"bad\""));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "/nonexistent/hand.png"));
}

TEST_F(UiFixture, RectMaskClipsDrawingAndPresses)
{
    RectTransform* viewport = Element("viewport", {200, 200}); // 440..640 x 860..1060
    viewport->gameObject()->AddComponent<RectMask>();
    // Centred at 540 + 150 = 690 and 600 wide, the content spans x 390..990 and y 910..1010, so it
    // sticks out of the viewport on both sides.
    RectTransform* content = Element("content", {600, 100}, {150, 0}, viewport);
    content->gameObject()->AddComponent<Image>();
    int presses = 0;
    content->gameObject()->AddComponent<EventTrigger>()->AddEntry(EventTriggerType::PointerDown,
                                                                  [&](const PointerEventData&) { ++presses; });

    UiDrawBuilder builder;
    UiDrawData data;
    builder.Build(scene, data);
    ASSERT_EQ(data.commands.size(), 1u);
    EXPECT_TRUE(data.commands[0].hasClip);
    // The clip is the viewport's rectangle, not its overlap with the content, which would be only
    // 100 high.
    EXPECT_EQ(data.commands[0].clip, (UiClipRect{440, 860, 200, 200}));

    EventSystem events(&scene);
    EXPECT_TRUE(events.PointerDown({600, 960})); // inside both
    events.PointerUp({600, 960});
    // x 800 lies inside the content but right of the mask's edge at 640. Nothing else on this
    // canvas could take the press, so it must come back unhandled.
    EXPECT_FALSE(events.PointerDown({800, 960})) << "the content runs on past the mask, hidden there";
    events.PointerUp({800, 960});
    EXPECT_EQ(presses, 1);
}
} // namespace
