#pragma once
// PointerEventData: what the EventSystem tells a handler about one pointer event, and the handler
// interfaces a component implements to receive pointer events. Positions are screen pixels,
// origin bottom-left, y up. Object pointers are valid for the duration of the call.

#include "engine/math/Types.h"

namespace engine
{
class GameObject;

struct PointerEventData
{
    int pointerId = 0;
    Vector2 position{0.0f, 0.0f};      // where the pointer is now
    Vector2 pressPosition{0.0f, 0.0f}; // where the current press went down
    Vector2 delta{0.0f, 0.0f};         // movement since the previous event of this pointer
    GameObject* pointerPress = nullptr; // the object that took the current press, if any
    GameObject* pointerEnter = nullptr; // the topmost ray target under the pointer now, if any
};

// A component implementing one of these on the object a press hits (or on one of its parents:
// the nearest one wins) receives the event.
class IPointerDownHandler
{
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};
class IPointerUpHandler
{
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};
class IPointerClickHandler
{
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};
class IPointerEnterHandler
{
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& eventData) = 0;
};
class IPointerExitHandler
{
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& eventData) = 0;
};
class IDragHandler
{
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};
} // namespace engine
