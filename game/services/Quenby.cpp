/*
 * Forwards each static call to one services object, which Services() looks up afresh every time,
 * so a change made through Use() takes effect from the next call. Callbacks and optional strings
 * taken by value are moved onwards; references and property pointers are passed through as they
 * are. The installed pointer is shared without a lock, which relies on the main-thread rule in the
 * header.
 */
#include "game/services/Quenby.h"

#include "game/services/NoAdsQuenbyServices.h"

namespace
{
// Null means that nothing is installed. It is set before any constructor runs, so even an early
// call finds a valid state.
IQuenbyServices* s_Installed = nullptr;
}

void Quenby::Use(IQuenbyServices* services)
{
    s_Installed = services;
}

IQuenbyServices& Quenby::Services()
{
    if (s_Installed)
        return *s_Installed;
    // Built on the first call that finds nothing installed and then kept until the program exits;
    // a host that installs its services before any call never constructs it.
    static NoAdsQuenbyServices fallback;
    return fallback;
}

void Quenby::ShowBanner(std::function<void()> onBannerDisplayed)
{
    Services().ShowBanner(std::move(onBannerDisplayed));
}

void Quenby::ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                              std::optional<std::string> interstitialType)
{
    Services().ShowInterstitial(std::move(onComplete), ignoreConditions, std::move(interstitialType));
}

bool Quenby::IsRewardedVideoAvailable()
{
    return Services().IsRewardedVideoAvailable();
}

void Quenby::ShowRewardedVideo(std::function<void(bool)> onComplete, std::optional<std::string> rewardedType)
{
    Services().ShowRewardedVideo(std::move(onComplete), std::move(rewardedType));
}

void Quenby::OnGameStarted(const std::optional<std::string>& levelNumber,
                           const EventProperties* eventProperties)
{
    Services().OnGameStarted(levelNumber, eventProperties);
}

void Quenby::OnGameFinished(bool levelComplete, float score, const std::optional<std::string>& levelNumber,
                            const EventProperties* eventProperties)
{
    Services().OnGameFinished(levelComplete, score, levelNumber, eventProperties);
}

void Quenby::TrackCustomEvent(const std::string& eventName, const EventProperties* eventProperties,
                              const std::optional<std::string>& type,
                              const std::vector<AnalyticsProvider>& analyticsProviders)
{
    Services().TrackCustomEvent(eventName, eventProperties, type, analyticsProviders);
}

void Quenby::RequestGdprApplicability(std::function<void(bool)> callback)
{
    Services().RequestGdprApplicability(std::move(callback));
}

void Quenby::ShowGDPRBanner()
{
    Services().ShowGDPRBanner();
}

void Quenby::ShowGDPRSettings(std::function<void()> onSettingsClosed)
{
    Services().ShowGDPRSettings(std::move(onSettingsClosed));
}

void Quenby::CopyToClipboard(const std::string& text)
{
    Services().CopyToClipboard(text);
}
