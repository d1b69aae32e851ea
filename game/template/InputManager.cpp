/*
 * Carries button changes from frames over to physics steps, which run at a different pace. The
 * flags are the hand-over: Update sets them and FixedUpdate clears them once delivered, so a press
 * is not lost when a frame has no step.
 */
#include "game/template/InputManager.h"

#include "engine/platform/Input.h"

void InputManager::DescribeFields(engine::TypeBuilder<InputManager>&) {}
VARNOCK_REGISTER_COMPONENT(InputManager, "InputManager");

void InputManager::Update()
{
    const engine::Vector2 p = engine::Input::mousePosition();
    const engine::Vector3 position(p.x, p.y, 0.0f);
    if (engine::Input::GetMouseButtonDown(0))
    {
        m_IsInputDown = true;
        m_InputDownPosition = position;
    }
    else if (engine::Input::GetMouseButton(0))
    {
        // The branches exclude each other, so the frame of the press itself sets no stay flag.
        m_IsInputStay = true;
        m_InputStayPosition = position;
    }
    else if (engine::Input::GetMouseButtonUp(0))
    {
        m_IsInputUp = true;
        m_InputUpPosition = position;
    }
}

void InputManager::FixedUpdate()
{
    if (m_IsInputDown)
    {
        OnInputDown.Invoke(m_InputDownPosition);
        m_IsInputDown = false;
    }
    if (m_IsInputStay)
    {
        OnInputStay.Invoke(m_InputStayPosition);
        m_IsInputStay = false;
    }
    if (m_IsInputUp)
    {
        OnInputUp.Invoke(m_InputUpPosition);
        m_IsInputUp = false;
    }
}
