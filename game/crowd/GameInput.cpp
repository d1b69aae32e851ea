/*
 * Tracks one press through m_IsDragging and raises the static down, stay and up events from it.
 * PointerDown opens the press, Update reports the polled pointer position while it is held, and
 * PointerUp or ReleaseHandling closes it.
 */
#include "game/crowd/GameInput.h"

#include "engine/platform/Input.h"

void GameInput::DescribeFields(engine::TypeBuilder<GameInput>& t)
{
    t.Field("m_InvokeUpOnDisable", &GameInput::m_InvokeUpOnDisable);
}
VARNOCK_REGISTER_COMPONENT(GameInput, "GameInput");

void GameInput::OnPointerDown(const engine::PointerEventData& e) { PointerDown({e.position.x, e.position.y, 0.0f}); }
void GameInput::OnPointerUp(const engine::PointerEventData& e) { PointerUp({e.position.x, e.position.y, 0.0f}); }

void GameInput::Enable() { m_IsDisabled = false; }

void GameInput::Disable()
{
    m_IsDisabled = true;
    // Goes through ReleaseHandling because PointerUp returns early once the flag above is set.
    ReleaseHandling();
}

void GameInput::PointerDown(const engine::Vector3& screenPosition)
{
    if (m_IsDisabled)
        return;
    m_IsDragging = true;
    m_LastPosition = {screenPosition.x, screenPosition.y, 0.0f};
    OnInputDown.Invoke(m_LastPosition);
}

void GameInput::Update()
{
    if (m_IsDisabled || !m_IsDragging)
        return;
    engine::Vector2 p = engine::Input::mousePosition();
    m_LastPosition = {p.x, p.y, 0.0f};
    OnInputStay.Invoke(m_LastPosition);
}

void GameInput::PointerUp(const engine::Vector3& screenPosition)
{
    // A release without an open press is ignored, so the second finger's release, or one after a
    // forced release, raises nothing.
    if (m_IsDisabled || !m_IsDragging)
        return;
    m_IsDragging = false;
    // The release position is reported; the last press position stays as it was.
    OnInputUp.Invoke({screenPosition.x, screenPosition.y, 0.0f});
}

void GameInput::OnDisable() { ReleaseHandling(); }

void GameInput::ReleaseHandling()
{
    if (!m_IsDragging)
        return;
    // Cleared before the event, so a listener that disables the input in response does not raise a
    // second release.
    m_IsDragging = false;
    if (m_InvokeUpOnDisable)
        OnInputUp.Invoke(m_LastPosition);
}
