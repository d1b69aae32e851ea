#pragma once
// PublisherSettings: how the house publisher services behave and what their adverts and consent
// dialogs say — the data asset "Publisher" (content/assets/Publisher.json). The in-class values
// are the shipped ones, so a run without content behaves like the game.
//
// Times are seconds of real time: adverts pause the game, so game time would stand still.

#include "engine/assets/Assets.h"

#include <cstdint>
#include <string>

class PublisherSettings : public engine::Asset
{
    VARNOCK_FIELDS(PublisherSettings);

public:
    static constexpr const char* c_ResourceName = "Publisher";

    // Consent: whether the consent regulation applies to this player.
    bool m_GdprApplies = false;

    // Interstitial pacing: none while the player has started no more than this many levels in
    // their life, then at most one per m_InterstitialMinInterval seconds.
    int32_t m_InterstitialFreeLevels = 3;
    float m_InterstitialMinInterval = 60.0f;
    // The interstitial's close button appears after this long.
    float m_InterstitialCloseDelay = 2.0f;
    // The rewarded video's length.
    float m_RewardedVideoDuration = 5.0f;

    // Words of the house adverts.
    std::string m_BannerText = "Varnock \u2014 more levels every week";
    std::string m_BannerButton = "PLAY";
    std::string m_InterstitialTitle = "FROST VALLEY\nIS OPEN";
    std::string m_InterstitialText = "Lead your crowd across the ice and smash the towers!";
    std::string m_InterstitialButton = "PLAY NOW";
    std::string m_RewardedTitle = "GIANT UNITS";
    std::string m_RewardedText = "Fill the fever meter and fire a giant through the enemy crowd!";
    std::string m_RewardedPrompt = "Watch to the end for your reward";
    std::string m_RewardedEarned = "REWARD EARNED!";
    std::string m_RewardedClaim = "CLAIM";

    // Words of the consent dialogs.
    std::string m_ConsentTitle = "Your privacy";
    std::string m_ConsentText = "Varnock keeps a log of how you play on this device. "
                                "May we also share it with our publisher to improve its adverts?";
    std::string m_ConsentAccept = "ACCEPT";
    std::string m_ConsentDecline = "DECLINE";
    std::string m_ConsentSettingsTitle = "Privacy settings";
    std::string m_ConsentSettingsText =
        "Your play log stays on this device unless you allow sharing. You can change this at any time.";
    std::string m_ConsentToggleLabel = "Share with publisher";
    std::string m_ConsentDone = "DONE";

    // The asset in the installed content database, or null when there is none.
    static const PublisherSettings* Load();
};
