#pragma once
// NoAdsQuenbyServices: the publisher services of a build without advertising, and the part of
// every build that is not advertising.
//
// No advert ever shows: IsRewardedVideoAvailable is false, ShowRewardedVideo answers false at
// once, ShowInterstitial and ShowGDPRSettings call back at once, ShowBanner never displays, and
// the consent regulation does not apply. Events are real: level starts and ends become
// progression events of the analytics client ("game" when the level text is missing; the score
// rounded to a whole number) and go to the publisher's own stream, a custom event goes to the
// providers it names (all of them for an empty list). The publisher's stream is the engine log at
// info level ("Quenby: ..."), which is where a tester reads it; a subclass may hold it back
// (MayPublish: the player's consent). The clipboard is the platform's.

#include "game/services/IQuenbyServices.h"

class NoAdsQuenbyServices : public IQuenbyServices
{
public:
    void ShowBanner(std::function<void()> onBannerDisplayed) override;
    void ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                          std::optional<std::string> interstitialType) override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo(std::function<void(bool)> onComplete,
                           std::optional<std::string> rewardedType) override;

    void OnGameStarted(const std::optional<std::string>& levelNumber,
                       const QuenbyEventProperties* eventProperties) override;
    void OnGameFinished(bool levelComplete, float score, const std::optional<std::string>& levelNumber,
                        const QuenbyEventProperties* eventProperties) override;
    void TrackCustomEvent(const std::string& eventName, const QuenbyEventProperties* eventProperties,
                          const std::optional<std::string>& type,
                          const std::vector<QuenbyAnalyticsProvider>& analyticsProviders) override;

    void RequestGdprApplicability(std::function<void(bool)> callback) override;
    void ShowGDPRBanner() override;
    void ShowGDPRSettings(std::function<void()> onSettingsClosed) override;

    void CopyToClipboard(const std::string& text) override;

protected:
    // Whether events may go to the publisher's own stream.
    virtual bool MayPublish() const { return true; }
    // One line of the publisher's own stream (dropped when MayPublish says no).
    void Publish(const std::string& line) const;
    // Whether `providers` sends to `provider` (an empty list sends to all).
    static bool Names(const std::vector<QuenbyAnalyticsProvider>& providers,
                      QuenbyAnalyticsProvider provider);
};
