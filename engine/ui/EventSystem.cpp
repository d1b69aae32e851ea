/*
 * Turns pointer positions into handler calls. Each press, move while down and release lays out the
 * canvases, searches them from the top for a graphic that accepts the point, then climbs the
 * Transform parents to find the object that handles the event. PointerDown stores the press, click
 * and drag targets in the pointer's state; PointerMove and PointerUp read them back, so later
 * events go to the objects chosen at press time. Enter and exit calls come from comparing the
 * handler now under the pointer with the stored one.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace engine
{
namespace
{
EventSystem*& CurrentStorage()
{
    static EventSystem* current = nullptr;
    return current;
}

// Handler interfaces are found by dynamic_cast on each component, so a component takes part just
// by inheriting one. Disabled components do not count, which lets the search in FindHandler pass
// on to a parent.
template <class Handler>
bool HasHandler(const GameObject* g)
{
    for (const auto& c : g->Components())
        if (c && c->IsActiveAndEnabled() && dynamic_cast<Handler*>(c.get()))
            return true;
    return false;
}

// The nearest object, from `hit` up, with an active handler of that kind.
template <class Handler>
GameObject* FindHandler(GameObject* hit)
{
    for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (HasHandler<Handler>(t->gameObject()))
            return t->gameObject();
    return nullptr;
}

// Calls `call` on every active handler of that kind on `target`.
template <class Handler, class Call>
void Execute(GameObject* target, Call call)
{
    if (!target)
        return;
    const auto& components = target->Components();
    // By index: a handler may add components to its object.
    for (std::size_t i = 0; i < components.size(); ++i)
    {
        Component* c = components[i].get();
        // State is checked again for each component right before its call, since an earlier
        // handler in this loop may have disabled or destroyed it.
        if (c && c->IsActiveAndEnabled() && !c->IsDestroyPending())
            if (auto* h = dynamic_cast<Handler*>(c))
                call(*h);
    }
}

bool IsRayTarget(const RectTransform& rt, const Graphic& g, Vector2 p)
{
    if (!g.raycastTarget || !g.IsActiveAndEnabled() || g.IsDestroyPending())
        return false;
    if (!rt.ContainsScreenPoint(p))
        return false;
    // A point inside the rectangle but cut away by a mask is no hit, so what cannot be seen there
    // cannot be pressed.
    if (!RectMask::IsVisibleThroughMasks(g.gameObject(), p))
        return false;
    return CanvasGroup::Evaluate(&rt).blocksRaycasts;
}

// Topmost first: children last to first, then the node itself.
Graphic* RaycastTree(const RectTransform* rt, Vector2 p)
{
    const GameObject* g = rt->gameObject();
    // An inactive or dying node ends the search for its whole subtree, not just for its own
    // graphics.
    if (!g->activeInHierarchy() || g->IsDestroyPending())
        return nullptr;
    const std::vector<RectTransform*>& children = rt->childRects();
    // Children are searched without first testing this node's rectangle, because a child may
    // extend beyond its parent. The i-- > 0 form counts an unsigned index down to 0 and skips an
    // empty list.
    for (std::size_t i = children.size(); i-- > 0;)
        if (Graphic* hit = RaycastTree(children[i], p))
            return hit;
    const std::vector<Graphic*>& graphics = rt->parts().graphics;
    for (std::size_t i = graphics.size(); i-- > 0;)
        if (IsRayTarget(*rt, *graphics[i], p))
            return graphics[i];
    return nullptr;
}
} // namespace

EventSystem::EventSystem(Scene* scene) : m_Scene(scene)
{
    m_Canvases.reserve(8);
    CurrentStorage() = this;
}

EventSystem::~EventSystem()
{
    // Cleared only if this instance is still the current one, so destroying an older system leaves
    // a newer one in place. An earlier system does not become current again.
    if (CurrentStorage() == this)
        CurrentStorage() = nullptr;
}

EventSystem* EventSystem::current() { return CurrentStorage(); }

Scene* EventSystem::TargetScene() const { return m_Scene ? m_Scene : Scene::Active(); }

EventSystem::PointerState* EventSystem::State(int pointerId)
{
    if (pointerId < 0 || pointerId >= kMaxPointers)
    {
        Log::Error("EventSystem: pointer id " + std::to_string(pointerId) + " is outside 0.." +
                   std::to_string(kMaxPointers - 1) + "; the event is dropped");
        return nullptr;
    }
    return &m_Pointers[static_cast<std::size_t>(pointerId)];
}

const EventSystem::PointerState* EventSystem::State(int pointerId) const
{
    // The queries come through this overload: a bad id gives null without a log line, and they
    // answer with a zero position or false.
    if (pointerId < 0 || pointerId >= kMaxPointers)
        return nullptr;
    return &m_Pointers[static_cast<std::size_t>(pointerId)];
}

Vector2 EventSystem::pointerPosition(int pointerId) const
{
    const PointerState* s = State(pointerId);
    return s ? s->position : Vector2(0.0f);
}

bool EventSystem::isPointerDown(int pointerId) const
{
    const PointerState* s = State(pointerId);
    return s && s->down;
}

bool EventSystem::isPressTaken(int pointerId) const
{
    const PointerState* s = State(pointerId);
    return s && s->down && s->press;
}

Graphic* EventSystem::Raycast(Vector2 screenPx)
{
    Canvas::ForceUpdateCanvases(TargetScene());
    return RaycastAfterLayout(screenPx);
}

// Expects layout to be current already; Raycast sees to that. The canvas list is in draw order, so
// it is read backwards and the first hit is the topmost.
Graphic* EventSystem::RaycastAfterLayout(Vector2 screenPx)
{
    Canvas::GetRootCanvases(TargetScene(), m_Canvases);
    for (std::size_t i = m_Canvases.size(); i-- > 0;)
        if (const RectTransform* rt = m_Canvases[i]->rectTransform())
            if (Graphic* hit = RaycastTree(rt, screenPx))
                return hit;
    return nullptr;
}

// Compares handler objects, not graphics: moving from a button's label to its background finds the
// same handler and raises nothing. On a change the old object hears the exit before the new one
// hears the enter. A null hit only raises the exit.
void EventSystem::UpdateEnter(PointerState& s, GameObject* hit, PointerEventData& data)
{
    GameObject* entered = FindHandler<IPointerEnterHandler>(hit);
    GameObject* previous = s.enter.Get();
    if (entered == previous)
        return;
    if (previous)
        Execute<IPointerExitHandler>(previous, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    s.enter = entered;
    if (entered)
        Execute<IPointerEnterHandler>(entered, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

bool EventSystem::PointerDown(Vector2 screenPx, int pointerId)
{
    PointerState* s = State(pointerId);
    if (!s)
        return false;
    // The old press ends at its last known position, so its handlers hear the release, and a click
    // too if that point still leads to the same click handler.
    if (s->down)
        PointerUp(s->position, pointerId); // a lost release: end the old press first

    Graphic* hitGraphic = Raycast(screenPx);
    GameObject* hit = hitGraphic ? hitGraphic->gameObject() : nullptr;

    PointerEventData data;
    data.pointerId = pointerId;
    // Must be computed before the stored position is overwritten below; otherwise delta would
    // always be zero.
    data.delta = screenPx - s->position;
    data.position = screenPx;
    data.pressPosition = screenPx;
    data.pointerEnter = hit;

    s->down = true;
    s->position = screenPx;
    s->pressPosition = screenPx;
    UpdateEnter(*s, hit, data);

    GameObject* downTarget = FindHandler<IPointerDownHandler>(hit);
    GameObject* clickTarget = FindHandler<IPointerClickHandler>(hit);
    // The press and click targets may differ: with a down handler on a child and a click handler
    // on its parent, the child takes the press and the parent can still get the click.
    GameObject* press = downTarget ? downTarget : clickTarget;
    s->press = press;
    s->click = clickTarget;
    // Looked up separately and not counted as taking the press: an object with only a drag handler
    // receives drags although PointerDown returns false.
    s->drag = FindHandler<IDragHandler>(hit);
    data.pointerPress = press;

    // A target that has only a click handler takes the press without any call here; it hears from
    // the system at release.
    if (downTarget)
        Execute<IPointerDownHandler>(downTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    if (!press)
    {
        onUnhandledPointerDown.Invoke(data);
        return false;
    }
    return true;
}

void EventSystem::PointerMove(Vector2 screenPx, int pointerId)
{
    PointerState* s = State(pointerId);
    if (!s)
        return;
    PointerEventData data;
    data.pointerId = pointerId;
    data.delta = screenPx - s->position;
    data.position = screenPx;
    data.pressPosition = s->pressPosition;
    // Recorded even when the pointer is up, so the next press measures its delta from here.
    s->position = screenPx;
    if (!s->down)
        return; // a finger that is not touching hovers over nothing

    Graphic* hitGraphic = Raycast(screenPx);
    GameObject* hit = hitGraphic ? hitGraphic->gameObject() : nullptr;
    data.pointerEnter = hit;
    data.pointerPress = s->press.Get();
    UpdateEnter(*s, hit, data);
    // The drag target is read after the enter and exit calls, so a handler that released the
    // pointer there also stops this drag. It stays the press's target even when the pointer has
    // left it, and a move of zero length sends nothing.
    if (GameObject* drag = s->drag.Get(); drag && data.delta != Vector2(0.0f))
        Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::PointerUp(Vector2 screenPx, int pointerId)
{
    PointerState* s = State(pointerId);
    // A release without a press is ignored entirely; not even the position is stored.
    if (!s || !s->down)
        return;
    Graphic* hitGraphic = Raycast(screenPx);
    GameObject* hit = hitGraphic ? hitGraphic->gameObject() : nullptr;

    PointerEventData data;
    data.pointerId = pointerId;
    data.delta = screenPx - s->position;
    data.position = screenPx;
    data.pressPosition = s->pressPosition;
    data.pointerEnter = hit;
    data.pointerPress = s->press.Get();

    // The state is cleared before the callbacks, so a handler that presses again starts afresh.
    GameObject* press = s->press.Get();
    GameObject* click = s->click.Get();
    s->down = false;
    s->position = screenPx;
    s->press = nullptr;
    s->click = nullptr;
    s->drag = nullptr;

    if (press)
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Sliding off a button and releasing elsewhere sends OnPointerUp but no click, since the
    // release point no longer leads to the stored click object. The order is up, click, then exit.
    if (click && FindHandler<IPointerClickHandler>(hit) == click)
        Execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    // The finger lifts: it is over nothing any more.
    UpdateEnter(*s, nullptr, data);
}
} // namespace engine
