#pragma once
// HouseAdOverlay: what the house publisher services draw — the banner strip, the interstitial,
// the rewarded video and the two consent dialogs — on one interface canvas sorted above every
// screen of the game (SORTING_ORDER), so that it draws over them and the event system gives it
// every press first. Each full-screen panel has a backdrop that takes the presses it does not
// pass to its buttons, so nothing below hears a press while it shows.
//
// Built in code by HouseQuenbyServices (its words and timings come from PublisherSettings, its
// colours from the palette's "ad_" entries): the layout is fixed, the content is not. Each frame
// it shows the state of its services — the countdowns, the video's picture, the close button
// that appears — and its buttons call back into them. It reads real time only through them.

#include "game/services/HouseQuenbyServices.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace engine
{
class Button;
class Canvas;
class Font;
class Image;
class RectTransform;
class Scene;
class Sprite;
class Text;
} // namespace engine

class HouseAdOverlay final : public engine::Component
{
public:
    static constexpr int SORTING_ORDER = 30000;

    // A new overlay canvas in `scene`, every panel hidden, showing the state of `owner`.
    static HouseAdOverlay* Build(engine::Scene& scene, HouseQuenbyServices& owner);

    // Shows the panel of `showing` (and the banner when `banner`), hides the others.
    void Present(HouseQuenbyServices::EOverlay showing, bool banner);
    // The services are going away: the overlay no longer calls them.
    void Detach() { m_Owner = nullptr; }

    void Update() override;
    void OnDestroy() override;

    // The parts a tool or a test presses or reads.
    struct Elements
    {
        engine::Ref<engine::Canvas> canvas;
        engine::Ref<engine::RectTransform> banner, interstitial, rewarded, consentBanner, consentSettings;
        engine::Ref<engine::Button> bannerButton;
        engine::Ref<engine::Button> interstitialClose, interstitialAction;
        engine::Ref<engine::RectTransform> interstitialWait; // the countdown before the close button
        engine::Ref<engine::Text> interstitialWaitNumber;
        engine::Ref<engine::Button> rewardedClose, rewardedClaim;
        engine::Ref<engine::Text> rewardedNumber;
        engine::Ref<engine::Image> rewardedRing, rewardedProgress;
        engine::Ref<engine::RectTransform> rewardedCountdown, rewardedEarned;
        engine::Ref<engine::Button> consentAccept, consentDecline;
        engine::Ref<engine::Button> settingsToggle, settingsDone, settingsClose;
        engine::Ref<engine::Image> settingsToggleFill;
        engine::Ref<engine::RectTransform> settingsKnob;
        engine::Ref<engine::Text> settingsToggleText;
    };
    const Elements& elements() const { return m_Elements; }

private:
    void OnBannerClicked();
    void OnInterstitialClose();
    void OnInterstitialAction();
    void OnRewardedClose();
    void OnConsentAccept();
    void OnConsentDecline();
    void OnSettingsToggle();
    void OnSettingsClose();

    void AnimateInterstitial(float seconds);
    void AnimateRewarded(float seconds);
    void ShowConsentToggle();

    // Sprites and the bold font, made once per overlay.
    std::shared_ptr<engine::Sprite> RoundedSprite(int width, int height, int radius);
    std::shared_ptr<engine::Sprite> RingSprite();
    friend struct HouseAdOverlayBuilder;

    HouseQuenbyServices* m_Owner = nullptr; // cleared by Detach before the services go
    Elements m_Elements;
    std::shared_ptr<engine::Font> m_BoldFont;
    std::map<std::pair<int, int>, std::shared_ptr<engine::Sprite>>
        m_Rounded; // by (w, h); radius fixed per size
    std::shared_ptr<engine::Sprite> m_Ring;

    // The pictures that move: a crowd that bobs on the ice, a giant that crosses the arena and
    // knocks the enemies it passes into the air, the buttons that pulse.
    struct Mover
    {
        engine::Ref<engine::RectTransform> rect;
        engine::Vector2 home{0.0f, 0.0f};
        float phase = 0.0f;
    };
    std::vector<Mover> m_Crowd;
    std::vector<Mover> m_Enemies;
    std::vector<Mover> m_Followers; // home: the offset from the giant
    engine::Ref<engine::RectTransform> m_Giant;
    engine::Ref<engine::RectTransform> m_PlayPulse, m_ClaimPulse;
    engine::Ref<engine::Image> m_InterstitialRing;
};
