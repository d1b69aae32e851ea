#pragma once
// HomeButton: returns the current game mode to the main menu; does nothing without one.

#include "game/flow/ButtonListener.h"

namespace StarterKit::UI
{
class HomeButton : public ButtonListener
{
    VARNOCK_FIELDS(HomeButton);

public:
    void OnPressed() override;
};
} // namespace StarterKit::UI
