// Layout groups stacking their children.
#include "UiFixture.h"

using namespace engine;

namespace
{
// The tests share one pattern: build a panel, add a group and children, force a rebuild, then
// compare canvas rectangles. Since y runs upwards and the panel is 800 high, the first child of a
// vertical stack has the largest y.
class LayoutGroupTest : public UiFixture
{
protected:
    // A 600 x 800 panel at the canvas's lower-left corner, so canvas rects read plainly.
    RectTransform* Panel()
    {
        RectTransform* p = RectTransform::Create("panel", root);
        // With both anchors and the pivot at zero, the panel's corner is the canvas origin, and a
        // size change moves only its right and top edges.
        p->SetAnchors({0, 0}, {0, 0});
        p->SetPivot({0, 0});
        p->SetSizeDelta({600, 800});
        return p;
    }
};

TEST_F(LayoutGroupTest, VerticalStacksTopDownWithPaddingSpacingAndAlignment)
{
    RectTransform* panel = Panel();
    auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom, as the numbers below show: the content starts at x 10
    // and y 770.
    group->padding = {10, 20, 30, 40};
    group->spacing = 5;
    group->childAlignment = TextAnchor::UpperCenter;
    // Without forced expansion the spare height stays below the last child. The children also keep
    // their own sizes, as the group is not told to control them.
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = false;
    RectTransform* a = Element("a", {100, 50}, {}, panel);
    RectTransform* b = Element("b", {200, 60}, {}, panel);
    RectTransform* hidden = Element("hidden", {999, 999}, {}, panel);
    hidden->gameObject()->SetActive(false);
    RectTransform* c = Element("c", {50, 70}, {}, panel);

    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);

    // Inner width 570 from x 10; children centred on x = 10 + 285 = 295. Top at 800 - 30.
    ExpectRectNear(a->CanvasRect(), {245, 720, 100, 50});
    // Each child's bottom is the previous one's less spacing and its own height: 720 - 5 - 60 =
    // 655, then 655 - 5 - 70 = 580. The left edge is 295 less half the width.
    ExpectRectNear(b->CanvasRect(), {195, 655, 200, 60});
    ExpectRectNear(c->CanvasRect(), {270, 580, 50, 70}); // an inactive child takes no room
    // Axis 1 is vertical and adds up the children, 260 in all. Axis 0 takes the widest child
    // instead, 230 with padding. The hidden child's 999 counts in neither.
    EXPECT_NEAR(group->GetPreferredSize(1), 30 + 50 + 5 + 60 + 5 + 70 + 40, 1e-3f);
    EXPECT_NEAR(group->GetPreferredSize(0), 10 + 200 + 20, 1e-3f);
}

TEST_F(LayoutGroupTest, HorizontalControllingWidthWithForceExpandSharesTheRow)
{
    RectTransform* panel = Panel();
    auto* group = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->padding = {20, 20, 0, 0};
    group->spacing = 10;
    // The group sets the sizes, so the children's own 10 x 10 plays no part. Forced expansion is
    // left at its default, and the result depends on that being on.
    group->childControlWidth = true;
    group->childControlHeight = true;
    RectTransform* kids[3];
    for (int i = 0; i < 3; ++i)
        kids[i] = Element("k" + std::to_string(i), {10, 10}, {}, panel);

    // The cells start at 20, 210 and 400, each 180 wide plus 10 spacing. The last ends at 580,
    // leaving the right padding of 20.
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);

    // 600 - 40 padding - 20 spacing = 540, three cells of 180, full height.
    for (int i = 0; i < 3; ++i)
        ExpectRectNear(kids[i]->CanvasRect(), {20.0f + 190.0f * static_cast<float>(i), 0, 180, 800});
}

TEST_F(LayoutGroupTest, PreferredSizesWithoutExpandAreCentredAsABlock)
{
    RectTransform* panel = Panel();
    auto* group = panel->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->spacing = 20;
    group->childAlignment = TextAnchor::MiddleCenter;
    group->childControlWidth = true;
    group->childControlHeight = true;
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = false;
    RectTransform* a = Element("a", {1, 1}, {}, panel);
    RectTransform* b = Element("b", {1, 1}, {}, panel);
    // The layout element supplies the preferred size that the controlling group uses in place of
    // the 1 x 1 set above.
    auto* la = a->gameObject()->AddComponent<LayoutElement>();
    la->preferredWidth = 100;
    la->preferredHeight = 40;
    auto* lb = b->gameObject()->AddComponent<LayoutElement>();
    lb->preferredWidth = 180;
    lb->preferredHeight = 90;

    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);

    // Block 100 + 20 + 180 = 300 wide, centred in 600: starts at 150. Each child centred vertically.
    ExpectRectNear(a->CanvasRect(), {150, 380, 100, 40});
    // x is 150 + 100 + 20 = 270. Across the row each child is centred by its own height: (800 -
    // 90) / 2 = 355 here, (800 - 40) / 2 = 380 for the other.
    ExpectRectNear(b->CanvasRect(), {270, 355, 180, 90});
}

TEST_F(LayoutGroupTest, FlexibleChildTakesWhatIsLeftAndShrinkingInterpolatesToMinimum)
{
    RectTransform* panel = Panel();
    auto* group = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->childControlWidth = true;
    group->childControlHeight = true;
    group->childForceExpandWidth = true;
    group->childForceExpandHeight = false;
    RectTransform* header = Element("header", {1, 1}, {}, panel);
    RectTransform* body = Element("body", {1, 1}, {}, panel);
    auto* lh = header->gameObject()->AddComponent<LayoutElement>();
    lh->minHeight = 50;
    lh->preferredHeight = 100;
    auto* lb = body->gameObject()->AddComponent<LayoutElement>();
    lb->minHeight = 100;
    lb->preferredHeight = 300;
    // Only the body is flexible. The preferred heights add up to 400 of 800, so all the remaining
    // 400 goes to it and it becomes 700 high, while the header stays at its preferred 100.
    lb->flexibleHeight = 1;

    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    ExpectRectNear(header->CanvasRect(), {0, 700, 600, 100});
    ExpectRectNear(body->CanvasRect(), {0, 0, 600, 700}); // the flexible body fills the rest

    // (275 - 150) / (400 - 150) = 0.5, so each child gets its minimum plus half the way to its
    // preferred height: 50 + 25 = 75 and 100 + 100 = 200. With no spare room the flexible height
    // has no effect.
    panel->SetSizeDelta({600, 275}); // below the preferred 400, above the minimum 150: half-way
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    ExpectRectNear(header->CanvasRect(), {0, 200, 600, 75});
    ExpectRectNear(body->CanvasRect(), {0, 0, 600, 200});
}

TEST_F(LayoutGroupTest, NestedGroupsReportTheirContentSize)
{
    RectTransform* panel = Panel();
    auto* outer = panel->gameObject()->AddComponent<VerticalLayoutGroup>();
    // The outer group sizes the row from what the inner group reports as its preferred size, which
    // is why the row's own 1 x 1 does not matter.
    outer->childControlWidth = true;
    outer->childControlHeight = true;
    outer->childForceExpandWidth = false;
    outer->childForceExpandHeight = false;
    RectTransform* row = Element("row", {1, 1}, {}, panel);
    auto* inner = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    inner->spacing = 10;
    inner->padding = {5, 5, 5, 5};
    inner->childForceExpandWidth = false; // else the row reports itself flexible and is stretched
    inner->childForceExpandHeight = false;
    for (int i = 0; i < 4; ++i)
        Element("pip" + std::to_string(i), {30, 40}, {}, row);

    // One rebuild from the outer panel has to settle both levels: the row's size comes from its
    // children, and their places come from the row's final rectangle.
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    // 4 x 30 + 3 x 10 + 10 padding = 160 wide, 40 + 10 = 50 high, at the top-left.
    ExpectRectNear(row->CanvasRect(), {0, 750, 160, 50});
    const UiRect last = row->transform()->GetChild(3)->gameObject()->GetComponent<RectTransform>()->CanvasRect();
    // The fourth child starts after the left padding and three steps of 30 + 10, so x is 125. y is
    // the row's 750 plus the bottom padding of 5.
    ExpectRectNear(last, {5 + 3 * 40, 755, 30, 40});
}
} // namespace
