#pragma once
// EventSystem: routes pointer presses to the interface. The host (window, browser, headless
// driver, test) feeds it pointer positions in screen pixels, origin bottom-left, y up.
//
// A press (PointerDown):
//   1. Brings every canvas's layout up to date.
//   2. Finds the topmost ray target under the pointer: canvases from the highest sortingOrder
//      down; inside a canvas, later siblings above earlier ones and children above their parent
//      (the reverse of draw order). A ray target is an active, enabled Graphic with
//      raycastTarget set, whose rectangle contains the point and whose CanvasGroups all block
//      rays. Graphics under a group with blocksRaycasts off are skipped: the press falls through
//      to what lies below them.
//   3. From the hit object up through its parents, the nearest object with an active
//      IPointerDownHandler takes the press (or, failing one, the nearest with an
//      IPointerClickHandler) and every such handler on it hears OnPointerDown. A Button and an
//      EventTrigger take every press that reaches them.
//   4. A press nobody takes (nothing hit, or only graphics without a handler above them) is
//      reported as unhandled: PointerDown returns false and onUnhandledPointerDown is raised.
// The release (PointerUp) goes to the object that took the press, wherever the pointer is then;
// it is a click (OnPointerClick) when the release's topmost target leads to the same click
// handler as the press. Moves while pressed send OnDrag to the press's drag handler and
// OnPointerEnter / OnPointerExit as the pointer enters and leaves handlers.
//
// Pointers are told apart by id (0..kMaxPointers-1), one press each; a second finger is a second
// id. Events are delivered synchronously inside these calls.
//
// A host whose pointer positions have a top-left origin (GLFW cursor positions, browser touches)
// converts them first: x * framebufferWidth / windowWidth, (windowHeight - y) * framebufferHeight /
// windowHeight.

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/PointerEventData.h"

#include <array>
#include <vector>

namespace engine
{
class Canvas;
class GameObject;
class Graphic;
class Scene;

class EventSystem
{
public:
    static constexpr int kMaxPointers = 10;

    // Routes into `scene`, or into the active scene at each event when null. The newest
    // EventSystem becomes current().
    explicit EventSystem(Scene* scene = nullptr);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem* current();

    // Returns whether an element took the press. A pointer already down is released first.
    bool PointerDown(Vector2 screenPx, int pointerId = 0);
    void PointerMove(Vector2 screenPx, int pointerId = 0);
    void PointerUp(Vector2 screenPx, int pointerId = 0);

    // The topmost ray target at the point, or null (layout brought up to date first).
    Graphic* Raycast(Vector2 screenPx);

    // Last position the host gave for the pointer, and whether it is pressed.
    Vector2 pointerPosition(int pointerId = 0) const;
    bool isPointerDown(int pointerId = 0) const;
    // Whether the press of the pointer was taken by an element.
    bool isPressTaken(int pointerId = 0) const;

    // A press no element took.
    Event<const PointerEventData&> onUnhandledPointerDown;

private:
    struct PointerState
    {
        bool down = false;
        Vector2 position{0.0f, 0.0f};
        Vector2 pressPosition{0.0f, 0.0f};
        Ref<GameObject> press;
        Ref<GameObject> click;
        Ref<GameObject> drag;
        Ref<GameObject> enter;
    };

    Scene* TargetScene() const;
    PointerState* State(int pointerId);
    const PointerState* State(int pointerId) const;
    Graphic* RaycastAfterLayout(Vector2 screenPx);
    void UpdateEnter(PointerState& s, GameObject* hit, PointerEventData& data);

    Scene* m_Scene;
    std::array<PointerState, kMaxPointers> m_Pointers;
    std::vector<Canvas*> m_Canvases; // scratch, reused
};
} // namespace engine
