#pragma once
// AdsSandbox: every call the game makes into the publisher facade `Quenby`, one button each, over
// a plain screen — the place to look at the house adverts and consent dialogs, to feel their
// timing and pacing, and to reproduce a fault in them. A status panel shows what the services
// answer (rewarded video available, the last callback, levels started, the stored consent) and a
// spinner and a clock turning with game time, which stop while an advert pauses the game.
//
// `varnock play --sandbox ads` builds it; the services are the house ones, with the content's
// "Publisher" asset, installed behind the facade while the sandbox lives.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

#include <memory>
#include <optional>
#include <string>

namespace engine
{
class AssetDatabase;
class RectTransform;
class Text;
} // namespace engine
class HouseQuenbyServices;

namespace varnock::devtools
{
struct AdsSandboxOptions
{
    std::string contentFolder = "content";
    std::optional<bool> consentApplies; // overrides the content's setting, as --consent-applies does
};

// Calls the facade from its buttons and shows the answers.
class AdsSandboxDirector : public engine::Component
{
public:
    void Update() override;

    void OnBanner();
    void OnInterstitial();
    void OnInterstitialIgnoringConditions();
    void OnRewardedVideo();
    void OnLevelStarted();
    void OnLevelWon();
    void OnCustomEvent();
    void OnConsentBanner();
    void OnConsentSettings();
    void OnCopy();

    HouseQuenbyServices* m_Services = nullptr; // owned by the sandbox, which outlives this
    engine::Ref<engine::Text> m_Status;
    engine::Ref<engine::RectTransform> m_Spinner;
    std::string m_LastAnswer = "nothing asked yet";
    int m_RewardsEarned = 0;
    int m_Level = 0;
};

struct AdsSandbox
{
    std::unique_ptr<engine::AssetDatabase> content;
    std::unique_ptr<HouseQuenbyServices> services;
    engine::Ref<AdsSandboxDirector> director;

    AdsSandbox();
    // Takes the services from behind the facade.
    ~AdsSandbox();
};

// Builds the sandbox into `scene`. Null, with `error` naming the file and the fault, when the
// content folder does not load.
std::unique_ptr<AdsSandbox> BuildAdsSandbox(engine::Scene& scene, const AdsSandboxOptions& options,
                                            std::string& error);
} // namespace varnock::devtools
