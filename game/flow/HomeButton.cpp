/*
 * A press looks up the current game mode at that moment and sends it home; the button keeps no
 * state.
 */
#include "game/flow/HomeButton.h"

#include "game/flow/GameMode.h"

namespace StarterKit::UI
{
void HomeButton::DescribeFields(engine::TypeBuilder<HomeButton>& t)
{
    t.Base<ButtonListener>();
}
VARNOCK_REGISTER_COMPONENT(HomeButton, "HomeButton");

void HomeButton::OnPressed()
{
    if (GameMode* mode = GameMode::Current())
        mode->GoHome();
}
} // namespace StarterKit::UI
