#pragma once
// ButtonListener: the base of components that do something when their object is pressed.
//
// When created it looks on its own object for a Button: OnPressed (the override) is added to the
// button's clicks. Failing that, it looks for an EventTrigger and adds a pointer-down entry that
// calls OnPressed. With neither it does nothing. The click hook is removed when the listener goes
// away, and the trigger entry holds the listener weakly, so neither can call a freed listener.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/ui/UI.h"

namespace StarterKit::UI
{
class ButtonListener : public engine::Component
{
    VARNOCK_FIELDS(ButtonListener);

public:
    ButtonListener() = default;
    // A copy is not hooked into anything yet.
    ButtonListener(const ButtonListener& other) : Component(other) {}
    ~ButtonListener() override;

    void Awake() override;
    void OnDestroy() override { Unhook(); }
    bool ReceivesFrameCalls() const override { return false; }

    virtual void OnPressed() = 0;

private:
    void Unhook();

    engine::Ref<engine::Button> m_Button;
};
} // namespace StarterKit::UI
