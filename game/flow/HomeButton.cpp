#include "game/flow/HomeButton.h"

#include "game/flow/GameMode.h"

namespace StarterKit::UI
{
void HomeButton::OnPressed()
{
    if (GameMode* mode = GameMode::Current())
        mode->GoHome();
}
} // namespace StarterKit::UI
