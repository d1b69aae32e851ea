/*
 * Polls one pointer per frame and passes it to the receiver as a press, drag steps and a release.
 * Awake picks the receiver and the pixel zone, ReadTouch reduces mouse or touches to one state and
 * position, and Update acts on it. _isHolding links the three calls, and a focus change starts a
 * quiet period in which Update reads nothing.
 */
#include "game/foundation/DirectionControls.h"

#include "engine/loop/Loop.h"
#include "engine/platform/Platform.h"

#include <algorithm>

void DirectionControls::DescribeFields(engine::TypeBuilder<DirectionControls>& t)
{
    t.Field("sensivityX", &DirectionControls::sensivityX);
    t.Field("sensivityY", &DirectionControls::sensivityY);
    t.Field("filterTouchByPosition", &DirectionControls::filterTouchByPosition);
}
VARNOCK_REGISTER_COMPONENT(DirectionControls, "DirectionControls");

void DirectionControls::Awake()
{
    // The first component that implements the interface wins. Without one, presses are still
    // tracked but nobody is called.
    for (const auto& owned : gameObject()->Components())
        if (auto* receiver = dynamic_cast<IDirectionControlsReceiver*>(owned.get()))
        {
            _receiver = receiver;
            break;
        }
    if (filterTouchByPosition)
    {
        const float w = static_cast<float>(engine::Screen::width()),
                    h = static_cast<float>(engine::Screen::height());
        // Worked out once, so later changes to viewportRect have no effect. On a 1000 × 2000
        // screen, {0, 0.5, 1, 0.5} becomes x 0 to 1000 and y 1000 to 2000.
        _touchZoneRect = {viewportRect.x * w, viewportRect.y * h, viewportRect.width * w,
                          viewportRect.height * h};
    }
}

void DirectionControls::OnApplicationFocus(bool)
{
    _focusTime = engine::Time::realtimeSinceStartup();
}

void DirectionControls::OnDisable()
{
    // The press is dropped without an OnTouchUp; a finger still down after re-enabling is ignored
    // until a new press begins.
    _isHolding = false;
}

DirectionControls::Touch DirectionControls::ReadTouch(engine::Vector2& position) const
{
    position = engine::Vector2(0.0f);
    if (!filterTouchByPosition)
    {
        position = engine::Input::mousePosition();
        return engine::Input::GetMouseButtonDown(0) ? Touch::Down
               : engine::Input::GetMouseButton(0)   ? Touch::Held
               : engine::Input::GetMouseButtonUp(0) ? Touch::Up
                                                    : Touch::None;
    }
    const int count = std::min(engine::Input::touchCount(), 2); // a third finger is never seen
    for (int i = 0; i < count; ++i)
    {
        const engine::Touch t = engine::Input::GetTouch(i);
        const ViewportRect& z = _touchZoneRect;
        // The edges count as inside. A touch outside is passed over, so the second finger can
        // still be the one reported.
        if (t.position.x < z.x || t.position.x > z.x + z.width || t.position.y < z.y ||
            t.position.y > z.y + z.height)
            continue;
        position = t.position;
        switch (t.phase)
        {
        case engine::Touch::Phase::Began:
            return Touch::Down;
        case engine::Touch::Phase::Moved:
        case engine::Touch::Phase::Stationary:
            return Touch::Held;
        case engine::Touch::Phase::Ended:
            return Touch::Up;
        }
    }
    position = engine::Vector2(0.0f);
    return Touch::None;
}

void DirectionControls::Update()
{
    // A positive _focusTime means the quiet period is running. With focus changing at 12.0, a
    // frame at 13.0 sets -1 but still returns, so input is read from the following frame.
    if (_focusTime > 0.0f)
    {
        if (engine::Time::realtimeSinceStartup() - _focusTime >= 1.0f)
            _focusTime = -1.0f;
        return;
    }
    engine::Vector2 position;
    switch (ReadTouch(position))
    {
    case Touch::Down:
        _isHolding = true;
        _lastMousePosition = position;
        if (_receiver)
            _receiver->OnTouchDown();
        break;
    case Touch::Held:
        // Only a press the receiver saw begin is followed.
        if (!_isHolding)
            break;
        if (_receiver)
        {
            const float w = static_cast<float>(engine::Screen::width()),
                        h = static_cast<float>(engine::Screen::height());
            // The step is measured from the previous frame, not from the start of the press.
            // Moving 50 pixels on a 1000-pixel-wide screen with sensivityX 100 sends 5.
            _receiver->OnDrag({(position.x - _lastMousePosition.x) / w * sensivityX,
                               (position.y - _lastMousePosition.y) / h * sensivityY});
        }
        _lastMousePosition = position;
        break;
    case Touch::Up:
        if (!_isHolding)
            break;
        _isHolding = false;
        if (_receiver)
            _receiver->OnTouchUp();
        break;
    case Touch::None:
        break;
    }
}
