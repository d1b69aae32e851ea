#pragma once
// Quenby: the publisher's facade, the only way the game reaches advertising, consent and event
// tracking. Static calls forward to the services a host installed with Use(); until one is
// installed they go to NoAdsQuenbyServices (no adverts, no consent regulation, events still
// tracked), so a headless run or a test that installs nothing still works.
//
// What each call promises (every call and callback on the main thread):
//   ShowBanner(onBannerDisplayed)          a banner is requested and stays up; the callback runs once
//                                          when it shows (never if no banner can show)
//   ShowInterstitial(onComplete, ignoreConditions, type)
//                                          a full-screen advert may show under the services' own
//                                          pacing (ignoreConditions skips the pacing); onComplete
//                                          runs once: when the advert closes, or at once when none
//                                          shows
//   IsRewardedVideoAvailable()             true when ShowRewardedVideo would show one now
//   ShowRewardedVideo(onComplete, type)    onComplete runs exactly once: true when the video was
//                                          watched to the end, false when it was closed early or
//                                          could not show
//   OnGameStarted / OnGameFinished         the level's start and end are recorded (progression
//                                          events: "game" stands for a missing level text)
//   TrackCustomEvent(name, properties, type, providers)
//                                          the event reaches the named providers; an empty list
//                                          names every provider
//   RequestGdprApplicability(callback)     callback(true) when the consent regulation applies
//   ShowGDPRBanner()                       the consent banner is requested (it shows while the
//                                          regulation applies and no choice is stored)
//   ShowGDPRSettings(onSettingsClosed)     the consent settings show; the callback runs once, when
//                                          they close
//   CopyToClipboard(text)                  the system clipboard holds the text
// A callback may capture anything that outlives the request, or a weak reference (engine Ref)
// to what may not.

#include "game/services/IQuenbyServices.h"

class Quenby
{
public:
    using AnalyticsProvider = QuenbyAnalyticsProvider;
    using EventProperties = QuenbyEventProperties;

    static void ShowBanner(std::function<void()> onBannerDisplayed = nullptr);
    static void ShowInterstitial(std::function<void()> onComplete = nullptr, bool ignoreConditions = false,
                                 std::optional<std::string> interstitialType = std::nullopt);
    static bool IsRewardedVideoAvailable();
    static void ShowRewardedVideo(std::function<void(bool)> onComplete,
                                  std::optional<std::string> rewardedType = std::nullopt);

    static void OnGameStarted(const std::optional<std::string>& levelNumber,
                              const EventProperties* eventProperties = nullptr);
    static void OnGameFinished(bool levelComplete, float score, const std::optional<std::string>& levelNumber,
                               const EventProperties* eventProperties = nullptr);
    static void TrackCustomEvent(const std::string& eventName,
                                 const EventProperties* eventProperties = nullptr,
                                 const std::optional<std::string>& type = std::nullopt,
                                 const std::vector<AnalyticsProvider>& analyticsProviders = {});

    static void RequestGdprApplicability(std::function<void(bool)> callback);
    static void ShowGDPRBanner();
    static void ShowGDPRSettings(std::function<void()> onSettingsClosed = nullptr);

    static void CopyToClipboard(const std::string& text);

    // Installs `services` behind the facade (not owned; it must outlive its use). Null goes back
    // to the services without adverts.
    static void Use(IQuenbyServices* services);
    static IQuenbyServices& Services();
};
