#pragma once
// InputManager: relays the primary pointer to whoever listens, once per physics step.
//
// Each frame it samples the button: went down → the down flag and position; else held → the stay
// flag and position; else went up → the up flag and position. Each physics step it raises, in this
// order, OnInputDown, OnInputStay and OnInputUp for the flags that are set (with the remembered
// screen position, z = 0) and clears them. A press and release within one physics interval are
// therefore both delivered at the same step; when several frames pass between two steps, the latest
// position of each kind is delivered once.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/event/Events.h"
#include "engine/math/Types.h"

class InputManager : public engine::Component
{
    VARNOCK_FIELDS(InputManager);

public:
    static inline engine::Event<engine::Vector3> OnInputDown;
    static inline engine::Event<engine::Vector3> OnInputStay;
    static inline engine::Event<engine::Vector3> OnInputUp;

    bool m_IsInputDown = false;
    bool m_IsInputStay = false;
    bool m_IsInputUp = false;
    engine::Vector3 m_InputDownPosition{0.0f};
    engine::Vector3 m_InputStayPosition{0.0f};
    engine::Vector3 m_InputUpPosition{0.0f};

    void Update() override;
    void FixedUpdate() override;
};
