// The interface in the real game scene (content/scenes/Game.json with the screen prefabs), as a
// player meets it: each screen in its phase, the success reveal, the video multiplier, the
// settings panel and the head-up displays following their sources. Frames of 1/60 s.

#include "game/audio/SoundSettings.h"
#include "game/flow/GameSceneFixture.h"

#include "game/crowd/CrowdController.h"
#include "game/crowd/Player.h"
#include "game/crowd/PlayerFever.h"
#include "game/economy/CoinMultiplierButton.h"
#include "game/economy/IncrementalCurrency.h"
#include "game/economy/MultiplierSlotMachineUI.h"
#include "game/economy/RandomMultiplier.h"
#include "game/flow/Progression.h"
#include "game/level/PersistentObjectiveManager.h"
#include "game/services/NoAdsQuenbyServices.h"
#include "game/services/Quenby.h"
#include "game/ui/SettingsMenuControl.h"
#include "game/ui/SuccessScreen.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using IncrementalFramework::IncrementalCurrency;
using StarterKit::GamePhase;

namespace
{
// Rewarded videos always available; the test finishes each one by hand.
class VideoServices : public NoAdsQuenbyServices
{
public:
    // Reporting a video as ready at all times lets the reveal end with the video button, which the
    // success tests wait for.
    bool IsRewardedVideoAvailable() override { return true; }
    void ShowRewardedVideo(std::function<void(bool)> onComplete, std::optional<std::string>) override
    {
        // The request is only counted and its callback kept, so a test can look at the interface
        // while the video is still "showing" and then choose the outcome with `Finish`.
        ++shown;
        pending = std::move(onComplete);
    }
    // The answer comes inside the call itself, so no frame has to pass before the settings panel
    // can know whether to offer the privacy button.
    void RequestGdprApplicability(std::function<void(bool)> callback) override { callback(gdpr); }
    void Finish(bool watched)
    {
        // The callback is moved out and `pending` cleared before the call, so a callback that asks
        // for another video can store a new one without it being wiped here. With nothing pending,
        // `Finish` does nothing.
        auto done = std::move(pending);
        pending = nullptr;
        if (done)
            done(watched);
    }
    bool gdpr = true;
    int shown = 0;
    std::function<void(bool)> pending;
};
} // namespace

// Runs the real game scene with `VideoServices` in place of the platform's services, and reads the
// screens by object name, as drawn at that moment. Tests drive the game through taps and `Mode()`,
// then compare labels, visible objects and stored preferences.
class UiScreens : public GameSceneFixture
{
protected:
    void SetUp() override
    {
        // The services are registered before the scene is built, so whatever asks for them during
        // start-up already gets the test's object.
        Quenby::Use(&services);
        GameSceneFixture::SetUp();
    }
    void TearDown() override
    {
        // The reverse order of `SetUp`: the scene goes first while its services still exist, then
        // the registration is cleared, because `services` is a member and dies with the fixture.
        GameSceneFixture::TearDown();
        Quenby::Use(nullptr);
    }
    engine::Text* TextOf(const std::string& object)
    {
        std::vector<engine::Text*> texts;
        // Inactive objects are searched too and filtered by `activeInHierarchy` below, so a label
        // of the same name on a hidden screen is passed over. The first active match wins.
        scene().FindObjectsOfType<engine::Text>(texts, true);
        for (engine::Text* text : texts)
            if (text->gameObject()->GetName() == object && text->gameObject()->activeInHierarchy())
                return text;
        ADD_FAILURE() << "no label named " << object << " on screen";
        return nullptr;
    }
    std::string Label(const std::string& object)
    {
        engine::Text* text = TextOf(object);
        // A missing label also reads as "", but `TextOf` has by then recorded a failure. An
        // expected "" therefore means a label that is on screen and still blank.
        return text ? text->text() : "";
    }
    std::vector<std::string> ScreensShown()
    {
        std::vector<std::string> shown;
        // All four screens are asked in this fixed order, so comparing the result with a
        // one-element list also proves that the other three are hidden.
        for (const char* name : {"Main Menu", "In Game", "Success", "Failure"})
            if (Shown(name))
                shown.emplace_back(name);
        return shown;
    }

    VideoServices services;
};

TEST_F(UiScreens, EachScreenShowsOnlyInItsPhase)
{
    using Screens = std::vector<std::string>;
    Frame();
    EXPECT_EQ(ScreensShown(), Screens{"Main Menu"});
    PressPlay();
    EXPECT_EQ(ScreensShown(), Screens{"In Game"});
    Mode().EndGame(false);
    Frame();
    EXPECT_EQ(ScreensShown(), Screens{"Failure"});
    Tap(CentreOf("Home Button"));
    EXPECT_EQ(ScreensShown(), Screens{"Main Menu"});
    PressPlay();
    Mode().EndGame(true);
    Frame();
    EXPECT_EQ(ScreensShown(), Screens{"Success"});
    // The continue button appears only at the end of the success reveal, so the test waits that
    // out before tapping. The failure screen above needs no such wait for its home button.
    Seconds(8.0f);
    Tap(CentreOf("Continue Button"));
    EXPECT_EQ(ScreensShown(), Screens{"Main Menu"});
}

TEST_F(UiScreens, TryAgainGoesStraightBackIntoPlay)
{
    Frame();
    PressPlay();
    Mode().EndGame(false);
    Frame();
    Tap(CentreOf("Retry Button"));
    EXPECT_EQ(Mode().GetCurrentPhase(), GamePhase::GAME);
    EXPECT_TRUE(Shown("In Game"));
    // The level id counts from 0, so 0 here is still the first level.
    EXPECT_EQ(StarterKit::Progression::PlayerLevelId(), 0) << "a lost level is played again";
}

TEST_F(UiScreens, TheUpgradeMenuShowsFromTheSecondLevelOn)
{
    Frame();
    EXPECT_TRUE(Shown("Main Menu"));
    EXPECT_FALSE(Shown("Upgrades")) << "the very first level shows no upgrades";
    PressPlay();
    Mode().EndGame(true);
    Seconds(8.0f);
    Tap(CentreOf("Continue Button"));
    EXPECT_TRUE(Shown("Upgrades"));
    // One win moves the player on by one level, and the label counts from 1, so the second level
    // reads 2.
    EXPECT_EQ(Label("Level"), "LEVEL 2");
}

// 12 kills at a reward of 5 a kill, multiplier 3: the labels read 12, then 60, then 180 once the
// reel has stopped; the multiplier is paid once then, and the buttons come last.
TEST_F(UiScreens, TheSuccessRevealShowsKillsCoinsReelThenButtons)
{
    // The upgrade is stored before the first frame, so it is in place whenever the scene first
    // reads it.
    engine::PlayerPrefs::SetInt("Reward", 16); // 1 + 16 × 0.25 = 5 a kill
    // The expected 180 and the 120 paid both depend on 3 being the multiplier that is drawn; a
    // draw of 2 would give 120 and 60.
    RandomMultiplier onlyThree({Multiplier{2, 0}, Multiplier{3, 1}});
    Frame();
    PressPlay();
    Mode().m_RandomEndRewardMultiplier = &onlyThree;
    Mode().KillCount = 12;
    Mode().EndGame(true);
    // `EndGame` has already paid the base 12 × 5 = 60 by now, so the later difference is only the
    // multiplier's part: 180 - 60 = 120.
    const int32_t afterBase = IncrementalCurrency::GetCurrency();
    Frame();
    ASSERT_TRUE(Shown("Success"));
    // Both labels must be on screen but blank at the first frame, so that the loop below sees each
    // value arrive as a change from "".
    EXPECT_EQ(Label("Score"), "");
    EXPECT_EQ(Label("Coins"), "");
    EXPECT_FALSE(Shown("Continue Button"));
    EXPECT_FALSE(Shown("Video Button"));
    EXPECT_FALSE(Shown("Reel"));

    // Record every change of the two labels and of what is on screen, frame by frame.
    std::vector<std::string> steps;
    std::string score, coins;
    bool reel = false, buttons = false;
    int32_t paidAt = -1;
    // Ten seconds of frames, more than the reveal needs, so a second payment or a late extra label
    // change would also be caught.
    for (int frame = 0; frame < 60 * 10; ++frame)
    {
        Frame();
        if (Label("Score") != score)
            steps.push_back("score " + (score = Label("Score")));
        if (Label("Coins") != coins)
            steps.push_back("coins " + (coins = Label("Coins")));
        // The assignment inside the condition keeps `reel` up to date in both directions, but its
        // value is true only on appearing. A reel that disappears is noted without adding a step.
        // The buttons below are followed the same way.
        if (Shown("Reel") != reel && (reel = Shown("Reel")))
            steps.push_back("reel");
        // Only the first change of the currency becomes a step; the total checked after the loop
        // catches any later one. As the coins label is compared earlier in the same pass, "paid
        // 120" ahead of "coins 180" means the payment came in an earlier frame than the new label.
        if (IncrementalCurrency::GetCurrency() != afterBase && paidAt < 0)
        {
            paidAt = frame;
            steps.push_back("paid " + std::to_string(IncrementalCurrency::GetCurrency() - afterBase));
        }
        if (Shown("Continue Button") != buttons && (buttons = Shown("Continue Button")))
            steps.push_back(std::string("buttons") + (Shown("Video Button") ? " with video" : ""));
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"score 12", "coins 60", "reel", "paid 120", "coins 180", "buttons with video"}));
    EXPECT_EQ(IncrementalCurrency::GetCurrency(), afterBase + 120) << "the multiplier is paid once";

    // Shown again in the same won level, the reveal runs again but pays nothing more.
    engine::GameObject* screen = scene().FindObjectOfType<SuccessScreen>(true)->gameObject();
    // Switching the object off and on enables the screen again without ending the level a second
    // time, which separates replaying the reveal from earning its reward.
    screen->SetActive(false);
    screen->SetActive(true);
    Seconds(10.0f);
    EXPECT_EQ(Label("Coins"), "180");
    EXPECT_EQ(IncrementalCurrency::GetCurrency(), afterBase + 120);
    // The multiplier is a local of this test, while the mode lives until `TearDown`. The pointer
    // is cleared so that the mode does not keep the address of a destroyed object.
    Mode().m_RandomEndRewardMultiplier = nullptr;
}

// After the reveal of 12 × 5 × 3, a watched video with a multiplier of 3 reads 540, pays
// 180 × 2 = 360 more, and further videos of the same won level pay nothing.
TEST_F(UiScreens, TheVideoMultiplierIsPaidOncePerWonLevel)
{
    engine::PlayerPrefs::SetInt("Reward", 16);
    RandomMultiplier onlyThree({Multiplier{3, 1}});
    Frame();
    PressPlay();
    Mode().m_RandomEndRewardMultiplier = &onlyThree;
    Mode().m_RVMultiplier = 3;
    Mode().KillCount = 12;
    Mode().EndGame(true);
    Seconds(8.0f);
    ASSERT_TRUE(Shown("Video Button"));
    CoinMultiplierButton* video = scene().FindObjectOfType<CoinMultiplierButton>(true);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->m_Text->text(), "X3 REWARD");
    video->m_DisableAfterWatch = false; // a button that stays up must still pay once
    // Taken after the reveal, so it already holds the full 180 and the difference below is the
    // video's payment alone: 180 × 3 - 180 = 360.
    const int32_t before = IncrementalCurrency::GetCurrency();

    Tap(CentreOf("Video Button"));
    // The first video has not been finished yet, since `services` still holds its callback.
    Tap(CentreOf("Video Button"));
    EXPECT_EQ(services.shown, 1) << "a second press while the video shows asks for none";
    services.Finish(true);
    Seconds(1.0f);
    EXPECT_EQ(Label("Coins"), "540");
    EXPECT_EQ(IncrementalCurrency::GetCurrency(), before + 360);

    Tap(CentreOf("Video Button"));
    services.Finish(true);
    Seconds(1.0f);
    // The button did ask for a second video and it was watched to the end, so the unchanged total
    // shows that the payment itself is limited, not merely the press.
    EXPECT_EQ(services.shown, 2);
    EXPECT_EQ(IncrementalCurrency::GetCurrency(), before + 360) << "the same won level pays its video once";
    Mode().m_RandomEndRewardMultiplier = nullptr;
}

TEST_F(UiScreens, TheSettingsPanelTogglesAndStoresVibrations)
{
    // Stored before the first frame, so the panel starts from a known state: vibrations on and no
    // off mark.
    engine::PlayerPrefs::SetInt(VarnockGameMode::HAPTIC_KEY, 1);
    Frame();
    Frame();
    SettingsMenuControl* settings = scene().FindObjectOfType<SettingsMenuControl>(true);
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->IsVisible()) << "the panel starts closed";
    // `services.gdpr` is true by default, which is what brings this button up.
    EXPECT_TRUE(Shown("Privacy Button")) << "the consent regulation applies here";
    Tap(CentreOf("Settings Button"));
    ASSERT_TRUE(settings->IsVisible());
    EXPECT_FALSE(Shown("Off Mark"));

    Tap(CentreOf("Vibration Toggle"));
    EXPECT_FALSE(VarnockGameMode::IsHapticEnabled());
    // The default of -1 tells a stored 0 from a key that was never written. The same default is
    // used for the sound and music keys.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(VarnockGameMode::HAPTIC_KEY, -1), 0);
    EXPECT_TRUE(Shown("Off Mark"));
    Tap(CentreOf("Vibration Toggle"));
    EXPECT_TRUE(VarnockGameMode::IsHapticEnabled());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(VarnockGameMode::HAPTIC_KEY, -1), 1);
    EXPECT_FALSE(Shown("Off Mark"));

    Tap(CentreOf("Close Button"));
    EXPECT_FALSE(settings->IsVisible());
    // Closed, it lets the play button through.
    PressPlay();
    EXPECT_EQ(Mode().GetCurrentPhase(), GamePhase::GAME);
}

TEST_F(UiScreens, TheSettingsPanelSwitchesSoundAndMusicApartAndStoresThem)
{
    Frame();
    Frame();
    SettingsMenuControl* settings = scene().FindObjectOfType<SettingsMenuControl>(true);
    ASSERT_NE(settings, nullptr);
    Tap(CentreOf("Settings Button"));
    ASSERT_TRUE(settings->IsVisible());
    struct Case
    {
        const char* toggle;
        SoundSwitch which;
        SoundSwitch other;
        const char* key;
    };
    // Both switches must be on when a case starts. Each case taps its toggle twice and so leaves
    // it on for the next, which the assertion at the top of the loop confirms.
    for (const Case& c : {Case{"Sound Toggle", SoundSwitch::SOUND, SoundSwitch::MUSIC, SoundSettings::SOUND_KEY},
                          Case{"Music Toggle", SoundSwitch::MUSIC, SoundSwitch::SOUND, SoundSettings::MUSIC_KEY}})
    {
        SCOPED_TRACE(c.toggle);
        ASSERT_TRUE(SoundSettings::IsOn(c.which));
        Tap(CentreOf(c.toggle));
        EXPECT_FALSE(SoundSettings::IsOn(c.which));
        // Only the tapped switch may change; this would fail if both toggles wrote to one shared
        // setting.
        EXPECT_TRUE(SoundSettings::IsOn(c.other)) << "each switch alone";
        EXPECT_EQ(engine::PlayerPrefs::GetInt(c.key, -1), 0);
        Tap(CentreOf(c.toggle));
        EXPECT_TRUE(SoundSettings::IsOn(c.which));
        EXPECT_EQ(engine::PlayerPrefs::GetInt(c.key, -1), 1);
    }
}

TEST_F(UiScreens, TheHudFollowsFeverAndTheArmy)
{
    Frame();
    PressPlay();
    Frame();
    EXPECT_FALSE(Shown("Hint")) << "no fever hint before the fever is ready";
    PlayerFever* fever = game->Shooter()->GetComponent<PlayerFever>();
    fever->EnableFever();
    Frame();
    EXPECT_TRUE(Shown("Hint"));
    fever->TriggerFeverBehaviour();
    Frame();
    EXPECT_FALSE(Shown("Hint"));

    // The army is emptied and a frame is run before counting, so the units found after the burst
    // are new ones and not the starting crowd.
    game->Allies()->ClearUnits();
    Frame();
    const int32_t before = game->Allies()->CurrentUnitCount();
    // A burst: hold, then release.
    const engine::Vector2 finger{270, 400};
    Down(finger);
    Seconds(0.6f);
    Up(finger);
    Seconds(0.6f);
    ASSERT_GT(game->Allies()->CurrentUnitCount(), before);
    std::vector<engine::Text*> texts;
    scene().FindObjectsOfType<engine::Text>(texts, true);
    std::string army;
    // The name "Value" is not unique, as the bonus timer has a child called that too, so the
    // parent's name has to pick out the army's label.
    for (engine::Text* text : texts)
        if (text->gameObject()->GetName() == "Value" && text->transform()->parent()->gameObject()->GetName() == "Army")
            army = text->text();
    EXPECT_EQ(army, std::to_string(game->Allies()->CurrentUnitCount()));
}

TEST_F(UiScreens, TheBonusTimerShowsMinutesAndSeconds)
{
    Frame();
    PressPlay();
    engine::GameObject* timer = nullptr;
    std::vector<engine::RectTransform*> rects;
    // The timer is inactive in a normal level, so the search has to include inactive objects;
    // `Shown` could only say that it is not visible.
    scene().FindObjectsOfType<engine::RectTransform>(rects, true);
    for (engine::RectTransform* rect : rects)
        if (rect->gameObject()->GetName() == "Bonus Timer")
            timer = rect->gameObject();
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->activeSelf()) << "a normal level shows the score, not the timer";
    // The object is switched on by hand, without a bonus level, so that only the display and its
    // event are tested.
    timer->SetActive(true);
    Frame();
    engine::Text* value = nullptr;
    std::vector<engine::Text*> texts;
    timer->GetComponentsInChildren<engine::Text>(texts, true);
    for (engine::Text* text : texts)
        if (text->gameObject()->GetName() == "Value")
            value = text;
    ASSERT_NE(value, nullptr);
    // 75 gives 1 minute and 15 seconds, 5 needs its leading zero, and 0 must still print in full.
    // The 30 after the 0 shows that the label also follows a timer that starts again.
    for (const auto& [seconds, shown] : std::vector<std::pair<int32_t, std::string>>{{75, "1:15"}, {5, "0:05"}, {0, "0:00"}, {30, "0:30"}})
    {
        VarnockGameMode::onBonusLevelTimerUpdated.Invoke(seconds);
        // No frame runs between the event and this check, so the label has to be rewritten within
        // the event's own call.
        EXPECT_EQ(value->text(), shown);
    }
}

// A screen first shown long after the scene started sits where its prefab places it: the HUD's
// round counter 110 reference units below the top, the fever gauge 190 above the bottom (at
// 540 × 960, half the 1080 × 1920 reference).
TEST_F(UiScreens, AScreenShownLateSitsWhereItsPrefabPlacesIt)
{
    // Half a second passes with the HUD hidden, which makes this its first showing in a scene that
    // is already running.
    Frames(30);
    PressPlay();
    Frame();
    // Rectangles are read straight from the objects below, so the layout has to be brought up to
    // date first.
    engine::Canvas::ForceUpdateCanvases(&scene());
    std::vector<engine::RectTransform*> rects;
    scene().FindObjectsOfType<engine::RectTransform>(rects, true);
    int checked = 0;
    for (engine::RectTransform* rect : rects)
    {
        const engine::UiRect r = rect->ScreenRect();
        if (rect->gameObject()->GetName() == "Round")
        {
            ++checked;
            // Screen y grows upwards from the bottom, so the gap at the top is the height less the
            // rectangle's upper edge: 110 × 0.5 = 55 pixels.
            EXPECT_NEAR(960.0f - (r.y + r.height), 55.0f, 1.0f) << "the round counter";
        }
        if (rect->gameObject()->GetName() == "Fever")
        {
            ++checked;
            // The lower edge is already the distance from the bottom: 190 × 0.5 = 95 pixels.
            EXPECT_NEAR(r.y, 95.0f, 1.0f) << "the fever gauge";
        }
    }
    // One of each is required; without this count a renamed or missing object would let the test
    // pass unchecked.
    EXPECT_EQ(checked, 2);
}

// Milestones at 100, 400, 1000 kills (the test's own gaps 100, 300, 600), measured from 0. The bar fills from the total before the
// level to the total after it, against the milestone that was next before the level, and stops at
// 100 % when the level reaches it; the main menu then shows the bonus level full.
struct FillCase
{
    // Kills stored from earlier levels; `kills` is what the tested level adds.
    int32_t before;
    int32_t kills;
    // The label's text when the bar first shows and when it has stopped. Fractions are cut off:
    // from 100 with 150 more, the next milestone is 400, so it runs from 100 / 400 = 25 % to 250 /
    // 400 = 62.5 %, shown as "62%".
    const char* first;
    const char* last;
};
class ProgressionFill : public UiScreens, public ::testing::WithParamInterface<FillCase>
{
};
TEST_P(ProgressionFill, RunsFromTheTotalBeforeToTheTotalAfter)
{
    engine::PlayerPrefs::SetInt("KillCount", GetParam().before);
    Frame();
    ASSERT_NE(PersistentObjectiveManager::Instance(), nullptr);
    // These are gaps, not totals. They are replaced once the manager exists but before the level
    // ends, so the reveal measures against them.
    PersistentObjectiveManager::Instance()->m_MileStones = {100, 300, 600};
    PressPlay();
    Mode().KillCount = GetParam().kills;
    Mode().EndGame(true);
    std::vector<std::string> shown;
    for (int frame = 0; frame < 60 * 9; ++frame)
    {
        Frame();
        engine::Text* percentage = nullptr;
        std::vector<engine::Text*> texts;
        // Only active labels count here, so nothing is recorded until a screen with a percentage
        // is showing.
        scene().FindObjectsOfType<engine::Text>(texts, false);
        for (engine::Text* text : texts)
            if (text->gameObject()->GetName() == "Percentage")
                percentage = text;
        // Equal neighbours are dropped, leaving one entry for each change of the text.
        if (percentage && (shown.empty() || shown.back() != percentage->text()))
            shown.push_back(percentage->text());
        if (Shown("Continue Button"))
            break;
    }
    // A start and an end alone would also fit a bar that jumps, so at least one value between them
    // is required.
    ASSERT_GE(shown.size(), 3u) << "the bar fills over several frames";
    EXPECT_EQ(shown.front(), GetParam().first);
    EXPECT_EQ(shown.back(), GetParam().last);
    for (std::size_t i = 1; i < shown.size(); ++i)
        EXPECT_LT(std::stoi(shown[i - 1]), std::stoi(shown[i])) << "the bar only rises";
}
INSTANTIATE_TEST_SUITE_P(Totals, ProgressionFill,
                         ::testing::Values(FillCase{30, 15, "30%", "45%"}, FillCase{90, 15, "90%", "100%"},
                                           FillCase{100, 150, "25%", "62%"}));

TEST_F(UiScreens, WithTheBonusLevelPendingTheMenuBarIsFull)
{
    // 90 + 15 = 105 passes the first milestone at 100, so the next level is the bonus level and
    // the bar stays at 100 % instead of showing 105 of 400.
    engine::PlayerPrefs::SetInt("KillCount", 90);
    Frame();
    ASSERT_NE(PersistentObjectiveManager::Instance(), nullptr);
    PersistentObjectiveManager::Instance()->m_MileStones = {100, 300, 600};
    PressPlay();
    Mode().KillCount = 15;
    Mode().EndGame(true);
    Seconds(8.0f);
    Tap(CentreOf("Continue Button"));
    EXPECT_TRUE(Mode().IsBonusLevel());
    EXPECT_EQ(Label("Percentage"), "100%");
}

// The play button takes a press wherever it is drawn: across its whole rounded face at the scale
// its pulse has at that moment, up to a few pixels from its outline, and through a whole pulse; a
// real tap at its left end starts the level.
TEST_F(UiScreens, ThePlayButtonTakesAPressWhereverItIsDrawn)
{
    Frame();
    ASSERT_TRUE(Shown("Play Button"));
    engine::RectTransform* button = nullptr;
    std::vector<engine::RectTransform*> rects;
    scene().FindObjectsOfType<engine::RectTransform>(rects, true);
    for (engine::RectTransform* rect : rects)
        if (rect->gameObject()->GetName() == "Play Button")
            button = rect;
    ASSERT_NE(button, nullptr);
    auto onButton = [&](engine::Vector2 p) {
        // The raycast gives the graphic that would take the press. Walking up its parents lets a
        // label on the button count as the button, while anything lying over it from elsewhere, or
        // no hit at all, counts as a miss.
        const engine::Graphic* hit = game->Events().Raycast(p);
        for (const engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
            if (t == button->transform())
                return true;
        return false;
    };
    int misses = 0, checked = 0;
    // Ten samples, 8 frames apart, cover 80 frames or about 1.33 s, slightly more than one pulse.
    // The step must match the `Frames(8)` at the end of the loop.
    for (int frame = 0; frame < 80; frame += 8) // the pulse lasts 1.2 s
    {
        engine::Canvas::ForceUpdateCanvases(&scene());
        engine::Vector3 corners[4];
        button->GetWorldCorners(corners); // as drawn: with the pulse's scale
        const float x0 = corners[0].x, y0 = corners[0].y, x1 = corners[2].x, y1 = corners[2].y;
        // The ends are half discs, so their radius is half the drawn height. The inset keeps the
        // points 3 pixels inside the outline, where rounding cannot decide the result.
        const float radius = (y1 - y0) * 0.5f, inset = 3.0f;
        for (int i = 0; i <= 16; ++i)
            for (int j = 0; j <= 6; ++j)
            {
                const engine::Vector2 p(x0 + inset + (x1 - x0 - 2 * inset) * i / 16.0f, y0 + inset + (y1 - y0 - 2 * inset) * j / 6.0f);
                // Inside the drawn face: the rounded ends are half discs.
                const float cx = std::clamp(p.x, x0 + radius, x1 - radius);
                // `cx` is the nearest point on the middle line between the centres of the two
                // ends, which needs a button at least as wide as it is high. For a face of 200 ×
                // 60 from the origin, the point (3, 3) is about 38 from (30, 30), beyond 27, and
                // is skipped; (3, 30) is exactly 27 away and is kept.
                if (glm::distance(p, engine::Vector2(cx, (y0 + y1) * 0.5f)) > radius - inset)
                    continue;
                ++checked;
                if (!onButton(p))
                {
                    ++misses;
                    ADD_FAILURE() << "a press at (" << p.x << ", " << p.y << ") misses the button drawn from (" << x0 << ", "
                                  << y0 << ") to (" << x1 << ", " << y1 << ")";
                }
            }
        Frames(8);
    }
    // Each sample tries 17 × 7 = 119 points, 1190 in all. This guards against a face so small or
    // wrongly measured that nearly every point is skipped and no miss could show.
    EXPECT_GT(checked, 500);
    EXPECT_EQ(misses, 0);

    engine::Vector3 corners[4];
    // Read again because the pulse has moved on since the last sample.
    button->GetWorldCorners(corners);
    // Half the height in from the left edge, at mid height, is the centre of the left half disc.
    Tap({corners[0].x + 0.5f * (corners[2].y - corners[0].y), (corners[0].y + corners[2].y) * 0.5f});
    EXPECT_EQ(Mode().GetCurrentPhase(), GamePhase::GAME);
}
