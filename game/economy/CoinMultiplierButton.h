#pragma once
// CoinMultiplierButton: the success screen's rewarded video, which multiplies the won level's
// reward by the mode's RVMultiplier. Its caption reads m_Format with that multiplier.
//
// The reward is paid whatever the video's outcome, but at most once per won level: a button that
// stays up (m_DisableAfterWatch off) would otherwise pay again for every further video while the
// screen shows a single payment. A won level is told apart by the stored player level, which
// every win raises.

#include "game/economy/RewardedVideoButton.h"

#include <cstdint>
#include <string>

namespace engine
{
class Text;
}

class CoinMultiplierButton : public RewardedVideoButton
{
    VARNOCK_FIELDS(CoinMultiplierButton);

public:
    CoinMultiplierButton() = default;
    CoinMultiplierButton(const CoinMultiplierButton& other) = default;

    std::string m_Format = "X{0} REWARD";
    engine::Ref<engine::Text> m_Text;

    void OnEnable() override;
    void OnWatchedRewardedVideo(bool success) override;

    // Whether the won level on screen has been paid its video multiplier.
    bool HasPaidThisLevel() const;

private:
    int32_t m_PaidLevel = -1;
};
