// The level run in the real game scene: the main menu, play, the end of a level and its rewards,
// and the mended sequences where a level could pay twice.
#include "game/flow/GameSceneFixture.h"
#include "game/flow/Progression.h"
#include "game/flow/VarnockEventHandler.h"

#include "engine/platform/Haptics.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/Player.h"
#include "game/economy/IncrementalCurrency.h"
#include "game/economy/IncrementalData.h"
#include "game/economy/RandomMultiplier.h"
#include "game/level/LevelChunk.h"
#include "game/level/LevelDesignChunk.h"

using StarterKit::GamePhase;
using StarterKit::GameSubPhase;
using IncrementalFramework::IncrementalCurrency;

namespace
{
// The shipped reward upgrade pays 1 coin per kill plus 0.25 per step: step 2 is 1.5 per kill.
void SetRewardPerKillToOneAndAHalf()
{
    engine::PlayerPrefs::SetInt("Reward", 2);
}

TEST_F(GameSceneFixture, TheGameOpensInTheMainMenuWithTheShooterAtRest)
{
    Frame();
    EXPECT_EQ(Mode().GetCurrentPhase(), GamePhase::MAIN_MENU);
    EXPECT_EQ(SubPhase(), GameSubPhase::NONE);
    EXPECT_FALSE(Mode().IsPlaying());
    EXPECT_FALSE(Mode().IsCountingKill());
    EXPECT_TRUE(GameInput::Instance()->IsDisabled()) << "no press charges a shot in the main menu";
    EXPECT_TRUE(game->Shooter()->FreezeShot());
    EXPECT_TRUE(game->Shooter()->Center());
    EXPECT_TRUE(Shown("Main Menu"));
    EXPECT_FALSE(Shown("In Game"));
    EXPECT_FALSE(Shown("Success"));
    EXPECT_FALSE(Shown("Failure"));
}

TEST_F(GameSceneFixture, ThePlayButtonStartsTheFirstArena)
{
    Frame();
    PressPlay();
    EXPECT_EQ(Mode().GetCurrentPhase(), GamePhase::GAME);
    EXPECT_EQ(SubPhase(), GameSubPhase::ROUND_PLAY);
    EXPECT_TRUE(Mode().IsPlaying());
    EXPECT_TRUE(Mode().IsCountingKill());
    EXPECT_FALSE(Mode().IsInTransition);
    EXPECT_EQ(Mode().CurrentChunkID, 0);
    EXPECT_FALSE(GameInput::Instance()->IsDisabled());
    EXPECT_FALSE(game->Shooter()->FreezeShot());
    EXPECT_TRUE(Shown("In Game"));
    EXPECT_FALSE(Shown("Main Menu"));
}

TEST_F(GameSceneFixture, ALostLevelPaysItsBaseRewardAndLeavesThePlayerLevel)
{
    SetRewardPerKillToOneAndAHalf();
    Frame();
    const int32_t before = IncrementalCurrency::GetCurrency();
    PressPlay();
    Mode().KillCount = 7;
    Mode().EndGame(false);
    EXPECT_EQ(Mode().GetCurrentPhase(), GamePhase::FAILURE);
    EXPECT_EQ(SubPhase(), GameSubPhase::NONE);
    EXPECT_EQ(IncrementalCurrency::GetCurrency(), before + 10) << "floor(1.5 × 7)";
    EXPECT_EQ(StarterKit::Progression::PlayerLevelId(), 0);
    EXPECT_TRUE(Shown("Failure"));
}

// A level ends once: whichever end comes second (a bonus countdown reaching 0 after the last arena
// was reached, or the reverse; a loss after a win) pays nothing, registers nothing and leaves the
// phase of the first.
struct SecondEnd
{
    bool first, second;
};
class EndGameTwice : public GameSceneFixture, public ::testing::WithParamInterface<SecondEnd>
{
};
TEST_P(EndGameTwice, PaysAndRaisesThePlayerLevelOnce)
{
    SetRewardPerKillToOneAndAHalf();
    Frame();
    const int32_t before = IncrementalCurrency::GetCurrency();
    PressPlay();
    Mode().KillCount = 7;
    Mode().EndGame(GetParam().first);
    Mode().EndGame(GetParam().second);
    Seconds(7.0f); // the success screen pays the drawn multiplier when its reel stops
    EXPECT_EQ(Mode().GetCurrentPhase(), GetParam().first ? GamePhase::SUCCESS : GamePhase::FAILURE);
    // A win's success panel pays the drawn multiplier on top: base × m in all.
    const int32_t paid = GetParam().first ? 10 * Mode().LastRewardMultiplierAmount() : 10;
    EXPECT_EQ(IncrementalCurrency::GetCurrency(), before + paid) << "the level is paid once";
    EXPECT_EQ(StarterKit::Progression::PlayerLevelId(), GetParam().first ? 1 : 0);
}
INSTANTIATE_TEST_SUITE_P(BothOrders, EndGameTwice,
                         ::testing::Values(SecondEnd{true, true}, SecondEnd{true, false}, SecondEnd{false, true}));

// 1.5 per kill, 7 kills: base 10, paid at the end; the success screen pays the drawn ×3 (20 more,
// "CurrencyGain" 30) and a watched video ×2 (30 more, "CurrencyGain" 60).
TEST_F(GameSceneFixture, AWonLevelPaysItsBaseThenTheDrawnMultiplierThenTheVideo)
{
    SetRewardPerKillToOneAndAHalf();
    RandomMultiplier onlyThree({Multiplier{3, 1}});
    Frame();
    Mode().m_RandomEndRewardMultiplier = &onlyThree;
    std::vector<int32_t> payments;
    const engine::ReceiverId id =
        IncrementalCurrency::onCurrencyChanged.Add([&](int32_t, int32_t difference) { payments.push_back(difference); });
    PressPlay();
    Mode().KillCount = 7;
    Mode().EndGame(true);
    Seconds(7.0f); // the success screen pays the drawn multiplier when its reel stops
    EXPECT_EQ(Mode().LastRewardMultiplierAmount(), 3);
    EXPECT_EQ(payments, (std::vector<int32_t>{10, 20})) << "the base at the end, the multiplier as the success panel shows";
    EXPECT_EQ(engine::PlayerPrefs::GetInt(VarnockGameMode::CURRENCY_GAIN_KEY, -1), 30);
    Mode().GiveRVRewardMultiplier();
    EXPECT_EQ(payments, (std::vector<int32_t>{10, 20, 30}));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(VarnockGameMode::CURRENCY_GAIN_KEY, -1), 60);
    IncrementalCurrency::onCurrencyChanged.Remove(id);
    Mode().m_RandomEndRewardMultiplier = nullptr;
}

// A mode left without a multiplier list wins at ×1: the success screen's payment of base × (m − 1)
// must not take back the base just paid (an empty draw would be ×0), nor repeat an earlier level's
// factor.
TEST_F(GameSceneFixture, AWinWithNoMultiplierListIsPaidItsBaseOnce)
{
    SetRewardPerKillToOneAndAHalf();
    RandomMultiplier onlyThree({Multiplier{3, 1}});
    Frame();
    Mode().m_RandomEndRewardMultiplier = &onlyThree;
    PressPlay();
    Mode().EndGame(true); // an earlier win drew ×3
    ASSERT_EQ(Mode().LastRewardMultiplierAmount(), 3);
    Mode().GoHome();
    Mode().m_RandomEndRewardMultiplier = nullptr;
    const int32_t before = IncrementalCurrency::GetCurrency();
    PressPlay();
    Mode().KillCount = 7;
    Mode().EndGame(true);
    EXPECT_EQ(Mode().LastRewardMultiplierAmount(), 1);
    Mode().GiveRandomlyMultipliedReward();
    EXPECT_EQ(IncrementalCurrency::GetCurrency(), before + 10);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(VarnockGameMode::CURRENCY_GAIN_KEY, -1), 10);
}

TEST_F(GameSceneFixture, HomeAfterAWonLevelBuildsTheNextOneInTheMainMenu)
{
    Frame();
    PressPlay();
    Mode().EndGame(true);
    EXPECT_TRUE(Shown("Success"));
    Seconds(7.0f); // the continue button shows once the reveal is over
    // Where the layout puts it: its centre 305 of 1920 reference units up from the bottom, on a
    // 960-pixel screen (a screen first shown in the middle of the game is laid out like the first).
    EXPECT_NEAR(CentreOf("Continue Button").y, 152.5f, 1.0f);
    Tap(CentreOf("Continue Button"));
    EXPECT_EQ(Mode().GetCurrentPhase(), GamePhase::MAIN_MENU);
    EXPECT_EQ(StarterKit::Progression::PlayerLevelId(), 1);
    EXPECT_EQ(Mode().KillCount, 0);
    EXPECT_EQ(Mode().CurrentChunkID, 0);
    EXPECT_TRUE(Shown("Main Menu"));
    EXPECT_TRUE(GameInput::Instance()->IsDisabled());
}

TEST_F(GameSceneFixture, TheLevelTextHasAtLeastThreeDigits)
{
    Frame();
    for (const auto& [level, text] : std::vector<std::pair<int32_t, std::string>>{{0, "000"}, {7, "007"}, {1234, "1234"}})
    {
        StarterKit::Progression::OverridePlayerLevel(level);
        EXPECT_EQ(Mode().GetProgressionEventLevel(), text);
    }
}

struct HapticCase
{
    engine::RuntimePlatform platform;
    int stored; // -1: nothing stored
    bool enabled;
};
class HapticPreference : public GameSceneFixture, public ::testing::WithParamInterface<HapticCase>
{
};
TEST_P(HapticPreference, IsReadFromTheStoreWithAPlatformDefault)
{
    engine::PlatformInfo::SetPlatform(GetParam().platform);
    if (GetParam().stored >= 0)
        engine::PlayerPrefs::SetInt(VarnockGameMode::HAPTIC_KEY, GetParam().stored);
    EXPECT_EQ(VarnockGameMode::IsHapticEnabled(), GetParam().enabled);
}
INSTANTIATE_TEST_SUITE_P(Platforms, HapticPreference,
                         ::testing::Values(HapticCase{engine::RuntimePlatform::Android, -1, false},
                                           HapticCase{engine::RuntimePlatform::IPhonePlayer, -1, true},
                                           HapticCase{engine::RuntimePlatform::LinuxPlayer, -1, true},
                                           HapticCase{engine::RuntimePlatform::Android, 1, true},
                                           HapticCase{engine::RuntimePlatform::LinuxPlayer, 0, false}));

TEST_F(GameSceneFixture, WritingTheHapticPreferenceStoresItAndSwitchesHaptics)
{
    VarnockGameMode::SetHapticEnabled(false);
    EXPECT_FALSE(engine::Haptics::HapticsAllowed());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(VarnockGameMode::HAPTIC_KEY, -1), 0);
    VarnockGameMode::SetHapticEnabled(true);
    EXPECT_TRUE(engine::Haptics::HapticsAllowed());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(VarnockGameMode::HAPTIC_KEY, -1), 1);
}
} // namespace

namespace
{
// The events the analytics client received, by name (custom events) or "status:level:score"
// (progression events), oldest first.
std::vector<std::string> Events(const AnalyticsClient& analytics)
{
    std::vector<std::string> out;
    for (const AnalyticsEvent& e : analytics.Events())
    {
        if (e.kind == AnalyticsEvent::Kind::Custom)
            out.push_back(e.name);
        else
            out.push_back(std::string(ToString(e.status)) + ":" + (e.progression.empty() ? "" : e.progression[0]) +
                          (e.score ? ":" + std::to_string(*e.score) : ""));
    }
    return out;
}

TEST_F(GameSceneFixture, ALostLevelReportsItsEndWhereThePlayerWasBeatenAndItsGainAtOnce)
{
    SetRewardPerKillToOneAndAHalf();
    Frame();
    PressPlay();
    Mode().KillCount = 7;
    m_Analytics.ClearEvents();
    Mode().OnPlayerLineCrossed();
    ASSERT_EQ(Mode().GetCurrentPhase(), GamePhase::FAILURE);
    const std::string arena = Mode().CurrentChunk()->LDChunk->gameObject()->GetName();
    EXPECT_EQ(Events(m_Analytics), (std::vector<std::string>{"Fail:000:7", "PlayerKilled:" + arena, "CurrencyPerLevel:10"}));
}

TEST_F(GameSceneFixture, AStartAndAWinAreReportedUnderTheSameLevelText)
{
    StarterKit::Progression::OverridePlayerLevel(3);
    Frame();
    m_Analytics.ClearEvents();
    PressPlay();
    Mode().KillCount = 5;
    Mode().EndGame(true);
    EXPECT_EQ(Events(m_Analytics), (std::vector<std::string>{"Start:003", "Complete:003:5"}));
    EXPECT_EQ(StarterKit::Progression::PlayerLevelId(), 4) << "raised after the end was reported";
}

// A won level's gain waits in the store and is reported at the next main menu, once, even after
// a restart of the game.
TEST_F(GameSceneFixture, APendingGainIsReportedAtTheNextMainMenuOnce)
{
    engine::PlayerPrefs::SetInt(VarnockGameMode::CURRENCY_GAIN_KEY, 60);
    engine::PlayerPrefs::SetInt(VarnockGameMode::BONUS_CURRENCY_GAIN_KEY, 25);
    Frame(); // the first main menu
    EXPECT_EQ(Events(m_Analytics), (std::vector<std::string>{"CurrencyPerLevel:60", "BonusCurrency:25"}));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(VarnockGameMode::CURRENCY_GAIN_KEY));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(VarnockGameMode::BONUS_CURRENCY_GAIN_KEY));
    m_Analytics.ClearEvents();
    PressPlay();
    Mode().EndGame(false);
    m_Analytics.ClearEvents();
    Tap(CentreOf("Home Button"));
    ASSERT_EQ(Mode().GetCurrentPhase(), GamePhase::MAIN_MENU);
    EXPECT_EQ(Events(m_Analytics), std::vector<std::string>{});
}

// Buying step 3 of the reward upgrade at player level 12.
TEST_F(GameSceneFixture, ABoughtUpgradeIsReportedWithItsStepAndThePlayerLevel)
{
    StarterKit::Progression::OverridePlayerLevel(12);
    engine::PlayerPrefs::SetInt("Reward", 2);
    IncrementalCurrency::SetCurrency(100000);
    Frame();
    m_Analytics.ClearEvents();
    Mode().m_RewardIncremental->Buy();
    EXPECT_EQ(Events(m_Analytics), (std::vector<std::string>{"IncrementationV2:Steps:Reward:0003",
                                                             "IncrementationV2:GameLevels:Reward:012"}));
}
} // namespace
