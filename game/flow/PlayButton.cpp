/*
 * A press starts play on whichever game mode is current at that moment; the button keeps no state.
 */
#include "game/flow/PlayButton.h"

#include "game/flow/GameMode.h"

namespace StarterKit::UI
{
void PlayButton::DescribeFields(engine::TypeBuilder<PlayButton>& t)
{
    t.Base<ButtonListener>();
}
VARNOCK_REGISTER_COMPONENT(PlayButton, "PlayButton");

void PlayButton::OnPressed()
{
    if (GameMode* mode = GameMode::Current())
        mode->Play();
}
} // namespace StarterKit::UI
