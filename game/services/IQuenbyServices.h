#pragma once
// IQuenbyServices: what stands behind the publisher facade `Quenby` (game/services/Quenby.h).
// The game calls the facade; a host installs one of these behind it: HouseQuenbyServices (house
// adverts drawn by the interface, consent dialogs, events into the analytics log), the null
// services of a build without advertising, or a test's own recorder.
//
// Every operation is called on the main thread and calls its callbacks on the main thread, at
// most once per request. The facade documents what each one promises.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Extra key-value pairs of a tracked event (none in this game).
using QuenbyEventProperties = std::map<std::string, std::string>;

// Where a tracked event may go. The values are the publisher's: 1 is the analytics client.
enum class QuenbyAnalyticsProvider
{
    Publisher = 0, // the publisher's own event stream
    Analytics = 1, // the game's analytics client (game/services/AnalyticsClient.h)
};

class IQuenbyServices
{
public:
    virtual ~IQuenbyServices() = default;

    virtual void ShowBanner(std::function<void()> onBannerDisplayed) = 0;
    virtual void ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                                  std::optional<std::string> interstitialType) = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo(std::function<void(bool)> onComplete,
                                   std::optional<std::string> rewardedType) = 0;

    virtual void OnGameStarted(const std::optional<std::string>& levelNumber,
                               const QuenbyEventProperties* eventProperties) = 0;
    virtual void OnGameFinished(bool levelComplete, float score,
                                const std::optional<std::string>& levelNumber,
                                const QuenbyEventProperties* eventProperties) = 0;
    virtual void TrackCustomEvent(const std::string& eventName, const QuenbyEventProperties* eventProperties,
                                  const std::optional<std::string>& type,
                                  const std::vector<QuenbyAnalyticsProvider>& analyticsProviders) = 0;

    virtual void RequestGdprApplicability(std::function<void(bool)> callback) = 0;
    virtual void ShowGDPRBanner() = 0;
    virtual void ShowGDPRSettings(std::function<void()> onSettingsClosed) = 0;

    virtual void CopyToClipboard(const std::string& text) = 0;
};
