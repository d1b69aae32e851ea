#include "game/flow/PlayButton.h"

#include "game/flow/GameMode.h"

namespace StarterKit::UI
{
void PlayButton::OnPressed()
{
    if (GameMode* mode = GameMode::Current())
        mode->Play();
}
} // namespace StarterKit::UI
