/*
 * Builds a test scene that exercises the publisher services by hand. BuildAdsSandbox loads the
 * palette and content, creates the services from the settings found there, makes them current in
 * Quenby, and then lays out a camera, a grid of buttons and a status panel. Each button calls one
 * director method, which calls Quenby and records the outcome in m_LastAnswer, at once or from a
 * callback. The director's Update prints that answer with the live state of the services, so the
 * callbacks never touch the UI.
 */
#include "game/devtools/AdsSandbox.h"

#include "engine/assets/Assets.h"
#include "engine/loop/Time.h"
#include "engine/math/Rotation.h"
#include "engine/platform/Clipboard.h"
#include "engine/render/Camera.h"
#include "engine/render/Palette.h"
#include "engine/ui/UI.h"
#include "game/services/HouseQuenbyServices.h"
#include "game/services/InterstitialPacing.h"
#include "game/services/Quenby.h"

#include <cstdio>
#include <filesystem>

using namespace engine;

namespace varnock::devtools
{
namespace
{
// Checks for the name first, so a palette without that entry, or no palette file at all, still
// gives a usable colour.
Color Display(const char* name, const Color& fallback)
{
    return Palette::Has(name) ? Palette::GetDisplay(name) : fallback;
}

std::string LevelText(int level)
{
    // Pads with zeros to at least three digits: level 7 becomes "007", while 1234 keeps its four.
    char text[16];
    std::snprintf(text, sizeof text, "%03d", level);
    return text;
}

Text* Label(RectTransform* parent, const std::string& text, int size, const Color& colour,
            TextAnchor alignment)
{
    RectTransform* rt = RectTransform::Create("Text", parent);
    rt->SetStretchFull();
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->SetText(text);
    label->fontSize = size;
    label->color = colour;
    label->alignment = alignment;
    // The captions cover their buttons completely and would otherwise take the presses meant for
    // them.
    label->raycastTarget = false;
    return label;
}
} // namespace

AdsSandbox::AdsSandbox() = default;

AdsSandbox::~AdsSandbox()
{
    // The destructor body runs before the members are destroyed, so Quenby lets go of the services
    // while they still exist.
    Quenby::Use(nullptr);
}

// ---- the buttons ----

void AdsSandboxDirector::OnBanner()
{
    // The answer changes when the callback runs, not on the click. The callback captures the
    // director, which must still exist by then.
    Quenby::ShowBanner([this] { m_LastAnswer = "banner displayed"; });
}

void AdsSandboxDirector::OnInterstitial()
{
    // The last argument is the one difference from the next method: false keeps the pacing
    // conditions, true skips them.
    Quenby::ShowInterstitial([this] { m_LastAnswer = "interstitial complete"; }, false);
}

void AdsSandboxDirector::OnInterstitialIgnoringConditions()
{
    Quenby::ShowInterstitial([this] { m_LastAnswer = "interstitial complete (pacing skipped)"; }, true);
}

void AdsSandboxDirector::OnRewardedVideo()
{
    Quenby::ShowRewardedVideo(
        [this](bool watched)
        {
            m_LastAnswer = watched ? "rewarded video: watched, reward earned"
                                   : "rewarded video: closed early, no reward";
            // Closing early also runs the callback, so the flag, not the call itself, decides
            // whether the reward counts.
            if (watched)
                ++m_RewardsEarned;
        });
}

void AdsSandboxDirector::OnLevelStarted()
{
    Quenby::OnGameStarted(LevelText(m_Level));
    m_LastAnswer = "level " + LevelText(m_Level) + " started";
}

void AdsSandboxDirector::OnLevelWon()
{
    Quenby::OnGameFinished(true, 42.0f, LevelText(m_Level));
    m_LastAnswer = "level " + LevelText(m_Level) + " won, 42 kills";
    // Raised last, so that the report and the answer both name the level just won and the next
    // start uses the following number.
    ++m_Level;
}

void AdsSandboxDirector::OnCustomEvent()
{
    static const std::vector<Quenby::AnalyticsProvider> providers{Quenby::AnalyticsProvider::Analytics};
    Quenby::TrackCustomEvent("CurrencyPerLevel:120", nullptr, std::nullopt, providers);
    m_LastAnswer = "custom event CurrencyPerLevel:120 sent";
}

void AdsSandboxDirector::OnConsentBanner()
{
    Quenby::ShowGDPRBanner();
    // The request itself gives no answer, so the overlay now showing is read back to tell whether
    // the banner appeared.
    m_LastAnswer = m_Services && m_Services->Showing() == HouseQuenbyServices::EOverlay::GDPR_BANNER
                       ? "consent banner shown"
                       : "no consent banner (regulation does not apply, or a choice is stored)";
}

void AdsSandboxDirector::OnConsentSettings()
{
    Quenby::ShowGDPRSettings([this] { m_LastAnswer = "consent settings closed"; });
}

void AdsSandboxDirector::OnCopy()
{
    Quenby::CopyToClipboard("Varnock level " + LevelText(m_Level));
    m_LastAnswer = "copied to the clipboard";
}

void AdsSandboxDirector::Update()
{
    // The angle comes from the total game time, not from adding up frames: a quarter turn per
    // second, a full turn every four seconds, and no movement while game time stands still.
    if (RectTransform* spinner = m_Spinner.Get())
        spinner->transform()->SetLocalRotation(Euler(0.0f, 0.0f, -90.0f * Time::time()));
    Text* status = m_Status.Get();
    // Both are assigned during building, so the text is skipped until the director is fully
    // connected.
    if (!status || !m_Services)
        return;
    // Three states: no value means the player was not asked, false means not shared and true means
    // shared. The pointer-like test below must therefore come before the value is read.
    const std::optional<bool> consent = HouseQuenbyServices::StoredConsent();
    char clock[96];
    std::snprintf(clock, sizeof clock, "Game time %.1f s, time scale %.2f", Time::time(), Time::timeScale());
    status->SetText(std::string("Last answer: ") + m_LastAnswer +
                    "\nRewarded video available: " + (Quenby::IsRewardedVideoAvailable() ? "yes" : "no") +
                    "\nRewards earned: " + std::to_string(m_RewardsEarned) +
                    "\nLevels started (stored): " + std::to_string(InterstitialPacing::LevelsStarted()) +
                    "\nConsent applies: " + (m_Services->ConsentApplies() ? "yes" : "no") +
                    ", stored: " + (consent ? (*consent ? "shared" : "not shared") : "not asked") +
                    "\nClipboard: " + Clipboard::GetText() + "\n" + clock);
}

// ---- building ----

std::unique_ptr<AdsSandbox> BuildAdsSandbox(Scene& scene, const AdsSandboxOptions& options,
                                            std::string& error)
{
    // The early returns below destroy this object, and its destructor also clears Quenby's current
    // services. They all come before the first object is created, so a failed build leaves the
    // scene unchanged.
    auto sandbox = std::make_unique<AdsSandbox>();
    sandbox->content = std::make_unique<AssetDatabase>();
    const std::filesystem::path palette = std::filesystem::path(options.contentFolder) / "palette.txt";
    // A missing palette file is accepted and the fallback colours apply; a file that exists but
    // fails to load ends the build.
    if (std::filesystem::exists(palette) && !Palette::Load(palette.string(), error))
        return nullptr;
    if (ContentFaults faults = sandbox->content->LoadFolder(options.contentFolder); !faults.empty())
    {
        error = options.contentFolder + " does not load:\n" + DescribeContentFaults(faults);
        return nullptr;
    }
    const PublisherSettings* settings =
        sandbox->content->Find<PublisherSettings>(PublisherSettings::c_ResourceName);
    if (!settings)
    {
        error = options.contentFolder + " has no assets/" + PublisherSettings::c_ResourceName + ".json";
        return nullptr;
    }
    sandbox->services = std::make_unique<HouseQuenbyServices>(*settings);
    // Without an explicit option, the services keep their own answer on whether consent applies.
    if (options.consentApplies)
        sandbox->services->SetConsentApplies(*options.consentApplies);
    // Must come before the director's first Update, which already asks Quenby about rewarded
    // videos.
    Quenby::Use(sandbox->services.get());

    GameObject* cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>()->backgroundColor =
        Palette::Get("ground_outer", {0.58f, 0.72f, 0.84f, 1.0f});

    GameObject* canvasObject = scene.CreateGameObject("Ads sandbox");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    RectTransform* root = canvas->rectTransform();
    auto* director = canvasObject->AddComponent<AdsSandboxDirector>();
    // A plain pointer to services owned by the sandbox, so the sandbox has to be kept for as long
    // as the director runs.
    director->m_Services = sandbox->services.get();
    sandbox->director = director;

    const Color ink = Display("shooter_dark", {0.23f, 0.27f, 0.38f, 1.0f});
    const Color white{1.0f, 1.0f, 1.0f, 1.0f};

    RectTransform* title = RectTransform::Create("Title", root);
    title->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    title->SetPivot({0.5f, 1.0f});
    title->SetSizeDelta({1000.0f, 200.0f});
    title->SetAnchoredPosition({0.0f, -60.0f});
    Label(title, "Publisher services\nhouse adverts, consent, events", 60, ink, TextAnchor::MiddleCenter);

    // Two columns of buttons, one per call.
    struct Entry
    {
        const char* caption;
        void (AdsSandboxDirector::*onClick)();
        const char* colour;
    };
    // The order here sets the position on screen, filled row by row from the left. Each entry
    // pairs its caption with a director method, so a new button needs one line here and its
    // method.
    const Entry entries[] = {
        {"Banner", &AdsSandboxDirector::OnBanner, "ad_ink"},
        {"Interstitial", &AdsSandboxDirector::OnInterstitial, "ad_frost"},
        {"Interstitial, no pacing", &AdsSandboxDirector::OnInterstitialIgnoringConditions, "ad_frost"},
        {"Rewarded video", &AdsSandboxDirector::OnRewardedVideo, "ad_pink"},
        {"Level started", &AdsSandboxDirector::OnLevelStarted, "ally"},
        {"Level won", &AdsSandboxDirector::OnLevelWon, "ally"},
        {"Custom event", &AdsSandboxDirector::OnCustomEvent, "ally_dark"},
        {"Copy to clipboard", &AdsSandboxDirector::OnCopy, "ally_dark"},
        {"Consent banner", &AdsSandboxDirector::OnConsentBanner, "ad_go"},
        {"Consent settings", &AdsSandboxDirector::OnConsentSettings, "ad_go"},
    };
    int index = 0;
    for (const Entry& entry : entries)
    {
        // The remainder picks the column and the whole division the row. Index 3 is column 1, row
        // 1, placed at x 245 and y -480; the tenth button ends up at y -1020.
        const float column = static_cast<float>(index % 2), row = static_cast<float>(index / 2);
        RectTransform* rt = RectTransform::Create(entry.caption, root);
        rt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
        rt->SetPivot({0.5f, 1.0f});
        rt->SetSizeDelta({470.0f, 150.0f});
        rt->SetAnchoredPosition({-245.0f + 490.0f * column, -300.0f - 180.0f * row});
        // The image gives the button its visible area, and a colour name missing from the palette
        // falls back to blue.
        rt->gameObject()->AddComponent<Image>()->color = Display(entry.colour, {0.2f, 0.4f, 0.9f, 1.0f});
        rt->gameObject()->AddComponent<Button>()->onClick.Add(director, entry.onClick);
        Label(rt, entry.caption, 50, white, TextAnchor::MiddleCenter);
        ++index;
    }

    // The answers, and a spinner that turns with game time: it stops while an advert pauses the game.
    RectTransform* panel = RectTransform::Create("Status", root);
    panel->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    panel->SetPivot({0.5f, 0.0f});
    panel->SetSizeDelta({980.0f, 470.0f});
    panel->SetAnchoredPosition({0.0f, 220.0f});
    auto* panelImage = panel->gameObject()->AddComponent<Image>();
    panelImage->color = {1.0f, 1.0f, 1.0f, 0.9f};
    // The panel is display only, so neither it nor its spinner should take presses.
    panelImage->raycastTarget = false;
    RectTransform* text = RectTransform::Create("Answers", panel);
    text->SetStretchFull();
    // Applied after stretching, so this is relative to the parent: the text area is 60 units
    // narrower and lower than the panel, which leaves a margin.
    text->SetSizeDelta({-60.0f, -60.0f});
    director->m_Status = Label(text, "", 40, ink, TextAnchor::UpperLeft);
    RectTransform* spinner = RectTransform::Create("Spinner", panel);
    spinner->SetAnchors({1.0f, 0.0f}, {1.0f, 0.0f});
    spinner->SetSizeDelta({90.0f, 90.0f});
    spinner->SetAnchoredPosition({-80.0f, 80.0f});
    auto* spinnerImage = spinner->gameObject()->AddComponent<Image>();
    spinnerImage->color = Display("shooter", {1.0f, 0.79f, 0.24f, 1.0f});
    spinnerImage->raycastTarget = false;
    director->m_Spinner = spinner;
    // Fills the status text before the first frame. It has to follow the assignments of the
    // services, the status label and the spinner, since Update skips whichever is missing.
    director->Update();
    return sandbox;
}
} // namespace varnock::devtools
