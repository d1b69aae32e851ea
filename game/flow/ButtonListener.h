#pragma once
// ButtonListener: the base of components that do something when the button on their object is
// pressed. When created it hooks its OnPressed into the button's clicks; without a button on the
// object it does nothing. The hook is removed when the listener goes away, so a button that
// outlives it never calls a freed listener.

#include "game/flow/ClickSource.h"

#include "engine/core/Core.h"

namespace StarterKit::UI
{
class ButtonListener : public engine::Component
{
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

    engine::Ref<IClickSource> m_Button;
};
} // namespace StarterKit::UI
