// Anchoring, the canvas scaler, and how positions follow parents and direct Transform moves.
#include "UiFixture.h"

#include <cmath>

using namespace engine;

namespace
{
// The inputs of one anchoring case and the rectangle they must give. The expected values hold for
// a 1080 x 1920 canvas only.
struct AnchorCase
{
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    UiRect expected; // in canvas units, origin at the canvas's lower-left corner
};

// The size is the anchor span times the canvas size, plus sizeDelta: an inset of 40 on each side
// is 1080 - 80 = 1000 wide. The pivot lands on the anchor plus the anchored position: for the
// top-left case that is (20, 1890), and 80 downwards gives y 1810. In the off-centre case x is 540
// - 0.25 * 400 = 440 and y is 960 - 0.75 * 200 = 810.
const AnchorCase kAnchorCases[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {440, 910, 200, 100}},
    {"centred and moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {-40, 300}, {400, 1210, 200, 100}},
    {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {300, 80}, {20, -30}, {20, 1810, 300, 80}},
    {"bottom-right corner, pivot bottom-right", {1, 0}, {1, 0}, {1, 0}, {120, 120}, {-10, 10}, {950, 10, 120, 120}},
    {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
    {"stretch with 40 inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-80, -80}, {0, 0}, {40, 40, 1000, 1840}},
    {"top bar stretched across", {0, 1}, {1, 1}, {0.5f, 1}, {0, 150}, {0, 0}, {0, 1770, 1080, 150}},
    {"left half", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0, 540, 1920}},
    {"pivot off-centre keeps the pivot on the anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {400, 200},
     {0, 0}, {440, 810, 400, 200}},
};

class AnchorTest : public UiFixture, public ::testing::WithParamInterface<AnchorCase>
{
};

TEST_P(AnchorTest, RectInCanvasAndOnScreen)
{
    const AnchorCase& c = GetParam();
    RectTransform* rt = RectTransform::Create("e", root);
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.anchoredPosition);
    Canvas::ForceUpdateCanvases(&scene);

    ExpectRectNear(rt->CanvasRect(), c.expected);
    // At 1080 x 1920 a canvas unit is a pixel.
    ExpectRectNear(rt->ScreenRect(), c.expected);
    // Reading the position back shows that the update places the element without altering what was
    // set.
    EXPECT_NEAR(rt->anchoredPosition().x, c.anchoredPosition.x, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition().y, c.anchoredPosition.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnchorTest, ::testing::ValuesIn(kAnchorCases),
                         [](const auto& p) {
                             // The readable names hold spaces, commas and hyphens, which
                             // GoogleTest does not accept, so each becomes an underscore. Two
                             // names that differ only in such characters would clash.
                             std::string n = p.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

// match runs from 0, where the scale follows the screen's width alone, to 1, where it follows the
// height alone.
struct ScaleCase
{
    Vector2Int screen;
    float match;
    float expectedScale;
};

// The two ratios to 1080 x 1920 are blended as powers, not averaged. For 1080 x 2400 at 0.5 they
// are 1 and 1.25, giving sqrt(1.25) = 1.118 and not 1.125. In landscape 16/9 and 9/16 cancel to
// exactly 1, where an average would give 1.17.
const ScaleCase kScaleCases[] = {
    {{1080, 1920}, 0.5f, 1.0f},
    {{540, 960}, 0.0f, 0.5f},
    {{540, 960}, 1.0f, 0.5f},
    {{1080, 2400}, 0.0f, 1.0f},  // taller phone, fit the width
    {{1080, 2400}, 1.0f, 1.25f}, // fit the height
    {{1080, 2400}, 0.5f, 1.118034f},
    {{720, 1280}, 0.5f, 2.0f / 3.0f},
    {{1920, 1080}, 0.5f, 1.0f}, // landscape window: the blend of 16/9 and 9/16
};

class ScalerTest : public UiFixture, public ::testing::WithParamInterface<ScaleCase>
{
};

TEST_P(ScalerTest, ScalesTheReferenceLayoutToTheScreen)
{
    const ScaleCase& c = GetParam();
    canvas->matchWidthOrHeight = c.match;
    RectTransform* full = FullScreen("full");
    RectTransform* box = Element("box", {100, 100}, {200, 0});
    RectTransform* corner = RectTransform::Create("corner", root);
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetSizeDelta({50, 50});
    // Match and screen size are both set before the update, which works out the scale that the
    // checks below read.
    Canvas::SetScreenSize(c.screen);
    Canvas::ForceUpdateCanvases(&scene);

    const float s = canvas->scaleFactor();
    EXPECT_NEAR(s, c.expectedScale, 1e-4f);
    const float w = static_cast<float>(c.screen.x), h = static_cast<float>(c.screen.y);
    // A stretched element covers the screen whatever the scale, even where the screen's shape
    // differs from the reference layout.
    ExpectRectNear(full->ScreenRect(), {0, 0, w, h}, 1e-2f);
    // The box's left edge is 200 - 50 = 150 canvas units right of the centre. At 540 x 960 with
    // scale 0.5 that is 270 + 75 = 345, with a size of 50 x 50 pixels.
    ExpectRectNear(box->ScreenRect(), {w / 2 + (200 - 50) * s, h / 2 - 50 * s, 100 * s, 100 * s}, 1e-2f);
    ExpectRectNear(corner->ScreenRect(), {w - 50 * s, h - 50 * s, 50 * s, 50 * s}, 1e-2f);
}

// No name function is given here, so GoogleTest numbers the cases by their place in the table.
INSTANTIATE_TEST_SUITE_P(Cases, ScalerTest, ::testing::ValuesIn(kScaleCases));

TEST_F(UiFixture, ChildrenFollowTheirParentWhenTheScreenChanges)
{
    RectTransform* bar = RectTransform::Create("bar", root);
    bar->SetAnchors({0, 1}, {1, 1});
    bar->SetPivot({0.5f, 1});
    bar->SetSizeDelta({0, 200});
    RectTransform* label = Element("label", {100, 50}, {0, -20}, bar);
    // The label now hangs from the bar's top-right corner. Its pivot is at (1080, 1920 - 20), so
    // it spans x 980..1080 and y 1850..1900.
    label->SetAnchors({1, 1}, {1, 1});
    label->SetPivot({1, 1});
    Canvas::ForceUpdateCanvases(&scene);
    ExpectRectNear(label->ScreenRect(), {980, 1850, 100, 50});

    Canvas::SetScreenSize({540, 960}); // half size: scale 0.5, same layout
    Canvas::ForceUpdateCanvases(&scene);
    ExpectRectNear(label->ScreenRect(), {490, 925, 50, 25});
    EXPECT_NEAR(label->anchoredPosition().y, -20.0f, 1e-4f) << "the anchored position is kept";

    Canvas::SetScreenSize({1080, 2400}); // taller: the bar stays at the top
    // Fitting the width keeps the scale at 1, so the label's y is simply 2400 - 20 - 50 = 2330.
    // Any other match would enlarge the label too.
    canvas->matchWidthOrHeight = 0.0f;
    Canvas::ForceUpdateCanvases(&scene);
    ExpectRectNear(label->ScreenRect(), {980, 2330, 100, 50});
}

TEST_F(UiFixture, MovingTheTransformToAScreenPointMovesThePivotThere)
{
    Canvas::SetScreenSize({540, 960});
    Canvas::ForceUpdateCanvases(&scene);
    RectTransform* hand = Element("hand", {80, 80});
    // The position set here is where the pivot goes. It sits in the middle of this element, so the
    // rectangle's centre can be compared with it directly.
    hand->transform()->SetPosition({100.0f, 700.0f, 0.0f}); // screen pixels
    Canvas::ForceUpdateCanvases(&scene);
    const UiRect r = hand->ScreenRect();
    EXPECT_NEAR(r.center().x, 100.0f, 1e-3f);
    EXPECT_NEAR(r.center().y, 700.0f, 1e-3f);
    // The anchored position took the move, in canvas units (scale 0.5).
    EXPECT_NEAR(hand->anchoredPosition().x, (100.0f - 270.0f) * 2.0f, 1e-3f);
    // The offset from the screen centre (270, 480) is divided by the scale: -170 becomes -340 and
    // 220 becomes 440 canvas units.
    EXPECT_NEAR(hand->anchoredPosition().y, (700.0f - 480.0f) * 2.0f, 1e-3f);
}

TEST_F(UiFixture, ScaledAndRotatedElementsHitOnlyInsideTheirRectangle)
{
    RectTransform* e = Element("e", {200, 100});
    // Scaling about the centred pivot makes the 200 x 100 element reach 200 to each side and 100
    // up and down, so 190 is a hit and 210 a miss.
    e->transform()->SetLocalScale({2.0f, 2.0f, 1.0f});
    Canvas::ForceUpdateCanvases(&scene);
    EXPECT_TRUE(e->ContainsScreenPoint({540 + 190, 960}));
    EXPECT_FALSE(e->ContainsScreenPoint({540 + 210, 960}));

    // The doubled scale still applies, so the long side now points upwards: 190 above the centre
    // hits, while 190 to the right is beyond the 100 left there. No canvas update comes between,
    // so the hit test must read the current transform.
    e->transform()->SetLocalEulerAngles({0, 0, 90});
    EXPECT_TRUE(e->ContainsScreenPoint({540, 960 + 190}));
    EXPECT_FALSE(e->ContainsScreenPoint({540 + 190, 960}));

    // A zero scale has no inverse to map the screen point back with. The element has no area then,
    // so even its own centre must count as a miss.
    e->transform()->SetLocalScale({0.0f, 0.0f, 1.0f}); // a pop-in tween's first frame
    EXPECT_FALSE(e->ContainsScreenPoint({540, 960}));
}
} // namespace
