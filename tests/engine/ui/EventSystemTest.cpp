// How presses are routed: topmost target, groups, buttons, triggers and unhandled presses.
#include "UiFixture.h"

#include <string>
#include <vector>

using namespace engine;

namespace
{
class EventSystemTest : public UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // The game's touch area: a full-screen invisible trigger below everything else.
        touchArea = FullScreen("TouchArea");
        touchArea->gameObject()->AddComponent<Image>()->color = {1, 1, 1, 0};
        trigger = touchArea->gameObject()->AddComponent<EventTrigger>();
        trigger->AddEntry(EventTriggerType::PointerDown, [this](const PointerEventData& e) {
            log.push_back("touch down " + Pos(e.position));
        });
        trigger->AddEntry(EventTriggerType::PointerUp, [this](const PointerEventData& e) {
            log.push_back("touch up " + Pos(e.position));
        });
    }

    Button* MakeButton(const std::string& name, Vector2 size, Vector2 position, RectTransform* parent = nullptr)
    {
        RectTransform* rt = Element(name, size, position, parent);
        rt->gameObject()->AddComponent<Image>();
        auto* b = rt->gameObject()->AddComponent<Button>();
        b->onClick.Add([this, name] { log.push_back(name + " click"); });
        return b;
    }

    static std::string Pos(Vector2 p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }

    void Tap(Vector2 p, int id = 0)
    {
        events.PointerDown(p, id);
        events.PointerUp(p, id);
    }

    EventSystem events{&scene};
    RectTransform* touchArea = nullptr;
    EventTrigger* trigger = nullptr;
    std::vector<std::string> log;
};

// Screen 1080 x 1920: a 200 x 100 button at the centre spans x 440..640, y 910..1010.

TEST_F(EventSystemTest, ButtonTakesItsPressAndTheRestFallsThroughToTheTouchArea)
{
    MakeButton("play", {200, 100}, {0, 0});
    Tap({540, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"play click"})) << "the touch area hears nothing of it";

    log.clear();
    EXPECT_TRUE(events.PointerDown({100, 300}));
    events.PointerUp({120, 350});
    EXPECT_EQ(log, (std::vector<std::string>{"touch down 100,300", "touch up 120,350"}));
}

TEST_F(EventSystemTest, LaterSiblingsAndChildrenAreOnTopAndSortingOrderOrdersCanvases)
{
    MakeButton("back", {200, 100}, {0, 0});
    Button* front = MakeButton("front", {200, 100}, {100, 0});
    Tap({600, 960}); // where they overlap
    Tap({460, 960}); // only the back one
    EXPECT_EQ(log, (std::vector<std::string>{"front click", "back click"}));

    // A child is above its parent.
    log.clear();
    MakeButton("child", {40, 40}, {0, 0}, front->gameObject()->GetComponent<RectTransform>());
    Tap({640, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"child click"}));

    // A second canvas with a higher sorting order is above the first, whatever the creation order.
    log.clear();
    GameObject* overlayGo = scene.CreateGameObject("Overlay");
    auto* overlay = overlayGo->AddComponent<Canvas>();
    overlay->sortingOrder = 10;
    MakeButton("popup", {1000, 1000}, {0, 0}, overlayGo->GetComponent<RectTransform>());
    Tap({640, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"popup click"}));
    overlay->sortingOrder = -1;
    Tap({640, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"popup click", "child click"}));
}

TEST_F(EventSystemTest, GroupThatDoesNotBlockRaysLetsPressesThrough)
{
    RectTransform* panel = FullScreen("panel");
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    MakeButton("shop", {200, 100}, {0, 0}, panel);
    auto* backdrop = panel->gameObject()->AddComponent<Image>(); // opaque panel background
    (void)backdrop;

    Tap({540, 960});
    Tap({100, 100}); // the panel's own background takes rays but has no handler: unhandled
    EXPECT_EQ(log, (std::vector<std::string>{"shop click"}));

    group->blocksRaycasts = false;
    Tap({540, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"shop click", "touch down 540,960", "touch up 540,960"}));

    // A nested group cannot turn blocking back on; ignoreParentGroups can.
    log.clear();
    RectTransform* inner = FullScreen("inner", panel);
    auto* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
    MakeButton("inner", {100, 100}, {300, 0}, inner);
    Tap({840, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"touch down 840,960", "touch up 840,960"}));
    log.clear();
    innerGroup->ignoreParentGroups = true;
    Tap({840, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"inner click"}));
}

TEST_F(EventSystemTest, NonInteractableButtonTakesThePressRaisesNothingAndShowsDisabled)
{
    Button* b = MakeButton("buy", {200, 100}, {0, 0});
    auto* image = b->GetComponent<Image>();
    b->SetInteractable(false);
    EXPECT_EQ(b->state(), Button::State::Disabled);
    EXPECT_EQ(image->tint(), b->disabledColor);

    EXPECT_TRUE(events.PointerDown({540, 960})) << "still taken: it does not fall through";
    events.PointerUp({540, 960});
    EXPECT_TRUE(log.empty());

    // Interactable again, but inside a group that is not: still disabled, followed each frame.
    b->SetInteractable(true);
    auto* group = root->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    b->Update();
    EXPECT_EQ(image->tint(), b->disabledColor);
    Tap({540, 960});
    EXPECT_TRUE(log.empty());

    group->interactable = true;
    b->Update();
    EXPECT_EQ(image->tint(), b->normalColor);
    Tap({540, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"buy click"}));
}

TEST_F(EventSystemTest, PressedTintWhileHeldOverTheButton)
{
    Button* b = MakeButton("fire", {200, 100}, {0, 0});
    auto* image = b->GetComponent<Image>();
    events.PointerDown({540, 960});
    EXPECT_EQ(image->tint(), b->pressedColor);
    events.PointerMove({900, 960}); // dragged off
    EXPECT_EQ(image->tint(), b->normalColor);
    events.PointerMove({560, 960}); // and back
    EXPECT_EQ(image->tint(), b->pressedColor);
    events.PointerUp({560, 960});
    EXPECT_EQ(image->tint(), b->normalColor);
    EXPECT_EQ(log, (std::vector<std::string>{"fire click"}));
}

TEST_F(EventSystemTest, ReleaseGoesToWhatTookThePressAndClicksOnlyOnTheSameButton)
{
    Button* a = MakeButton("a", {200, 100}, {0, 0});
    MakeButton("b", {200, 100}, {0, 300});
    auto* upOnA = a->gameObject()->AddComponent<EventTrigger>();
    upOnA->AddEntry(EventTriggerType::PointerUp, [this](const PointerEventData& e) {
        log.push_back("a up, pressed at " + Pos(e.pressPosition));
    });

    events.PointerDown({540, 960});
    events.PointerUp({540, 1260}); // released over b
    EXPECT_EQ(log, (std::vector<std::string>{"a up, pressed at 540,960"})) << "no click anywhere";

    // A press on the touch area released over a button stays with the touch area.
    log.clear();
    events.PointerDown({100, 100});
    events.PointerUp({540, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"touch down 100,100", "touch up 540,960"}));
}

TEST_F(EventSystemTest, PressNobodyTakesIsReportedUnhandled)
{
    touchArea->gameObject()->SetActive(false);
    RectTransform* label = Element("label", {300, 100}, {0, 500});
    auto* image = label->gameObject()->AddComponent<Image>();
    std::vector<Vector2> unhandled;
    events.onUnhandledPointerDown.Add([&](const PointerEventData& e) { unhandled.push_back(e.position); });

    EXPECT_FALSE(events.PointerDown({100, 100})); // nothing there
    events.PointerUp({100, 100});
    EXPECT_FALSE(events.PointerDown({540, 1460})); // a graphic without a handler
    events.PointerUp({540, 1460});
    image->raycastTarget = false;
    label->gameObject()->AddComponent<Button>();
    EXPECT_FALSE(events.PointerDown({540, 1460})) << "a graphic that is no ray target is not hit";
    events.PointerUp({540, 1460});
    EXPECT_EQ(unhandled.size(), 3u);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventSystemTest, TwoFingersPressIndependently)
{
    MakeButton("jump", {200, 100}, {0, 0});
    events.PointerDown({100, 100}, 0);
    events.PointerDown({540, 960}, 1);
    events.PointerUp({540, 960}, 1);
    events.PointerUp({150, 100}, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"touch down 100,100", "jump click", "touch up 150,100"}));

    LogCapture capture;
    EXPECT_FALSE(events.PointerDown({1, 1}, EventSystem::kMaxPointers));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "pointer id"));
}

TEST_F(EventSystemTest, DestroyedPressTargetIsForgotten)
{
    Button* b = MakeButton("close", {200, 100}, {0, 0});
    events.PointerDown({540, 960});
    Destroy(b->gameObject());
    scene.FlushDestroyed();
    events.PointerUp({540, 960}); // the target is gone: nothing to tell, nothing crashes
    Tap({540, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"touch down 540,960", "touch up 540,960"}));
}
} // namespace

namespace
{
// Elements change while the interface runs: added graphics, reordering, reparenting, destruction.
TEST_F(EventSystemTest, HierarchyChangesAreSeenByRaysAndDrawing)
{
    Button* a = MakeButton("a", {200, 100}, {0, 0});
    Button* b = MakeButton("b", {200, 100}, {0, 0}); // exactly over a
    UiDrawBuilder builder;
    UiDrawData data;
    builder.Build(scene, data);
    const std::size_t before = data.vertices.size();

    Tap({540, 960});
    b->transform()->SetAsFirstSibling(); // now below a (and below the touch area)
    Tap({540, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"b click", "a click"}));

    // A graphic added to a plain element makes it a target and drawn.
    log.clear();
    RectTransform* plain = Element("plain", {100, 100}, {0, 0});
    auto* plainButton = plain->gameObject()->AddComponent<Button>();
    plainButton->onClick.Add([this] { log.push_back("plain click"); });
    Tap({540, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"a click"})) << "no graphic yet: not a ray target";
    plain->gameObject()->AddComponent<Image>();
    Tap({540, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"a click", "plain click"}));
    builder.Build(scene, data);
    EXPECT_EQ(data.vertices.size(), before + 4);

    // Reparented under b (first sibling, below everything): a takes the press again.
    log.clear();
    plain->transform()->SetParent(b->transform(), false);
    Tap({540, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"a click"}));

    // Destroyed: gone from rays and from drawing.
    log.clear();
    Destroy(a->gameObject());
    scene.FlushDestroyed();
    Tap({540, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"touch down 540,960", "touch up 540,960"}));
    builder.Build(scene, data);
    EXPECT_EQ(data.vertices.size(), before) << "a's quad gone, plain's added";
}
} // namespace

namespace
{
TEST_F(EventSystemTest, TriggerHearsClicksAndDragsOfItsOwnPress)
{
    std::vector<Vector2> drags;
    int clicks = 0;
    trigger->AddEntry(EventTriggerType::PointerClick, [&](const PointerEventData&) { ++clicks; });
    trigger->AddEntry(EventTriggerType::Drag, [&](const PointerEventData& e) { drags.push_back(e.delta); });

    events.PointerDown({100, 100});
    events.PointerMove({100, 100}); // no movement: no drag
    events.PointerMove({130, 90});
    events.PointerMove({160, 90});
    events.PointerUp({160, 90});
    EXPECT_EQ(drags, (std::vector<Vector2>{{30, -10}, {30, 0}}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events.pointerPosition(), Vector2(160, 90));
    EXPECT_FALSE(events.isPointerDown());

    events.PointerMove({200, 200}); // a finger in the air drags nothing
    EXPECT_EQ(drags.size(), 2u);
}
} // namespace
