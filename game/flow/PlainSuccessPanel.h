#pragma once
// PlainSuccessPanel: the plain first success screen. Shown in SUCCESS (a GamePhaseListener on the
// same object), it pays the drawn reward multiplier once per won level, as the success screen's
// reel does when it stops. The interface's own success screen replaces it.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

class PlainSuccessPanel : public engine::Component
{
    VARNOCK_FIELDS(PlainSuccessPanel);

public:
    void OnEnable() override;
    bool ReceivesFrameCalls() const override { return false; }
};
