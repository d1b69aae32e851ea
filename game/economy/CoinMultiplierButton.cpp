/*
 * Shows the current mode's reward multiplier when enabled and, after a video, asks that mode to
 * pay it. The stored player level marks which win was paid.
 */
#include "game/economy/CoinMultiplierButton.h"

#include "game/economy/NumberFormat.h"
#include "game/flow/Progression.h"
#include "game/flow/VarnockGameMode.h"

#include "engine/ui/UI.h"

using namespace engine;

void CoinMultiplierButton::DescribeFields(TypeBuilder<CoinMultiplierButton>& t)
{
    t.Base<RewardedVideoButton>();
    t.Field("m_Format", &CoinMultiplierButton::m_Format);
    t.Field("m_Text", &CoinMultiplierButton::m_Text);
}
VARNOCK_REGISTER_COMPONENT(CoinMultiplierButton, "CoinMultiplierButton");

void CoinMultiplierButton::OnEnable()
{
    RewardedVideoButton::OnEnable();
    if (VarnockGameMode* mode = StarterKit::GameMode::GetCurrent<VarnockGameMode>())
        if (Text* text = m_Text.Get())
            text->SetText(NumberFormat::Integer(m_Format, mode->RVMultiplier()));
}

// m_PaidLevel starts at -1, which differs from any level numbered from 0.
bool CoinMultiplierButton::HasPaidThisLevel() const
{
    return m_PaidLevel == StarterKit::Progression::PlayerLevelId();
}

void CoinMultiplierButton::OnWatchedRewardedVideo(bool success)
{
    if (VarnockGameMode* mode = StarterKit::GameMode::GetCurrent<VarnockGameMode>(); mode && !HasPaidThisLevel())
    {
        // The level is marked before the payout, so a nested call would find it paid. Without a
        // current mode nothing is marked.
        m_PaidLevel = StarterKit::Progression::PlayerLevelId();
        mode->GiveRVRewardMultiplier();
    }
    RewardedVideoButton::OnWatchedRewardedVideo(success);
}
