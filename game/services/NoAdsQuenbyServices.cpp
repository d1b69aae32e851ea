/*
 * Answers every advert and consent request at once, inside the call, and turns game events into
 * analytics calls and lines of the publisher's log. Each event method builds its data once and
 * hands it to AnalyticsClient and to Publish, the one place where MayPublish is asked. A subclass
 * that holds the publisher's lines back therefore leaves the analytics events untouched.
 */
#include "game/services/NoAdsQuenbyServices.h"

#include "engine/log/Log.h"
#include "engine/platform/Clipboard.h"
#include "game/services/AnalyticsClient.h"

#include <algorithm>
#include <cmath>

namespace
{
// Turns the optional pointer into a map by value, so a null pointer reaches the analytics client
// as an empty map.
std::map<std::string, std::string> PropertiesOf(const QuenbyEventProperties* properties)
{
    return properties ? *properties : std::map<std::string, std::string>{};
}

// Puts a space before each pair, so the result can be appended straight to a line: a=1 and b=2
// give " a=1 b=2", in key order, and null or an empty map adds nothing.
std::string Describe(const QuenbyEventProperties* properties)
{
    std::string text;
    if (properties)
        for (const auto& [key, value] : *properties)
            text += " " + key + "=" + value;
    return text;
}
} // namespace

void NoAdsQuenbyServices::ShowBanner(std::function<void()>) {}

void NoAdsQuenbyServices::ShowInterstitial(std::function<void()> onComplete, bool, std::optional<std::string>)
{
    // An empty std::function throws when called, so each callback in this class is tested first.
    if (onComplete)
        onComplete();
}

bool NoAdsQuenbyServices::IsRewardedVideoAvailable()
{
    return false;
}

void NoAdsQuenbyServices::ShowRewardedVideo(std::function<void(bool)> onComplete, std::optional<std::string>)
{
    if (onComplete)
        onComplete(false);
}

void NoAdsQuenbyServices::OnGameStarted(const std::optional<std::string>& levelNumber,
                                        const QuenbyEventProperties* eventProperties)
{
    // Only a missing level becomes "game"; a level that is present but empty stays empty.
    const std::string level = levelNumber.value_or("game");
    AnalyticsClient::Get().AddProgressionEvent(ProgressionStatus::Start, {level}, std::nullopt,
                                               PropertiesOf(eventProperties));
    Publish("game started, level " + level + Describe(eventProperties));
}

void NoAdsQuenbyServices::OnGameFinished(bool levelComplete, float score,
                                         const std::optional<std::string>& levelNumber,
                                         const QuenbyEventProperties* eventProperties)
{
    const std::string level = levelNumber.value_or("game");
    // The analytics client counts whole points; a score beyond its range is pinned to the range.
    const double whole = std::round(static_cast<double>(score));
    // The clamp must come before the cast, because converting a double outside the int32_t range
    // is undefined: a score of 3e9 gives 2147483647. Clamping does not help with NaN, so NaN and
    // the infinities count as 0 points. Halves round away from zero, so 2.5 gives 3 and -2.5 gives
    // -3.
    const int32_t points =
        std::isfinite(whole) ? static_cast<int32_t>(std::clamp(whole, -2147483648.0, 2147483647.0)) : 0;
    AnalyticsClient::Get().AddProgressionEvent(levelComplete ? ProgressionStatus::Complete
                                                             : ProgressionStatus::Fail,
                                               {level}, points, PropertiesOf(eventProperties));
    Publish(std::string("game finished, level ") + level + (levelComplete ? ", won" : ", lost") + ", score " +
            std::to_string(points) + Describe(eventProperties));
}

void NoAdsQuenbyServices::TrackCustomEvent(const std::string& eventName,
                                           const QuenbyEventProperties* eventProperties,
                                           const std::optional<std::string>& type,
                                           const std::vector<QuenbyAnalyticsProvider>& analyticsProviders)
{
    // The two tests are independent, so one event can go to both providers. The type appears only
    // in the publisher's line; the analytics client is not given it.
    if (Names(analyticsProviders, QuenbyAnalyticsProvider::Analytics))
        AnalyticsClient::Get().AddCustomEvent(eventName, std::nullopt, PropertiesOf(eventProperties));
    if (Names(analyticsProviders, QuenbyAnalyticsProvider::Publisher))
        Publish("event " + eventName + (type ? " (" + *type + ")" : std::string()) +
                Describe(eventProperties));
}

void NoAdsQuenbyServices::RequestGdprApplicability(std::function<void(bool)> callback)
{
    if (callback)
        callback(false);
}

void NoAdsQuenbyServices::ShowGDPRBanner() {}

void NoAdsQuenbyServices::ShowGDPRSettings(std::function<void()> onSettingsClosed)
{
    if (onSettingsClosed)
        onSettingsClosed();
}

void NoAdsQuenbyServices::CopyToClipboard(const std::string& text)
{
    engine::Clipboard::SetText(text);
}

void NoAdsQuenbyServices::Publish(const std::string& line) const
{
    // Asked anew for each line, so a changed answer applies from the next event on. A line held
    // back is dropped, not queued.
    if (MayPublish())
        engine::Log::Info("Quenby: " + line);
}

bool NoAdsQuenbyServices::Names(const std::vector<QuenbyAnalyticsProvider>& providers,
                                QuenbyAnalyticsProvider provider)
{
    // Only presence matters, so a provider listed twice still gets the event once.
    return providers.empty() || std::find(providers.begin(), providers.end(), provider) != providers.end();
}
