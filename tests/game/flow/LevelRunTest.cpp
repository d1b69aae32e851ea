// Whole levels in the game scene: arenas fought and left, the arrivals, the runner section, and
// the sequences where a level ran on after it ended or an arena was started twice.
#include "game/flow/GameSceneFixture.h"
#include "game/flow/Progression.h"

#include "game/camera/MainCamera.h"
#include "game/crowd/ChargedUnitsVisual.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/ObjectPhysic.h"
#include "game/crowd/Player.h"
#include "game/crowd/PlayerLine.h"
#include "game/crowd/PlayerTransporter.h"
#include "game/crowd/RunnerEndLine.h"
#include "game/crowd/RunnerMotion.h"
#include "game/crowd/StaticSpawner.h"
#include "game/crowd/Unit.h"
#include "game/services/Quenby.h"
#include "game/foundation/PoolDatas.h"
#include "engine/physics/Physics.h"
#include "game/economy/IncrementalCurrency.h"
#include "game/economy/RandomMultiplier.h"
#include "game/interactables/AttackableLifeDisplay.h"
#include "game/interactables/BonusLevelChest.h"
#include "game/interactables/WorldLabel.h"
#include "game/level/PersistentObjectiveManager.h"

using StarterKit::GameMode;
using StarterKit::GamePhase;
using StarterKit::GameSubPhase;
using IncrementalFramework::IncrementalCurrency;

namespace
{
// The shipped reward upgrade at step 2: 1.5 coins per kill.
void SetRewardPerKillToOneAndAHalf()
{
    engine::PlayerPrefs::SetInt("Reward", 2);
}

class LevelRun : public GameSceneFixture
{
protected:
    void SetUp() override
    {
        GameSceneFixture::SetUp();
        m_SubPhases = GameMode::onGameSubPhaseChanged.Add([this](GameSubPhase s) { subPhases.push_back(s); });
    }
    void TearDown() override
    {
        GameMode::onGameSubPhaseChanged.Remove(m_SubPhases);
        GameSceneFixture::TearDown();
    }
    // An enemy unit of the arena dies, as in a fight.
    void KillAnEnemy()
    {
        CrowdController* enemies = game->Enemies();
        Unit* unit = enemies->AddUnit({0.0f, 0.5f, 30.0f}, {0, 0, -1}, enemies->m_UnitPool.Get(), true);
        ASSERT_NE(unit, nullptr);
        unit->Die();
    }
    PlayerTransporter* Transporter() { return game->GetScene().FindObjectOfType<PlayerTransporter>(true); }

    std::vector<GameSubPhase> subPhases;
    engine::ReceiverId m_SubPhases = 0;
};

// Three fight arenas: ROUND_PLAY and ROUND_TRANSITION alternate three times, the arrival after the
// third wins with CurrentChunkID 3, and only deaths while an arena is fought count.
TEST_F(LevelRun, ThreeFightArenasAlternateRoundsAndTheArrivalAfterTheThirdWins)
{
    BuildLevelsFrom({"FightChunk1", "FightChunk2", "FightChunk3"});
    Frame();
    ASSERT_EQ(Mode().ChunkCount, 3);
    PressPlay();
    for (int arena = 0; arena < 3; ++arena)
    {
        SCOPED_TRACE("arena " + std::to_string(arena));
        ASSERT_EQ(SubPhase(), GameSubPhase::ROUND_PLAY);
        ASSERT_EQ(Mode().CurrentChunkID, arena);
        if (arena > 0)
            TouchArena(); // the opponents of a later arena start at the first touch
        const int32_t kills = Mode().KillCount;
        KillAnEnemy();
        EXPECT_EQ(Mode().KillCount, kills + 1) << "a death while the arena is fought counts";
        BreakSpawners();
        ASSERT_EQ(SubPhase(), GameSubPhase::ROUND_TRANSITION);
        EXPECT_TRUE(Mode().IsInTransition);
        EXPECT_TRUE(GameInput::Instance()->IsDisabled());
        KillAnEnemy();
        EXPECT_EQ(Mode().KillCount, kills + 1) << "a death during the transition does not count";
        ASSERT_TRUE(RunUntil([&] { return Arrived() || Mode().GetCurrentPhase() != GamePhase::GAME; }));
    }
    EXPECT_EQ(Mode().GetCurrentPhase(), GamePhase::SUCCESS);
    EXPECT_EQ(Mode().CurrentChunkID, 3);
    EXPECT_EQ(subPhases, (std::vector<GameSubPhase>{GameSubPhase::NONE, GameSubPhase::ROUND_PLAY,
                                                    GameSubPhase::ROUND_TRANSITION, GameSubPhase::ROUND_PLAY,
                                                    GameSubPhase::ROUND_TRANSITION, GameSubPhase::ROUND_PLAY,
                                                    GameSubPhase::ROUND_TRANSITION, GameSubPhase::NONE}));
    EXPECT_EQ(StarterKit::Progression::PlayerLevelId(), 1);
}

// The labels over the level (the gates' multipliers, the towers' lives) stay out of sight while the
// main menu covers the level, show once it is played and go again behind the end screen.
TEST_F(LevelRun, TheLevelsLabelsShowOnlyWhileItIsPlayed)
{
    BuildLevelsFrom({"FightChunk1", "FightChunk2", "FightChunk3"});
    auto shown = [&] {
        std::vector<WorldLabel*> labels;
        game->GetScene().FindObjectsOfType(labels, true);
        std::vector<AttackableLifeDisplay*> lives;
        game->GetScene().FindObjectsOfType(lives, true);
        int n = 0;
        for (const WorldLabel* label : labels)
            n += label->m_Label && label->m_Label->gameObject()->activeInHierarchy() ? 1 : 0;
        for (const AttackableLifeDisplay* life : lives)
            n += life->m_Text && life->m_Text->gameObject()->activeInHierarchy() ? 1 : 0;
        return n;
    };
    Frames(2);
    ASSERT_EQ(Mode().GetCurrentPhase(), GamePhase::MAIN_MENU);
    EXPECT_EQ(shown(), 0) << "behind the main menu";
    PressPlay();
    ASSERT_EQ(Mode().GetCurrentPhase(), GamePhase::GAME);
    Frame();
    EXPECT_GE(shown(), 3) << "the first arena's two gates and its tower at least";
    Mode().EndGame(false);
    Frame();
    EXPECT_EQ(shown(), 0) << "behind the end screen";
}

// An arena reported complete a second time while its transition runs (a spawner's defeat heard
// twice) is ignored: no arena is skipped and no second move starts during the first.
TEST_F(LevelRun, ASecondCompletionDuringTheTransitionIsIgnored)
{
    BuildLevelsFrom({"FightChunk1", "FightChunk2", "FightChunk3"});
    Frame();
    PressPlay();
    BreakSpawners();
    engine::LogCapture log;
    Mode().OnPointComplete();
    EXPECT_EQ(Mode().CurrentChunkID, 1);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().message;
    ASSERT_TRUE(RunUntil([&] { return Arrived(); }));
    EXPECT_EQ(Mode().CurrentChunkID, 1);
    EXPECT_EQ(SubPhase(), GameSubPhase::ROUND_PLAY);
}

// A runner section that the player never touches leaves no first-touch handler behind: the next
// arena's opponents start once, at its first touch, and a later touch starts nothing.
TEST_F(LevelRun, TheFirstTouchHandlerIsSubscribedOnceAcrossAnUntouchedRunner)
{
    BuildLevelsFrom({"FightChunk1", "RunnerChunk", "FightChunk2", "FightChunk3"});
    Frame();
    PressPlay();
    const std::size_t handlersInPlay = GameInput::OnInputDown.Count();
    BreakSpawners();
    ASSERT_TRUE(RunUntil([&] { return Arrived(); }));
    ASSERT_TRUE(Mode().IsRunnerChunk());
    EXPECT_TRUE(Mode().IsWaitingForFirstTouch());
    // The carrier reaches the end line without a touch.
    RunnerEndLine::onCrossed.Invoke();
    EXPECT_FALSE(Mode().IsWaitingForFirstTouch()) << "a completed section drops the handler";
    ASSERT_TRUE(RunUntil([&] { return Arrived(); }));
    ASSERT_EQ(Mode().CurrentChunkID, 2);
    EXPECT_EQ(GameInput::OnInputDown.Count(), handlersInPlay + 1) << "one first-touch handler, not two";
    TouchArena();
    EXPECT_EQ(GameInput::OnInputDown.Count(), handlersInPlay);
    BreakSpawners();
    ASSERT_TRUE(RunUntil([&] { return Arrived(); }));
    EXPECT_EQ(Mode().CurrentChunkID, 3) << "no arena skipped";
}

// The level ending during the transport (a bonus countdown reaching 0 there) stays ended: the
// move stops, the arrival never re-enables input or ROUND_PLAY, no kill counts in SUCCESS.
TEST_F(LevelRun, ALevelEndedDuringTheTransportStaysEnded)
{
    BuildLevelsFrom({"FightChunk1", "FightChunk2", "FightChunk3"});
    Frame();
    PressPlay();
    BreakSpawners();
    Seconds(0.8f); // the arena has sunk, the carrier is on its way
    ASSERT_TRUE(Mode().IsInTransition);
    Mode().EndGame(true);
    const engine::Vector3 stoppedAt = Transporter()->transform()->position();
    Seconds(10.0f);
    EXPECT_EQ(Mode().GetCurrentPhase(), GamePhase::SUCCESS);
    EXPECT_EQ(SubPhase(), GameSubPhase::NONE);
    EXPECT_TRUE(GameInput::Instance()->IsDisabled());
    EXPECT_TRUE(game->Shooter()->FreezeShot());
    EXPECT_FALSE(Mode().IsCountingKill());
    EXPECT_EQ(Transporter()->transform()->position(), stoppedAt) << "the move was stopped";
    const int32_t kills = Mode().KillCount;
    KillAnEnemy();
    EXPECT_EQ(Mode().KillCount, kills);
}

// A level ending while the runner runs stops the runner: the carrier does not slide on.
TEST_F(LevelRun, ALevelEndedDuringARunnerStopsTheRunnerMotion)
{
    BuildLevelsFrom({"FightChunk1", "RunnerChunk", "FightChunk2"});
    Frame();
    PressPlay();
    BreakSpawners();
    ASSERT_TRUE(RunUntil([&] { return Arrived(); }));
    RunnerMotion* runner = Transporter()->GetComponent<RunnerMotion>();
    ASSERT_TRUE(runner->IsMoving());
    Mode().EndGame(true);
    EXPECT_FALSE(runner->IsMoving());
}

// Arriving at a runner section: the shooter's colliders are on and it cannot shoot; the end line
// completes the section; the arrival after it stores the gathered visuals and blends the camera to
// its steeper pitch.
TEST_F(LevelRun, ARunnerSectionRunsToItsEndLineAndTheCameraBlendsAfterIt)
{
    BuildLevelsFrom({"FightChunk1", "RunnerChunk", "FightChunk2"});
    Frame();
    PressPlay();
    BreakSpawners();
    ASSERT_TRUE(RunUntil([&] { return Arrived(); }));
    ASSERT_EQ(Mode().CurrentChunkID, 1);
    EXPECT_TRUE(Mode().IsRunnerChunk());
    EXPECT_TRUE(game->Shooter()->FreezeShot());
    for (const engine::Ref<engine::Collider>& collider : game->Shooter()->Physic()->Colliders())
        EXPECT_TRUE(collider->IsEnabled());
    // The section starts with a ready-made crowd: every static spawner of its content has spawned.
    std::vector<StaticSpawner*> spawners;
    Mode().CurrentChunk()->LDChunk->GetComponentsInChildren<StaticSpawner>(spawners);
    int32_t placed = 0;
    for (StaticSpawner* spawner : spawners)
        placed += spawner->m_SpawnCount;
    ASSERT_GT(placed, 0);
    EXPECT_EQ(game->Allies()->CurrentUnitCount(), placed);
    // The carrier runs on to the section's end line, which completes the section.
    ASSERT_TRUE(RunUntil([&] { return SubPhase() == GameSubPhase::ROUND_TRANSITION; }, 30.0f));
    ChargedUnitsVisual* visual = game->Shooter()->GetComponentInChildren<ChargedUnitsVisual>(true);
    ASSERT_NE(visual, nullptr);
    EXPECT_FALSE(visual->Projectiles().empty()) << "the allies gathered at the line became visuals";
    EXPECT_TRUE(visual->StoredProjectiles().empty());
    EXPECT_FALSE(Transporter()->GetComponent<RunnerMotion>()->IsMoving());
    ASSERT_TRUE(RunUntil([&] { return Arrived(); }));
    EXPECT_EQ(Mode().CurrentChunkID, 2);
    EXPECT_FALSE(Mode().IsRunnerChunk());
    EXPECT_FALSE(game->Shooter()->FreezeShot());
    for (const engine::Ref<engine::Collider>& collider : game->Shooter()->Physic()->Colliders())
        EXPECT_FALSE(collider->IsEnabled());
    EXPECT_NEAR(MainCamera::Instance()->transform()->eulerAngles().x, 45.002f, 0.01f);
    EXPECT_FALSE(visual->StoredProjectiles().empty()) << "the arrival after the section stores the visuals";
}

// The player's line and a runner's end line count only while an arena is fought: crossed in the
// main menu, during a transition or after the level ended, they change nothing.
TEST_F(LevelRun, LinesCrossedOutsideAFoughtArenaAreIgnored)
{
    enum class Moment
    {
        MainMenu,
        Transition,
        Won,
        Lost
    };
    for (const Moment moment : {Moment::MainMenu, Moment::Transition, Moment::Won, Moment::Lost})
    {
        SCOPED_TRACE("moment " + std::to_string(static_cast<int>(moment)));
        BuildLevelsFrom({"FightChunk1", "FightChunk2", "FightChunk3"});
        Frame();
        if (moment != Moment::MainMenu)
            PressPlay();
        if (moment == Moment::Transition)
            BreakSpawners();
        if (moment == Moment::Won || moment == Moment::Lost)
            Mode().EndGame(moment == Moment::Won);
        const GamePhase phase = Mode().GetCurrentPhase();
        const GameSubPhase subPhase = SubPhase();
        const int32_t arena = Mode().CurrentChunkID;
        const int32_t coins = IncrementalCurrency::GetCurrency();
        const int32_t level = StarterKit::Progression::PlayerLevelId();
        engine::PlayerPrefs::SetInt(PersistentObjectiveManager::KILL_COUNT_KEY, 0);
        PlayerLine::onCrossed.Invoke();
        RunnerEndLine::onCrossed.Invoke();
        EXPECT_EQ(Mode().GetCurrentPhase(), phase);
        EXPECT_EQ(SubPhase(), subPhase);
        EXPECT_EQ(Mode().CurrentChunkID, arena);
        EXPECT_EQ(IncrementalCurrency::GetCurrency(), coins);
        EXPECT_EQ(StarterKit::Progression::PlayerLevelId(), level);
        if (moment == Moment::Transition)
        {
            ASSERT_TRUE(RunUntil([&] { return Arrived(); }));
            EXPECT_EQ(Mode().GetCurrentPhase(), GamePhase::GAME);
            EXPECT_EQ(Mode().CurrentChunkID, 1);
        }
        if (Mode().GetCurrentPhase() != GamePhase::MAIN_MENU)
            Mode().GoHome();
    }
}

// The game mode unloaded in the middle of a level (its loader destroyed while the carrier is on
// its way, a bonus countdown running) leaves nothing of that level running: no arrival, no tick
// of the countdown reaches the mode that is gone.
TEST_F(LevelRun, AModeUnloadedDuringATransportLeavesNothingRunning)
{
    engine::PlayerPrefs::SetInt(PersistentObjectiveManager::BONUS_LEVEL_KEY, 1);
    int32_t ticks = 0;
    const engine::ReceiverId timer = VarnockGameMode::onBonusLevelTimerUpdated.Add([&](int32_t) { ++ticks; });
    BuildLevelsFrom({"FightChunk1", "FightChunk2", "FightChunk3"});
    Frame();
    PressPlay();
    ASSERT_TRUE(Mode().IsBonusCountdownRunning());
    BreakSpawners();
    Seconds(0.8f); // the arena has sunk, the carrier is on its way
    ASSERT_TRUE(Transporter()->IsMoving());
    engine::Destroy(game->Loader()->gameObject());
    Frame();
    ASSERT_EQ(GameMode::GetCurrent<VarnockGameMode>(), nullptr);
    const engine::Vector3 stoppedAt = Transporter()->transform()->position();
    ticks = 0;
    Seconds(30.0f);
    EXPECT_FALSE(Transporter()->IsMoving());
    EXPECT_EQ(Transporter()->transform()->position(), stoppedAt);
    EXPECT_EQ(ticks, 0);
    VarnockGameMode::onBonusLevelTimerUpdated.Remove(timer);
}

// A scene without the pointer input still runs a level: the steps that enable and disable input
// are skipped, and the arenas after the first start when a touch is reported.
TEST_F(LevelRun, ALevelRunsWithoutThePointerInput)
{
    BuildLevelsFrom({"FightChunk1", "FightChunk2"});
    engine::Destroy(GameInput::Instance());
    Frame();
    ASSERT_EQ(GameInput::Instance(), nullptr);
    ASSERT_EQ(Mode().GetCurrentPhase(), GamePhase::MAIN_MENU);
    PressPlay();
    ASSERT_EQ(SubPhase(), GameSubPhase::ROUND_PLAY);
    BreakSpawners();
    ASSERT_TRUE(RunUntil([&] { return Arrived(); }));
    EXPECT_EQ(SubPhase(), GameSubPhase::ROUND_PLAY);
    Mode().OnInputDownInNewChunk({0.0f, 0.0f, 0.0f});
    BreakSpawners();
    ASSERT_TRUE(RunUntil([&] { return Mode().GetCurrentPhase() != GamePhase::GAME; }));
    EXPECT_EQ(Mode().GetCurrentPhase(), GamePhase::SUCCESS);
}

// A burst released just before the arena falls is dropped with the arena: nothing the shooter
// fired before the arrival walks out into the opened arena.
TEST_F(LevelRun, NoAllyFiredBeforeTheTransitionSurvivesTheArrival)
{
    BuildLevelsFrom({"FightChunk1", "FightChunk2", "FightChunk3"});
    game->Shooter()->m_ShootDelay = 0.6f; // the longest the rules allow: the burst lands after 0.5 s
    Frame();
    PressPlay();
    Down({270.0f, 420.0f});
    Seconds(1.0f);
    Up({270.0f, 420.0f});
    ASSERT_FALSE(game->Shooter()->DelayedFires().empty()) << "the burst waits out the shot delay";
    BreakSpawners();
    Seconds(0.3f);
    EXPECT_EQ(game->Allies()->CurrentUnitCount(), 0) << "the crowd is cleared at once, not half a second later";
    ASSERT_TRUE(RunUntil([&] { return Arrived(); }));
    EXPECT_EQ(game->Allies()->CurrentUnitCount(), 0);
    Seconds(1.0f);
    EXPECT_EQ(game->Allies()->CurrentUnitCount(), 0) << "no late burst after the arrival";
}
} // namespace

namespace
{
class BonusLevel : public LevelRun
{
protected:
    void SetUp() override
    {
        LevelRun::SetUp();
        // A milestone was crossed: the first level built is the bonus level.
        engine::PlayerPrefs::SetInt(PersistentObjectiveManager::BONUS_LEVEL_KEY, 1);
        m_Timer = VarnockGameMode::onBonusLevelTimerUpdated.Add([this](int32_t s) { secondsShown.push_back(s); });
    }
    void TearDown() override
    {
        VarnockGameMode::onBonusLevelTimerUpdated.Remove(m_Timer);
        LevelRun::TearDown();
    }
    std::vector<BonusLevelChest*> Chests()
    {
        std::vector<BonusLevelChest*> chests;
        Generator()->GetComponentsInChildren<BonusLevelChest>(chests);
        return chests;
    }

    std::vector<int32_t> secondsShown;
    engine::ReceiverId m_Timer = 0;
};

// 4 kills and chests holding 25 and 15 coins: the milestones get the 4 kills, the score is 44 and
// the base reward floor(1 × 44).
TEST_F(BonusLevel, AWonBonusLevelRegistersItsKillsButScoresAndPaysItsChestsToo)
{
    RandomMultiplier unchanged({Multiplier{1, 1}});
    Frame();
    ASSERT_TRUE(Mode().IsBonusLevel());
    Mode().m_RandomEndRewardMultiplier = &unchanged;
    const int32_t before = IncrementalCurrency::GetCurrency();
    PressPlay();
    std::vector<BonusLevelChest*> chests = Chests();
    ASSERT_GE(chests.size(), 2u);
    for (BonusLevelChest* chest : chests)
        chest->Coin = 0;
    chests[0]->Coin = 25;
    chests[1]->Coin = 15;
    Mode().KillCount = 4;
    m_Analytics.ClearEvents();
    Mode().EndGame(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PersistentObjectiveManager::KILL_COUNT_KEY, 0), 4);
    EXPECT_EQ(Mode().KillCount, 44);
    EXPECT_EQ(IncrementalCurrency::GetCurrency(), before + 44);
    ASSERT_GE(m_Analytics.Events().size(), 2u);
    EXPECT_EQ(m_Analytics.Events()[0].score, 44);
    EXPECT_EQ(m_Analytics.Events()[1].name, "BonusLevel:000");
    Mode().m_RandomEndRewardMultiplier = nullptr;
}

// The countdown shows 30, 29, … 1 and wins the level 30 s after it started, once; 0 is never shown.
TEST_F(BonusLevel, TheCountdownWinsTheLevelAfterItsDuration)
{
    Frame();
    PressPlay();
    Seconds(29.5f);
    EXPECT_EQ(Mode().GetCurrentPhase(), GamePhase::GAME);
    Seconds(1.0f);
    EXPECT_EQ(Mode().GetCurrentPhase(), GamePhase::SUCCESS);
    std::vector<int32_t> expected;
    for (int32_t s = 30; s >= 1; --s)
        expected.push_back(s);
    EXPECT_EQ(secondsShown, expected);
}

// A lost bonus level stays lost: its countdown stops, so it is not "won" later (paid again, its
// bonus flag used up).
TEST_F(BonusLevel, ALostBonusLevelIsNotWonLaterByItsCountdown)
{
    SetRewardPerKillToOneAndAHalf();
    Frame();
    const int32_t before = IncrementalCurrency::GetCurrency();
    PressPlay();
    Seconds(5.0f);
    Mode().KillCount = 7;
    Mode().OnPlayerLineCrossed();
    ASSERT_EQ(Mode().GetCurrentPhase(), GamePhase::FAILURE);
    EXPECT_FALSE(Mode().IsBonusCountdownRunning());
    Seconds(30.0f);
    EXPECT_EQ(Mode().GetCurrentPhase(), GamePhase::FAILURE);
    EXPECT_EQ(IncrementalCurrency::GetCurrency(), before + 10);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PersistentObjectiveManager::BONUS_LEVEL_KEY, 0), 1)
        << "the bonus level is played again";
}

// The last arena reached before the countdown ends: the level is won and paid once, and the
// countdown does not end it a second time.
TEST_F(BonusLevel, ArrivingAfterTheLastArenaStopsTheCountdown)
{
    SetRewardPerKillToOneAndAHalf();
    RandomMultiplier unchanged({Multiplier{1, 1}});
    Frame();
    Mode().m_RandomEndRewardMultiplier = &unchanged;
    const int32_t before = IncrementalCurrency::GetCurrency();
    PressPlay();
    for (BonusLevelChest* chest : Chests())
        chest->Coin = 0;
    Mode().KillCount = 7;
    Mode().CurrentChunkID = Mode().ChunkCount;
    Mode().OnArrivedToNextPoint();
    ASSERT_EQ(Mode().GetCurrentPhase(), GamePhase::SUCCESS);
    Seconds(31.0f);
    EXPECT_EQ(IncrementalCurrency::GetCurrency(), before + 10);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PersistentObjectiveManager::KILL_COUNT_KEY, 0), 7);
    Mode().m_RandomEndRewardMultiplier = nullptr;
}
} // namespace

// The command line's consent flag reaches the house adverts the game scene installs: the
// regulation then applies whatever content's settings say (they say it does not).
class ConsentFlagTest : public GameSceneFixture
{
protected:
    ConsentFlagTest()
    {
        options.houseAdverts = true;
        options.consentApplies = true;
    }
};

TEST_F(ConsentFlagTest, TheFlagMakesTheConsentRegulationApply)
{
    int answers = 0;
    bool applies = false;
    Quenby::RequestGdprApplicability([&](bool a) {
        ++answers;
        applies = a;
    });
    Frames(2);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(applies);
}
