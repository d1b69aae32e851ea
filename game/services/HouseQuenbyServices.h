#pragma once
// HouseQuenbyServices: the publisher services of this game — our own "house" adverts and consent
// dialogs, drawn by the interface toolkit above every screen (HouseAdOverlay), with their own
// pacing and their own storage. Events are tracked as NoAdsQuenbyServices tracks them.
//
// Adverts
//   Banner         ShowBanner puts a house banner strip over the bottom of the screen; it stays
//                  up from then on and takes the presses on itself only.
//   Interstitial   a full-screen house advert; its close button appears after
//                  m_InterstitialCloseDelay seconds. Paced by InterstitialPacing unless the request
//                  ignores the conditions.
//   Rewarded video a full-screen house advert that counts m_RewardedVideoDuration seconds down;
//                  closing it early answers false, closing it (or claiming) after the end answers
//                  true. Available whenever no full-screen overlay shows.
// A full-screen advert pauses the game: the time scale is 0 while it shows and is put back to what
// it was when it closes. Its times are real time. Every full-screen overlay takes every press
// while it shows; only one shows at a time, and a request made while one shows is answered at once
// as not shown (the callback still runs once).
//
// Consent
//   RequestGdprApplicability answers m_GdprApplies of the settings, or what SetConsentApplies set
//   (the command line's --consent-applies). ShowGDPRBanner shows the consent banner when the
//   regulation applies and no choice is stored; its two buttons store the choice and close it.
//   ShowGDPRSettings shows the settings dialog (a toggle stored at once, and a close); the callback
//   runs when it closes. The choice is stored in the preferences under CONSENT_KEY (1: the player
//   lets events go to the publisher's stream, 0: not). While the regulation applies and the choice
//   is not 1, the publisher's own stream receives nothing; the game's analytics log is the game's
//   own and is kept either way.
//
// The overlay is built in the active scene the first time something shows; it belongs to that
// scene. When the scene goes away while an advert shows, the advert counts as closed early; when
// the services themselves go (at shut-down), what shows closes without an answer. A
// callback runs after the overlay has closed and the time scale is back, so it may show the next
// advert at once.

#include "game/services/InterstitialPacing.h"
#include "game/services/NoAdsQuenbyServices.h"
#include "game/services/PublisherSettings.h"

#include "engine/core/Object.h"

class HouseAdOverlay;

class HouseQuenbyServices final : public NoAdsQuenbyServices
{
public:
    static constexpr const char* CONSENT_KEY = "QuenbyConsent";

    enum class EOverlay
    {
        NONE,
        INTERSTITIAL,
        REWARDED_VIDEO,
        GDPR_BANNER,
        GDPR_SETTINGS,
    };

    // With the content's "Publisher" asset when a content database is installed, else the
    // shipped values.
    HouseQuenbyServices();
    explicit HouseQuenbyServices(const PublisherSettings& settings);
    ~HouseQuenbyServices() override;
    HouseQuenbyServices(const HouseQuenbyServices&) = delete;
    HouseQuenbyServices& operator=(const HouseQuenbyServices&) = delete;

    // ---- the facade's operations (Quenby.h) ----
    void ShowBanner(std::function<void()> onBannerDisplayed) override;
    void ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                          std::optional<std::string> interstitialType) override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo(std::function<void(bool)> onComplete,
                           std::optional<std::string> rewardedType) override;
    void OnGameStarted(const std::optional<std::string>& levelNumber,
                       const QuenbyEventProperties* eventProperties) override;
    void RequestGdprApplicability(std::function<void(bool)> callback) override;
    void ShowGDPRBanner() override;
    void ShowGDPRSettings(std::function<void()> onSettingsClosed) override;

    // ---- consent ----
    // Overrides the settings' m_GdprApplies for the rest of the run (the command line).
    void SetConsentApplies(bool applies) { m_ConsentApplies = applies; }
    bool ConsentApplies() const { return m_ConsentApplies; }
    // The stored choice; empty when the player has not chosen yet.
    static std::optional<bool> StoredConsent();

    // ---- what shows ----
    EOverlay Showing() const { return m_Showing; }
    bool IsBannerShown() const;
    // Real seconds since the showing overlay opened.
    double SecondsShown() const;
    // Seconds of the rewarded video left (0 at the end, and when none shows).
    float RewardedSecondsLeft() const;
    bool IsRewardEarned() const;
    // Seconds until the interstitial's close button appears (0 once it has).
    float InterstitialCloseSecondsLeft() const;
    bool CanCloseInterstitial() const;
    // Presses of the interstitial's own button in this run.
    int InterstitialClicks() const { return m_InterstitialClicks; }

    // ---- the player's choices: the overlay's buttons call these ----
    // Closes the interstitial once its close button has appeared; earlier presses are ignored.
    void CloseInterstitial();
    // The interstitial's own button: counted as a click-through; the advert stays.
    void ClickInterstitial();
    void ClickBanner();
    // Closes the rewarded video: true to the caller when it was watched to the end.
    void CloseRewardedVideo();
    // Stores the choice; from the consent banner it also closes the banner.
    void ChooseConsent(bool share);
    // Closes the consent settings (storing the choice shown when none was stored) and calls back.
    void CloseGDPRSettings();

    // The overlay in its scene, or null before anything showed or after its scene went away.
    HouseAdOverlay* Overlay() const;
    const PublisherSettings& Settings() const { return m_Settings; }
    const InterstitialPacing& Pacing() const { return m_Pacing; }

    // The overlay tells its services that it is going away.
    void OnOverlayDestroyed(HouseAdOverlay* overlay);

protected:
    bool MayPublish() const override;

private:
    // The overlay of the active scene, built when missing; null when there is no active scene.
    HouseAdOverlay* RequireOverlay();
    // Shows a full-screen overlay (pausing the game for an advert).
    bool Open(EOverlay overlay);
    // Hides the showing overlay and puts the time scale back; the caller then runs its callback.
    void Close();
    void Present();

    PublisherSettings m_Settings;
    InterstitialPacing m_Pacing;
    bool m_ConsentApplies = false;

    engine::Ref<HouseAdOverlay> m_Overlay;
    bool m_BannerRequested = false;
    EOverlay m_Showing = EOverlay::NONE;
    double m_OpenedAt = 0.0; // real time
    std::optional<float> m_TimeScaleBefore;
    int m_InterstitialClicks = 0;

    std::function<void()> m_OnInterstitialComplete;
    std::function<void(bool)> m_OnRewardedComplete;
    std::function<void()> m_OnSettingsClosed;
};

const char* ToString(HouseQuenbyServices::EOverlay overlay);
