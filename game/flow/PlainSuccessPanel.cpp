/*
 * Enabling the panel asks the current game mode to pay the multiplied reward; the phase test keeps
 * an enable outside SUCCESS from paying.
 */
#include "game/flow/PlainSuccessPanel.h"

#include "game/flow/VarnockGameMode.h"

void PlainSuccessPanel::DescribeFields(engine::TypeBuilder<PlainSuccessPanel>&) {}
VARNOCK_REGISTER_COMPONENT(PlainSuccessPanel, "PlainSuccessPanel");

void PlainSuccessPanel::OnEnable()
{
    VarnockGameMode* mode = StarterKit::GameMode::GetCurrent<VarnockGameMode>();
    if (mode && mode->GetCurrentPhase() == StarterKit::GamePhase::SUCCESS)
        mode->GiveRandomlyMultipliedReward();
}
