/*
 * Plays the house adverts and consent screens as a player would: a request goes in through Quenby,
 * frames let real time pass, and a tap on an overlay element ends it. Outcomes are read from the
 * callbacks given with the request, from m_Services->Showing() and from the click counter of the
 * game button underneath. A video counts as watched only after 5 s and an interstitial can be
 * closed only after 2 s, so tests that need either run frames before they tap. An open advert
 * turns a new video away, so it has to be closed before the next one can show.
 */
#include "HouseAdsFixture.h"

#include "engine/loop/Time.h"

#include <vector>

namespace gametest
{
namespace
{
using EOverlay = HouseQuenbyServices::EOverlay;

// ---- rewarded video ----

struct RewardedCase
{
    // Becomes the last part of the generated test name, so it has to be unique and hold only
    // characters that GoogleTest accepts there.
    const char* name;
    double watchSeconds; // real time before the press
    bool claim;          // press the end card's claim button instead of the close cross
    bool expected;
};

// HouseAdsTest already brings in ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class RewardedVideo : public HouseAdsTest, public ::testing::WithParamInterface<RewardedCase>
{
};

TEST_P(RewardedVideo, CallsBackOnceWithWhetherItWasWatchedToTheEnd)
{
    const RewardedCase c = GetParam();
    std::vector<bool> answers;
    ASSERT_TRUE(Quenby::IsRewardedVideoAvailable());
    // The callback keeps a reference to the local vector, which therefore has to outlive the
    // video. A vector rather than a single bool also shows a second answer, should one arrive.
    Quenby::ShowRewardedVideo([&answers](bool watched) { answers.push_back(watched); });
    EXPECT_EQ(m_Services->Showing(), EOverlay::REWARDED_VIDEO);
    RunSeconds(c.watchSeconds);
    EXPECT_TRUE(answers.empty()) << "nothing is answered before the player closes the video";

    EXPECT_TRUE(Tap(c.claim ? Elements().rewardedClaim : Elements().rewardedClose));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], c.expected);
    EXPECT_EQ(m_Services->Showing(), EOverlay::NONE);

    // Nothing more arrives: not from more presses where the buttons were, nor from more frames.
    Tap(Elements().rewardedClose);
    // The elements can still be looked up after closing, so these taps aim at the old button
    // positions; the count below proves that neither press answers again.
    Tap(Elements().rewardedClaim);
    RunSeconds(6.0);
    EXPECT_EQ(answers.size(), 1u);
}

// The cases sit on both sides of the 5 s mark. At 60 frames a second, 4.95 s is 297 frames and
// still unwatched, while 5.0 s is 300 frames and watched. From there on the cross and the claim
// button give the same answer, and waiting longer does not change it.
INSTANTIATE_TEST_SUITE_P(Cases, RewardedVideo,
                         ::testing::Values(RewardedCase{"ClosedAtOnce", 0.0, false, false},
                                           RewardedCase{"ClosedAMomentBeforeTheEnd", 4.95, false, false},
                                           RewardedCase{"ClosedAtTheEnd", 5.0, false, true},
                                           RewardedCase{"ClaimedAtTheEnd", 5.0, true, true},
                                           RewardedCase{"ClaimedLongAfter", 12.0, true, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(HouseAdsTest, RewardedVideoCountsDownInRealTimeWithTheGamePaused)
{
    // A scale other than 1 tells putting the old value back apart from simply resetting to normal
    // speed.
    engine::Time::SetTimeScale(0.75f);
    Frame();
    const float gameTime = engine::Time::time();
    Quenby::ShowRewardedVideo([](bool) {});
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    RunSeconds(2.0);
    EXPECT_EQ(engine::Time::time(), gameTime) << "game time stands still behind the video";
    // After 2 of 5 seconds 3 remain, so the number reads 3 and the ring is filled to 3 / 5 = 0.6.
    // The tolerance allows for the rounding of 120 added frame times.
    EXPECT_EQ(Elements().rewardedNumber.Get()->text(), "3");
    EXPECT_NEAR(Elements().rewardedRing.Get()->fillAmount, 0.6f, 1e-3f);
    EXPECT_FALSE(Elements().rewardedEarned.Get()->gameObject()->activeSelf());
    RunSeconds(3.0);
    EXPECT_TRUE(Elements().rewardedEarned.Get()->gameObject()->activeSelf())
        << "the end card shows at the end";
    EXPECT_FALSE(Elements().rewardedCountdown.Get()->gameObject()->activeSelf());

    Tap(Elements().rewardedClaim);
    EXPECT_EQ(engine::Time::timeScale(), 0.75f) << "the time scale is put back to what it was";
    // One frame is enough to show that game time moves again, as it stood still during the 300
    // frames of the video.
    Frame();
    EXPECT_GT(engine::Time::time(), gameTime);
}

TEST_F(HouseAdsTest, TimeScaleComesBackAfterEveryKindOfEnding)
{
    // Closed early, watched, an interstitial closed, and the scene going away under the video.
    Quenby::ShowRewardedVideo([](bool) {});
    Tap(Elements().rewardedClose);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    Quenby::ShowInterstitial(nullptr, true);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // The close button of an interstitial appears after 2 s; a tap before that would leave the
    // advert up and the time scale at 0.
    RunSeconds(2.0);
    Tap(Elements().interstitialClose);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    int answers = 0;
    bool watched = true;
    Quenby::ShowRewardedVideo(
        [&](bool w)
        {
            ++answers;
            watched = w;
        });
    // Destroying the scene has to end the video by itself, with no tap involved. The fixture's
    // event system was built on this scene and Tap and Frame need it, so from here on the test
    // only reads results.
    m_Loop.reset();
    m_Scene.reset();
    EXPECT_EQ(answers, 1) << "a video whose scene went away is answered";
    EXPECT_FALSE(watched);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(m_Services->Showing(), EOverlay::NONE);
}

TEST_F(HouseAdsTest, NoRewardedVideoWhileAnAdvertShows)
{
    Quenby::ShowBanner();
    EXPECT_TRUE(Quenby::IsRewardedVideoAvailable()) << "the banner strip is no obstacle";

    Quenby::ShowInterstitial(nullptr, true);
    EXPECT_FALSE(Quenby::IsRewardedVideoAvailable());
    // Answers arrive in this order: the video asked for over the interstitial is refused at once
    // (1), the next one opens and stays silent, a third is refused over it (2), and closing the
    // open one after 5 s adds the last (3). That is why answers[2], not answers[1], is the watched
    // one.
    std::vector<bool> answers;
    Quenby::ShowRewardedVideo([&answers](bool watched) { answers.push_back(watched); });
    ASSERT_EQ(answers.size(), 1u) << "a video that cannot show is answered at once";
    EXPECT_FALSE(answers[0]);
    EXPECT_EQ(m_Services->Showing(), EOverlay::INTERSTITIAL) << "the interstitial stays";
    RunSeconds(2.0);
    Tap(Elements().interstitialClose);
    EXPECT_TRUE(Quenby::IsRewardedVideoAvailable());

    Quenby::ShowRewardedVideo([&answers](bool watched) { answers.push_back(watched); });
    EXPECT_FALSE(Quenby::IsRewardedVideoAvailable()) << "nor a second one over the first";
    Quenby::ShowRewardedVideo([&answers](bool watched) { answers.push_back(watched); });
    EXPECT_EQ(answers.size(), 2u);
    RunSeconds(5.0);
    Tap(Elements().rewardedClose);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_TRUE(answers[2]);
    EXPECT_TRUE(Quenby::IsRewardedVideoAvailable());
}

// ---- presses ----

TEST_F(HouseAdsTest, PressesGoToTheOverlayNotTheGameWhileItShows)
{
    // The centre, two opposite corners 10 pixels from the edges, and a point in between on the
    // 1080 x 1920 screen. The game button fills the whole screen, so a gap in the overlay at one
    // of these points would raise m_Clicks.
    const engine::Vector2 points[] = {{540.0f, 960.0f}, {10.0f, 10.0f}, {1070.0f, 1910.0f}, {540.0f, 300.0f}};
    for (EOverlay kind : {EOverlay::REWARDED_VIDEO, EOverlay::INTERSTITIAL})
    {
        if (kind == EOverlay::REWARDED_VIDEO)
            Quenby::ShowRewardedVideo([](bool) {});
        else
            Quenby::ShowInterstitial(nullptr, true);
        for (const engine::Vector2& p : points)
            EXPECT_TRUE(Tap(p)) << ToString(kind) << ": the overlay takes the press at " << p.x << ", "
                                << p.y;
        EXPECT_EQ(m_Game.Get()->m_Clicks, 0) << ToString(kind);
        // Five seconds cover both kinds: the video has reached its end and the interstitial has
        // been showing its cross since 2 s.
        RunSeconds(5.0);
        Tap(kind == EOverlay::REWARDED_VIDEO ? Elements().rewardedClose : Elements().interstitialClose);
        ASSERT_EQ(m_Services->Showing(), EOverlay::NONE);
    }
    Tap({540.0f, 960.0f});
    EXPECT_EQ(m_Game.Get()->m_Clicks, 1) << "with the overlay gone the game hears presses again";
}

TEST_F(HouseAdsTest, TheBannerTakesPressesOnItselfOnly)
{
    Quenby::ShowBanner();
    ASSERT_TRUE(m_Services->IsBannerShown());
    // The banner lies over part of the game button, so this tap must be counted by the banner and
    // not by the game; the tap at the screen centre, outside the strip, must do the opposite.
    Tap(Elements().bannerButton);
    EXPECT_EQ(m_Game.Get()->m_Clicks, 0);
    EXPECT_TRUE(m_Log.Contains(engine::LogLevel::Info, "banner clicked"));
    Tap({540.0f, 960.0f});
    EXPECT_EQ(m_Game.Get()->m_Clicks, 1);
}

// ---- interstitial ----

TEST_F(HouseAdsTest, InterstitialCloseButtonAppearsAfterTwoSeconds)
{
    int completed = 0;
    Quenby::ShowInterstitial([&completed] { ++completed; }, true);
    Frame();
    EXPECT_FALSE(Elements().interstitialClose.Get()->gameObject()->activeSelf());
    // One frame has passed, leaving about 1.98 s, so a reading of 2 means that the number is
    // rounded up.
    EXPECT_EQ(Elements().interstitialWaitNumber.Get()->text(), "2");
    RunSeconds(1.9);
    // Where the cross will be, the countdown takes the press and nothing closes.
    const engine::UiRect wait = Elements().interstitialWait.Get()->ScreenRect();
    Tap(engine::Vector2{wait.x + 0.5f * wait.width, wait.y + 0.5f * wait.height});
    // A direct call is held to the same delay as a press: before the 2 s are over it neither
    // closes the advert nor completes the request.
    m_Services->CloseInterstitial();
    EXPECT_EQ(m_Services->Showing(), EOverlay::INTERSTITIAL);
    EXPECT_EQ(completed, 0);
    // Together with the first frame and the 1.9 s this makes 1 + 114 + 6 = 121 frames, just past
    // the 120 frames of the delay.
    RunSeconds(0.1);
    ASSERT_TRUE(Elements().interstitialClose.Get()->gameObject()->activeSelf());
    Tap(Elements().interstitialAction);
    EXPECT_EQ(m_Services->InterstitialClicks(), 1);
    EXPECT_EQ(m_Services->Showing(), EOverlay::INTERSTITIAL) << "its own button does not close it";
    Tap(Elements().interstitialClose);
    EXPECT_EQ(m_Services->Showing(), EOverlay::NONE);
    EXPECT_EQ(completed, 1);
}

struct PacingStep
{
    int levelsStartedBefore; // levels started before this request (added to the earlier ones)
    double secondsBefore;    // real time passed before this request
    bool ignoreConditions;
    bool shown;
};

// Walks through one long session in which level count and time carry over from step to step. Two
// limits must both be met: more than three levels started, and at least 60 s since the last
// interstitial appeared. The last step shows at exactly 60 s, so that limit is inclusive. Ignoring
// the conditions skips both checks but still restarts the minute.
TEST_F(HouseAdsTest, InterstitialPacingLetsNoneShowInTheFirstThreeLevelsThenOnePerMinute)
{
    const PacingStep steps[] = {
        {0, 0.0, false, false},   // a new player
        {1, 0.0, false, false},   // level 1
        {2, 0.0, false, false},   // level 3
        {0, 120.0, false, false}, // still level 3, however long ago
        {0, 0.0, true, true},     // ignoring the conditions
        {1, 0.0, false, false},   // level 4, but the last one showed 2 s ago (the time to close it)
        {0, 55.0, false, false},  // 57 s after it showed
        {0, 5.0, false, true},    // 62 s after it
        {0, 30.0, false, false},  // 32 s after that one
        {0, 0.0, true, true},     // ignoring the conditions again
        {0, 56.0, false, false},  // 58 s after it: one that ignored the conditions counts as shown
        {0, 2.0, false, true},    // 60 s after it
    };
    int step = 0;
    for (const PacingStep& s : steps)
    {
        // Levels and waiting time are added before the request, so the numbers in a step describe
        // the state that the request meets.
        StartLevels(s.levelsStartedBefore);
        RunSeconds(s.secondsBefore);
        int completed = 0;
        Quenby::ShowInterstitial([&completed] { ++completed; }, s.ignoreConditions);
        EXPECT_EQ(m_Services->Showing() == EOverlay::INTERSTITIAL, s.shown) << "step " << step;
        if (m_Services->Showing() == EOverlay::INTERSTITIAL)
        {
            EXPECT_EQ(completed, 0) << "step " << step << ": a shown advert completes when it closes";
            // The 2 s needed to close the advert count towards the next interval. After the first
            // shown one, 2 + 55 = 57 s is too early and 57 + 5 = 62 s is enough.
            RunSeconds(2.0);
            Tap(Elements().interstitialClose);
        }
        // A refused request completes at once and a shown one when it closes, so a caller waiting
        // to go on hears exactly once either way. The callback refers to a local of this loop
        // pass, so it must have run by now.
        EXPECT_EQ(completed, 1) << "step " << step;
        ++step;
    }
}

TEST_F(HouseAdsTest, PacingAndConsentSurviveARestart)
{
    // Four is the first count past the three levels without interstitials, so the request at the
    // end shows only if the count was stored.
    StartLevels(4);
    m_Services->SetConsentApplies(true);
    Quenby::ShowGDPRBanner();
    ASSERT_EQ(m_Services->Showing(), EOverlay::GDPR_BANNER);
    EXPECT_TRUE(Tap(Elements().consentDecline));
    EXPECT_EQ(m_Services->Showing(), EOverlay::NONE);

    // The next run of the game: a fresh preferences store over the same folder, fresh services.
    engine::PlayerPrefs::Use(nullptr);
    // Assigning here destroys the old store, so PlayerPrefs is detached first and pointed at the
    // new one afterwards.
    m_Prefs = std::make_unique<engine::Preferences>((m_DataFolder / "preferences.json").string());
    engine::PlayerPrefs::Use(m_Prefs.get());
    MakeServices();
    // Set again because it belongs to the services object and not to the preferences; without it
    // the missing banner below would prove nothing about the stored choice.
    m_Services->SetConsentApplies(true);
    EXPECT_EQ(HouseQuenbyServices::StoredConsent(), std::optional<bool>(false));
    Quenby::ShowGDPRBanner();
    EXPECT_EQ(m_Services->Showing(), EOverlay::NONE) << "a stored choice is not asked for again";
    Quenby::ShowInterstitial();
    EXPECT_EQ(m_Services->Showing(), EOverlay::INTERSTITIAL) << "the player is past the first levels";
}

// ---- consent ----

TEST_F(HouseAdsTest, ConsentAppliesAsTheSettingsOrTheCommandLineSay)
{
    struct Case
    {
        bool content;
        std::optional<bool> commandLine;
        bool expected;
    };
    for (const Case& c : {Case{false, std::nullopt, false}, Case{true, std::nullopt, true},
                          Case{false, true, true}, Case{true, false, false}})
    {
        PublisherSettings settings;
        settings.m_GdprApplies = c.content;
        MakeServices(settings);
        // A value given here wins over the settings in both directions: false with true gives
        // true, and true with false gives false. With no value the settings decide.
        if (c.commandLine)
            m_Services->SetConsentApplies(*c.commandLine);
        std::vector<bool> answers;
        Quenby::RequestGdprApplicability([&answers](bool applies) { answers.push_back(applies); });
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], c.expected);
        Quenby::ShowGDPRBanner();
        EXPECT_EQ(m_Services->Showing(), c.expected ? EOverlay::GDPR_BANNER : EOverlay::NONE)
            << "the banner shows only where the regulation applies";
        if (m_Services->Showing() != EOverlay::NONE)
            Tap(Elements().consentAccept);
        // Forgets the choice just made. The second case accepts, and with that answer still stored
        // the third case would show no banner although consent applies.
        engine::PlayerPrefs::DeleteAll();
    }
}

TEST_F(HouseAdsTest, ConsentSettingsStoreTheToggleAndCallBackOnClose)
{
    m_Services->SetConsentApplies(true);
    Quenby::ShowGDPRBanner();
    Tap(Elements().consentAccept);
    ASSERT_EQ(HouseQuenbyServices::StoredConsent(), std::optional<bool>(true));

    int closed = 0;
    Quenby::ShowGDPRSettings([&closed] { ++closed; });
    ASSERT_EQ(m_Services->Showing(), EOverlay::GDPR_SETTINGS);
    EXPECT_EQ(Elements().settingsToggleText.Get()->text(), "ON");
    // The toggle writes the new choice at once, before the screen is closed; closing only adds the
    // callback.
    Tap(Elements().settingsToggle);
    EXPECT_EQ(HouseQuenbyServices::StoredConsent(), std::optional<bool>(false));
    EXPECT_EQ(Elements().settingsToggleText.Get()->text(), "OFF");
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(m_Game.Get()->m_Clicks, 0);
    Tap(Elements().settingsDone);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(m_Services->Showing(), EOverlay::NONE);
    // The screen is already gone, so a press where its cross was must not call back a second time.
    Tap(Elements().settingsClose);
    EXPECT_EQ(closed, 1);

    // Closing with the cross, without a stored choice, stores the one shown (not shared).
    engine::PlayerPrefs::DeleteAll();
    Quenby::ShowGDPRSettings([&closed] { ++closed; });
    Tap(Elements().settingsClose);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(HouseQuenbyServices::StoredConsent(), std::optional<bool>(false));
}

TEST_F(HouseAdsTest, ThePublishersStreamWaitsForConsentWhereTheRegulationApplies)
{
    m_Services->SetConsentApplies(true);
    Quenby::TrackCustomEvent("Before");
    EXPECT_FALSE(m_Log.Contains(engine::LogLevel::Info, "Quenby: event Before"));
    Quenby::ShowGDPRBanner();
    Tap(Elements().consentAccept);
    // Consent holds back only the publisher's stream. The event sent before the choice is not seen
    // there, while the analytics log takes both, which gives the count of 2.
    Quenby::TrackCustomEvent("After");
    EXPECT_TRUE(m_Log.Contains(engine::LogLevel::Info, "Quenby: event After"));
    ASSERT_EQ(m_Analytics.Events().size(), 2u) << "the game's own log keeps both";
}
} // namespace
} // namespace gametest
