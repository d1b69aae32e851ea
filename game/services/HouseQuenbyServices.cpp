/*
 * Shows house adverts and consent dialogs one at a time and answers each caller through the
 * callback it passed. Requests go through Open, which finds or builds the overlay, records what
 * shows and since when, and pauses the game for the two full-screen adverts; Close undoes that,
 * and Present pushes the state to the overlay. The countdowns are worked out on demand from the
 * opening time rather than ticked. Consent lives in PlayerPrefs, so it outlasts this object, while
 * the pacing of interstitials is kept in m_Pacing.
 */
#include "game/services/HouseQuenbyServices.h"

#include "game/services/HouseAdOverlay.h"

#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/prefs/Prefs.h"

#include <algorithm>

namespace
{
// The fallback is a function-local static, so the returned reference stays valid after the call.
const PublisherSettings& ContentOrShipped()
{
    if (const PublisherSettings* loaded = PublisherSettings::Load())
        return *loaded;
    static const PublisherSettings shipped;
    return shipped;
}

void Tell(const std::string& line)
{
    engine::Log::Info("Quenby: " + line);
}
} // namespace

HouseQuenbyServices::HouseQuenbyServices() : HouseQuenbyServices(ContentOrShipped()) {}

HouseQuenbyServices::HouseQuenbyServices(const PublisherSettings& settings)
    : m_Settings(settings), m_Pacing(settings.m_InterstitialFreeLevels, settings.m_InterstitialMinInterval),
      m_ConsentApplies(settings.m_GdprApplies)
{
}

HouseQuenbyServices::~HouseQuenbyServices()
{
    if (HouseAdOverlay* overlay = m_Overlay.Get())
    {
        // Detach comes first so that the overlay no longer holds a pointer to this object. With
        // m_Overlay cleared as well, the Present inside Close below does nothing.
        overlay->Detach();
        engine::Destroy(overlay->gameObject());
        m_Overlay = nullptr;
    }
    // The game is not left paused. A request still showing gets no answer: whoever made it may
    // be gone too (the services go at shut-down).
    if (m_Showing != EOverlay::NONE)
        Close();
}

// ---- adverts ----

void HouseQuenbyServices::ShowBanner(std::function<void()> onBannerDisplayed)
{
    // Recorded even when no overlay can be made: the next Present that finds one, for instance
    // after an interstitial opens, shows the banner too.
    m_BannerRequested = true;
    if (!RequireOverlay())
    {
        engine::Log::Warning("Quenby: no banner: there is no scene to show it in");
        return;
    }
    Present();
    if (onBannerDisplayed)
        onBannerDisplayed();
}

// A refused request, whether by the pacing or by Open, calls onComplete at once, so a caller
// waiting to go on is not stuck. Otherwise the callback waits until the interstitial closes.
void HouseQuenbyServices::ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                                           std::optional<std::string> interstitialType)
{
    const std::string what = "interstitial" + (interstitialType ? " " + *interstitialType : std::string());
    const double now = engine::Time::realtimeAsDouble();
    if (!ignoreConditions)
    {
        const InterstitialPacing::EVerdict verdict = m_Pacing.Check(now);
        if (verdict != InterstitialPacing::EVerdict::SHOW)
        {
            Tell("no " + what + ": " + ToString(verdict));
            if (onComplete)
                onComplete();
            return;
        }
    }
    if (!Open(EOverlay::INTERSTITIAL))
    {
        if (onComplete)
            onComplete();
        return;
    }
    // Reached only once the panel is up, so a refused request does not count as shown. One forced
    // by ignoreConditions does count, and so affects later checks.
    m_Pacing.OnShown(now);
    m_OnInterstitialComplete = std::move(onComplete);
    Tell(what + " shown");
}

bool HouseQuenbyServices::IsRewardedVideoAvailable()
{
    return m_Showing == EOverlay::NONE && (m_Overlay.Get() || engine::Scene::Active());
}

void HouseQuenbyServices::ShowRewardedVideo(std::function<void(bool)> onComplete,
                                            std::optional<std::string> rewardedType)
{
    const std::string what = "rewarded video" + (rewardedType ? " " + *rewardedType : std::string());
    if (!Open(EOverlay::REWARDED_VIDEO))
    {
        if (onComplete)
            onComplete(false);
        return;
    }
    m_OnRewardedComplete = std::move(onComplete);
    Tell(what + " shown");
}

bool HouseQuenbyServices::IsBannerShown() const
{
    return m_BannerRequested && m_Overlay.Get();
}

double HouseQuenbyServices::SecondsShown() const
{
    // Real time, because the adverts set the time scale to zero and scaled time would stand still.
    return m_Showing == EOverlay::NONE ? 0.0 : engine::Time::realtimeAsDouble() - m_OpenedAt;
}

float HouseQuenbyServices::RewardedSecondsLeft() const
{
    if (m_Showing != EOverlay::REWARDED_VIDEO)
        return 0.0f;
    // With a duration of 15, 4 seconds after opening leaves 11, and 20 seconds after leaves 0
    // rather than -5.
    return std::max(0.0f, m_Settings.m_RewardedVideoDuration - static_cast<float>(SecondsShown()));
}

bool HouseQuenbyServices::IsRewardEarned() const
{
    return m_Showing == EOverlay::REWARDED_VIDEO &&
           SecondsShown() >= static_cast<double>(m_Settings.m_RewardedVideoDuration) - engine::kTimeTolerance;
}

float HouseQuenbyServices::InterstitialCloseSecondsLeft() const
{
    if (m_Showing != EOverlay::INTERSTITIAL)
        return 0.0f;
    return std::max(0.0f, m_Settings.m_InterstitialCloseDelay - static_cast<float>(SecondsShown()));
}

bool HouseQuenbyServices::CanCloseInterstitial() const
{
    return m_Showing == EOverlay::INTERSTITIAL &&
           SecondsShown() >=
               static_cast<double>(m_Settings.m_InterstitialCloseDelay) - engine::kTimeTolerance;
}

void HouseQuenbyServices::CloseInterstitial()
{
    if (!CanCloseInterstitial())
        return;
    // The callback is moved out and run last, when nothing shows any more. It can therefore ask
    // for another advert at once, and the callback that request stores is not overwritten here.
    auto onComplete = std::move(m_OnInterstitialComplete);
    Close();
    Tell("interstitial closed");
    if (onComplete)
        onComplete();
}

void HouseQuenbyServices::ClickInterstitial()
{
    if (m_Showing != EOverlay::INTERSTITIAL)
        return;
    ++m_InterstitialClicks;
    Tell("interstitial clicked");
}

void HouseQuenbyServices::ClickBanner()
{
    Tell("banner clicked");
}

void HouseQuenbyServices::CloseRewardedVideo()
{
    if (m_Showing != EOverlay::REWARDED_VIDEO)
        return;
    // Read before Close, which resets m_Showing; afterwards IsRewardEarned would return false
    // whatever the time watched.
    const bool watched = IsRewardEarned();
    auto onComplete = std::move(m_OnRewardedComplete);
    Close();
    Tell(watched ? "rewarded video watched" : "rewarded video closed early");
    if (onComplete)
        onComplete(watched);
}

void HouseQuenbyServices::OnGameStarted(const std::optional<std::string>& levelNumber,
                                        const QuenbyEventProperties* eventProperties)
{
    NoAdsQuenbyServices::OnGameStarted(levelNumber, eventProperties);
    m_Pacing.OnLevelStarted();
}

// ---- consent ----

void HouseQuenbyServices::RequestGdprApplicability(std::function<void(bool)> callback)
{
    if (callback)
        callback(m_ConsentApplies);
}

std::optional<bool> HouseQuenbyServices::StoredConsent()
{
    // The key test keeps "never answered" (nullopt) apart from "refused" (a stored 0), which
    // decides whether the banner still has to ask.
    if (!engine::PlayerPrefs::HasKey(CONSENT_KEY))
        return std::nullopt;
    return engine::PlayerPrefs::GetInt(CONSENT_KEY) != 0;
}

bool HouseQuenbyServices::MayPublish() const
{
    // Where consent applies, no answer counts as a refusal. Where it does not, the result is true
    // even if a 0 is stored.
    return !m_ConsentApplies || StoredConsent().value_or(false);
}

void HouseQuenbyServices::ShowGDPRBanner()
{
    if (!m_ConsentApplies || StoredConsent())
        return;
    Open(EOverlay::GDPR_BANNER);
}

void HouseQuenbyServices::ShowGDPRSettings(std::function<void()> onSettingsClosed)
{
    if (!Open(EOverlay::GDPR_SETTINGS))
    {
        if (onSettingsClosed)
            onSettingsClosed();
        return;
    }
    m_OnSettingsClosed = std::move(onSettingsClosed);
}

void HouseQuenbyServices::ChooseConsent(bool share)
{
    engine::PlayerPrefs::SetInt(CONSENT_KEY, share ? 1 : 0);
    Tell(share ? "consent given" : "consent refused");
    // The banner asks once and goes. The settings stay open after a choice, so they are only
    // redrawn to show the new value.
    if (m_Showing == EOverlay::GDPR_BANNER)
        Close();
    else
        Present();
}

void HouseQuenbyServices::CloseGDPRSettings()
{
    if (m_Showing != EOverlay::GDPR_SETTINGS)
        return;
    // Closing the settings is a choice too: the one they showed.
    if (!StoredConsent())
        engine::PlayerPrefs::SetInt(CONSENT_KEY, 0);
    auto onClosed = std::move(m_OnSettingsClosed);
    Close();
    if (onClosed)
        onClosed();
}

// ---- the overlay ----

HouseAdOverlay* HouseQuenbyServices::Overlay() const
{
    return m_Overlay.Get();
}

HouseAdOverlay* HouseQuenbyServices::RequireOverlay()
{
    engine::Scene* scene = engine::Scene::Active();
    HouseAdOverlay* overlay = m_Overlay.Get();
    // An overlay already marked for destruction still resolves through m_Overlay but would vanish
    // soon, so it is treated as absent and replaced.
    if (overlay && overlay->IsDestroyPending())
        overlay = nullptr;
    // A host that moved on to another scene gets the overlay there (never while one shows).
    if (overlay && scene && overlay->GetScene() != scene && m_Showing == EOverlay::NONE)
    {
        overlay->Detach();
        engine::Destroy(overlay->gameObject());
        overlay = nullptr;
    }
    if (!overlay && scene)
        overlay = HouseAdOverlay::Build(*scene, *this);
    m_Overlay = overlay;
    return overlay;
}

// Nothing is queued: while one panel shows, a second request fails and the caller must answer its
// own callback. State changes only after RequireOverlay succeeds, so a failure leaves no pause
// behind.
bool HouseQuenbyServices::Open(EOverlay overlay)
{
    if (m_Showing != EOverlay::NONE)
    {
        Tell(std::string("no ") + ToString(overlay) + ": the " + ToString(m_Showing) + " shows");
        return false;
    }
    if (!RequireOverlay())
    {
        engine::Log::Warning(std::string("Quenby: no ") + ToString(overlay) +
                             ": there is no scene to show it in");
        return false;
    }
    m_Showing = overlay;
    m_OpenedAt = engine::Time::realtimeAsDouble();
    if (overlay == EOverlay::INTERSTITIAL || overlay == EOverlay::REWARDED_VIDEO)
    {
        // Kept so that a game running at 0.5 returns to 0.5, not 1. The consent dialogs leave it
        // empty, and Close then does not touch the time scale.
        m_TimeScaleBefore = engine::Time::timeScale();
        engine::Time::SetTimeScale(0.0f);
    }
    Present();
    return true;
}

// Leaves the stored callbacks alone; callers move theirs out beforehand. The banner stays if it
// was requested.
void HouseQuenbyServices::Close()
{
    m_Showing = EOverlay::NONE;
    if (m_TimeScaleBefore)
    {
        engine::Time::SetTimeScale(*m_TimeScaleBefore);
        m_TimeScaleBefore.reset();
    }
    Present();
}

void HouseQuenbyServices::Present()
{
    if (HouseAdOverlay* overlay = m_Overlay.Get())
        overlay->Present(m_Showing, m_BannerRequested);
}

void HouseQuenbyServices::OnOverlayDestroyed(HouseAdOverlay* overlay)
{
    // An overlay that has already been replaced must not close what its successor shows.
    if (m_Overlay.Get() != overlay)
        return;
    // Cleared before Close so that Present does not reach the dying overlay, and so that a
    // callback opening something new does not reuse it.
    m_Overlay = nullptr;
    // The scene went away under the overlay: what showed counts as closed early.
    switch (m_Showing)
    {
    case EOverlay::NONE:
        break;
    case EOverlay::INTERSTITIAL:
    {
        auto onComplete = std::move(m_OnInterstitialComplete);
        Close();
        if (onComplete)
            onComplete();
        break;
    }
    case EOverlay::REWARDED_VIDEO:
    {
        auto onComplete = std::move(m_OnRewardedComplete);
        Close();
        if (onComplete)
            onComplete(false);
        break;
    }
    case EOverlay::GDPR_BANNER:
        // No answer is stored, so the next ShowGDPRBanner asks again.
        Close();
        break;
    case EOverlay::GDPR_SETTINGS:
    {
        // Unlike CloseGDPRSettings, this writes no refusal, since the player did not close the
        // panel.
        auto onClosed = std::move(m_OnSettingsClosed);
        Close();
        if (onClosed)
            onClosed();
        break;
    }
    }
}

const char* ToString(HouseQuenbyServices::EOverlay overlay)
{
    switch (overlay)
    {
    case HouseQuenbyServices::EOverlay::NONE:
        return "nothing";
    case HouseQuenbyServices::EOverlay::INTERSTITIAL:
        return "interstitial";
    case HouseQuenbyServices::EOverlay::REWARDED_VIDEO:
        return "rewarded video";
    case HouseQuenbyServices::EOverlay::GDPR_BANNER:
        return "consent banner";
    case HouseQuenbyServices::EOverlay::GDPR_SETTINGS:
        return "consent settings";
    }
    // Reached only by a value outside the enumerators above.
    return "nothing";
}
