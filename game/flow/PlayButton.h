#pragma once
// PlayButton: starts a level of the current game mode; does nothing without one.

#include "game/flow/ButtonListener.h"

namespace StarterKit::UI
{
class PlayButton : public ButtonListener
{
    VARNOCK_FIELDS(PlayButton);

public:
    void OnPressed() override;
};
} // namespace StarterKit::UI
