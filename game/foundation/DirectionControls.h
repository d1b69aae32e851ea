#pragma once
// DirectionControls: turns touches or mouse drags into screen-relative drag steps for an
// IDirectionControlsReceiver on the same object: OnTouchDown, then OnDrag((dx / screen width) ×
// sensivityX, (dy / screen height) × sensivityY) each frame while held, then OnTouchUp.
//
// Input is ignored for about a real second after every focus change. Drags and the release are
// sent only for a press that was reported: a press made during that second, or begun outside the
// touch zone, never produces an OnDrag or an OnTouchUp its receiver did not see begin.
//
// With filterTouchByPosition only the first two touches count, and only inside the touch zone
// (viewportRect in fractions of the screen).

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/math/Types.h"

class IDirectionControlsReceiver
{
public:
    virtual ~IDirectionControlsReceiver() = default;
    virtual void OnTouchDown() = 0;
    virtual void OnDrag(engine::Vector2 direction) = 0;
    virtual void OnTouchUp() = 0;
};

class DirectionControls : public engine::Component
{
    VARNOCK_FIELDS(DirectionControls);

public:
    struct ViewportRect
    {
        float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
    };
    float sensivityX = 100.0f;
    float sensivityY = 100.0f;
    bool filterTouchByPosition = false;
    ViewportRect viewportRect;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    // The host calls it when the application gains or loses focus.
    void OnApplicationFocus(bool focused);
    bool IsHolding() const { return _isHolding; }

private:
    enum class Touch
    {
        None,
        Down,
        Held,
        Up
    };
    Touch ReadTouch(engine::Vector2& position) const;

    IDirectionControlsReceiver* _receiver = nullptr;
    engine::Vector2 _lastMousePosition{0.0f};
    ViewportRect _touchZoneRect; // pixels
    bool _isHolding = false;
    float _focusTime = 0.0f;
};
