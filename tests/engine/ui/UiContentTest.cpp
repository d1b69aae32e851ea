// Interface elements authored as content: a screen prefab read, copied and used.
#include "UiFixture.h"

#include "engine/assets/Assets.h"

using namespace engine;

namespace
{
// The root stretches over the whole canvas, so its children are placed against the fixture's 1080
// x 1920 screen. The button names its graphic by the component id playImage, a reference that has
// to be resolved when the prefab is read and again when it is copied.
const char* kScreen = R"json({
  "root": {
    "id": "hud", "name": "HUD",
    "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "CanvasGroup", "alpha": 0.5}
    ],
    "children": [
      {
        "id": "play", "name": "Play",
        "components": [
          {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
           "sizeDelta": [400, 160], "anchoredPosition": [0, 100]},
          {"type": "Image", "id": "playImage", "color": "#3080FF"},
          {"type": "Button", "targetGraphic": {"component": "playImage"}, "pressedColor": [0.5, 0.5, 0.5, 1]}
        ],
        "children": [
          {"name": "Label", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Text", "text": "关卡1/3", "fontSize": 60, "alignment": "MiddleCenter", "raycastTarget": false}
          ]}
        ]
      },
      {
        "name": "Gauges",
        "components": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 100]},
          {"type": "HorizontalLayoutGroup", "padding": {"left": 20, "right": 20, "top": 10, "bottom": 10},
           "spacing": 10, "childControlWidth": true, "childControlHeight": true}
        ],
        "children": [
          {"name": "G0", "components": [{"type": "RectTransform"},
            {"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.5}]},
          {"name": "G1", "components": [{"type": "RectTransform"}, {"type": "Image"}]}
        ]
      }
    ]
  }
})json";

TEST_F(UiFixture, ScreenPrefabLoadsPlacesAndClicks)
{
    AssetDatabase db;
    const ContentFaults faults = db.LoadFiles({{"prefabs/Hud.json", kScreen}});
    // Reported one by one before the assertion below ends the test, so a failed load shows all of
    // its reasons.
    for (const ContentFault& f : faults)
        ADD_FAILURE() << f.ToString();
    ASSERT_TRUE(faults.empty());

    // The name asked for is the file's, without folder and extension; the root object itself is
    // called HUD.
    GameObject* hud = db.Instantiate("Hud", root->transform());
    ASSERT_NE(hud, nullptr);
    // No frame loop runs in this test, so the layout pass is asked for here. The gauges have no
    // authored size and get theirs from the layout group.
    Canvas::ForceUpdateCanvases(&scene);

    RectTransform* play = hud->transform()->Find("Play")->gameObject()->GetComponent<RectTransform>();
    // The anchor is the middle of the bottom edge, x = 540. Half of the 400 width lies to its
    // left, giving 340, and the pivot at the bottom leaves y at the offset of 100.
    ExpectRectNear(play->ScreenRect(), {340, 100, 400, 160});
    Button* button = play->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->targetGraphic.Get(), play->GetComponent<Image>()) << "the reference points into the copy";

    Text* label = play->transform()->Find("Label")->gameObject()->GetComponent<Text>();
    EXPECT_EQ(label->text(), "关卡1/3");
    EXPECT_EQ(label->missingGlyphCount(), 0);
    // Two ideographs, two digits and the slash make five quads.
    EXPECT_EQ(label->glyphQuadCount(), 5);

    const Transform* gauges = hud->transform()->Find("Gauges");
    const UiRect g0 = gauges->GetChild(0)->gameObject()->GetComponent<RectTransform>()->ScreenRect();
    // The strip is 100 high at the top of the screen, so it starts at y = 1820. Padding leaves
    // 1080 - 40 = 1040 across, and one spacing of 10 leaves 1030 for two children, 515 for one.
    // Vertically 1820 + 10 = 1830 and 100 - 20 = 80.
    ExpectRectNear(g0, {20, 1830, 515, 80});
    EXPECT_EQ(gauges->GetChild(0)->gameObject()->GetComponent<Image>()->type, Image::Type::Filled);

    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    EventSystem events(&scene);
    // The point is the centre of the button's rectangle, x 340 to 740 and y 100 to 260.
    events.PointerDown({540, 180});
    // Read with no frame in between, so the pressed colour must be in place when PointerDown
    // returns. The tint is separate from the authored #3080FF.
    EXPECT_EQ(play->GetComponent<Image>()->tint(), (Color{0.5f, 0.5f, 0.5f, 1}));
    events.PointerUp({540, 180});
    EXPECT_EQ(clicks, 1);
}

TEST(UiContent, BadInterfaceValuesAreFaultsThatSayWhere)
{
    const char* bad = R"json({"root": {"components": [
        {"type": "RectTransform"},
        {"type": "Text", "fontSize": 0, "alignment": "Centre"},
        {"type": "Image", "fillMethod": "Radial360", "fillOrigin": 7}
    ]}})json";
    AssetDatabase db;
    const ContentFaults faults = db.LoadFiles({{"prefabs/Bad.json", bad}});
    // One load must report all three values, so reading goes on after the first fault.
    std::string all;
    for (const ContentFault& f : faults)
        all += f.ToString() + "\n";
    // The pointers count components from 0: the text is 1 and the image is 2.
    EXPECT_NE(all.find("/root/components/1/fontSize"), std::string::npos) << all;
    EXPECT_NE(all.find("/root/components/1/alignment"), std::string::npos) << all;
    EXPECT_NE(all.find("/root/components/2/fillOrigin"), std::string::npos) << all;
}
} // namespace
