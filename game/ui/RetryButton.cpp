/*
 * Restarts a failed level by sending the game mode home and then into play.
 */
#include "game/ui/RetryButton.h"

#include "game/flow/GameMode.h"

void RetryButton::DescribeFields(engine::TypeBuilder<RetryButton>& t)
{
    t.Base<StarterKit::UI::ButtonListener>();
}
VARNOCK_REGISTER_COMPONENT(RetryButton, "RetryButton");

void RetryButton::OnPressed()
{
    StarterKit::GameMode* mode = StarterKit::GameMode::Current();
    // Outside the failure phase a press does nothing, so a second press after leaving it is
    // ignored.
    if (!mode || mode->GetCurrentPhase() != StarterKit::GamePhase::FAILURE)
        return;
    mode->GoHome();
    // The phase is read again because Play must start from the main menu.
    if (mode->GetCurrentPhase() == StarterKit::GamePhase::MAIN_MENU)
        mode->Play();
}
