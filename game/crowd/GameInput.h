#pragma once
// GameInput: turns presses on the play area into three game-wide events — down, stay (once per
// frame while held) and up — each with a screen position in pixels (z = 0).
//
// It sits on a full-screen interface element below the buttons, so presses the buttons take never
// reach it. The level run controller disables it around arena transitions; disabling in the middle
// of a press raises the release (when m_InvokeUpOnDisable), so nothing stays charged.
//
// A second finger pressing during a press raises a second down; the first release of either
// finger ends the press.

#include "engine/assets/Assets.h"
#include "engine/event/Event.h"
#include "engine/math/Types.h"
#include "engine/ui/PointerEventData.h"
#include "game/foundation/SingletonMB.h"

class GameInput : public SingletonMB<GameInput>, public engine::IPointerDownHandler, public engine::IPointerUpHandler
{
    VARNOCK_FIELDS(GameInput);

public:
    static inline engine::Event<engine::Vector3> OnInputDown;
    static inline engine::Event<engine::Vector3> OnInputStay;
    static inline engine::Event<engine::Vector3> OnInputUp;

    bool m_InvokeUpOnDisable = true;

    void Enable();
    void Disable();
    bool IsDisabled() const { return m_IsDisabled; }
    // Writing the flag directly skips the release handling.
    void SetIsDisabled(bool disabled) { m_IsDisabled = disabled; }
    bool IsDragging() const { return m_IsDragging; }
    const engine::Vector3& LastPosition() const { return m_LastPosition; }

    // Called by the interface event system with the pointer's screen position.
    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;
    void PointerDown(const engine::Vector3& screenPosition);
    void PointerUp(const engine::Vector3& screenPosition);

    void Update() override;
    void OnDisable() override;

private:
    void ReleaseHandling();

    engine::Vector3 m_LastPosition{0.0f};
    bool m_IsDragging = false;
    bool m_IsDisabled = false;
};
