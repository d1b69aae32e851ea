/*
 * Follows a game mode through its life: a loader registers it as the single current mode, phases
 * change, progression events are tracked, and destroying the loader frees the slot. The tests
 * mostly compare the shared journal, because the order of hooks, listeners and tracker queries is
 * what they protect. A loader registers its mode as soon as it wakes but broadcasts the first
 * phase only in the next frame, so a test calls Frame() after AddLoader before it drives the mode.
 */
#include "game/flow/FlowTestSupport.h"
#include "game/flow/GameModeOf.h"

#include "engine/loop/Time.h"

using namespace flowtest;
using engine::LogCapture;
using engine::LogLevel;
using Strings = std::vector<std::string>;

VARNOCK_REGISTER_ASSET(flowtest::RecordingMode, "RecordingMode");
VARNOCK_REGISTER_ASSET(flowtest::OtherMode, "OtherMode");

namespace
{
TEST_F(FlowTest, TheLoaderBroadcastsMainMenuOnceAtStartHookFirst)
{
    AddLoader(&m_Asset);
    ASSERT_NE(CurrentMode(), nullptr);
    EXPECT_NE(CurrentMode(), &m_Asset) << "a private copy is loaded";
    EXPECT_TRUE(Journal().empty()) << "nothing is broadcast before every component was created";
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    Frame();
    EXPECT_EQ(Journal(), (Strings{"hook:MAIN_MENU current:MAIN_MENU", "listener:MAIN_MENU"}));
    // A second frame must add nothing: the initial phase goes out once per loader and not on each
    // update.
    Frame();
    EXPECT_EQ(Journal().size(), 2u);
}

TEST_F(FlowTest, ChangesMadeInsideAHookReachListenersFirst)
{
    // The hook has to be set before AddLoader, because the loader copies the asset at that point
    // and later changes to m_Asset would not reach the running copy.
    m_Asset.onHook = [](RecordingMode& mode, GamePhase phase) {
        if (phase == GamePhase::GAME)
            mode.ChangeSubPhase(GameSubPhase::ROUND_PLAY);
        if (phase == GamePhase::FAILURE)
            mode.ChangePhase(GamePhase::MAIN_MENU);
    };
    AddLoader(&m_Asset);
    Frame();
    Journal().clear();

    CurrentMode()->Play();
    EXPECT_EQ(Journal(), (Strings{"level", "hook:GAME current:GAME", "sub:ROUND_PLAY", "listener:GAME"}));

    Journal().clear();
    // A phase change runs the hook and then the listeners. The change to MAIN_MENU made inside the
    // FAILURE hook therefore finishes first, listeners included. The outer change then still
    // announces FAILURE, although the current phase is already MAIN_MENU, so a listener should not
    // assume that its argument is the current phase.
    CurrentMode()->EndGame(false);
    EXPECT_EQ(Journal(), (Strings{"score", "level", "hook:FAILURE current:FAILURE", "hook:MAIN_MENU current:MAIN_MENU",
                                  "listener:MAIN_MENU", "listener:FAILURE"}));
    EXPECT_EQ(CurrentMode()->GetCurrentPhase(), GamePhase::MAIN_MENU);
}

TEST_F(FlowTest, ReenteringTheCurrentPhaseRunsTheChainAgain)
{
    OOTBGameModeLoader* loader = AddLoader(&m_Asset);
    Frame();
    Journal().clear();
    CurrentMode()->ChangePhase(GamePhase::GAME);
    // Setting the phase it already has is not skipped: hook and listeners run a second time.
    CurrentMode()->ChangePhase(GamePhase::GAME);
    EXPECT_EQ(Journal(), (Strings{"hook:GAME current:GAME", "listener:GAME", "hook:GAME current:GAME", "listener:GAME"}));
    CurrentMode()->ChangeSubPhase(GameSubPhase::ROUND_TRANSITION);
    EXPECT_EQ(loader->GetCurrentSubPhase(), GameSubPhase::ROUND_TRANSITION);
    EXPECT_EQ(Journal().back(), "sub:ROUND_TRANSITION");
}

TEST_F(FlowTest, ASecondGameModeIsRefusedWithAnError)
{
    AddLoader(&m_Asset);
    RecordingMode* first = CurrentMode();
    OtherMode other;
    // Capturing starts after the first loader is up, so the single line expected below can only
    // come from the second.
    LogCapture log;
    OOTBGameModeLoader* second = AddLoader(&other);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].message,
              "Cannot run more than one instance of a GameMode. Please disable RecordingMode first.");
    EXPECT_EQ(GameMode::Current(), first);
    // The refused loader still holds a loaded mode, but that mode has no loader, so code reaching
    // it this way must expect null.
    EXPECT_EQ(second->LoadedGameMode()->Loader(), nullptr) << "the refused mode registered nowhere";

    // The refused loader's broadcast reaches nobody; the first loader's reaches the listeners once.
    Frame();
    EXPECT_EQ(Journal(), (Strings{"hook:MAIN_MENU current:MAIN_MENU", "listener:MAIN_MENU"}));
}

TEST_F(FlowTest, AfterUnloadANewModeCanBeLoaded)
{
    OOTBGameModeLoader* loader = AddLoader(&m_Asset);
    engine::Destroy(loader->gameObject());
    // The unload is complete once this frame has run. Only then is the slot free for another mode.
    Frame();
    EXPECT_EQ(GameMode::Current(), nullptr);
    OtherMode other;
    AddLoader(&other);
    EXPECT_NE(GameMode::GetCurrent<OtherMode>(), nullptr);
    // GetCurrent checks the type of the running mode and gives null on a mismatch, even though a
    // mode is loaded.
    EXPECT_EQ(GameMode::GetCurrent<RecordingMode>(), nullptr) << "an unrelated type reads as empty";
}

TEST_F(FlowTest, WithoutACopyTheAssetItselfIsLoadedAndUnloaded)
{
    OOTBGameModeLoader* loader = AddLoader(&m_Asset, /*instantiate=*/false);
    EXPECT_EQ(GameMode::Current(), &m_Asset);
    Frame();
    m_Asset.Play();
    EXPECT_TRUE(m_Asset.IsPlaying());
    engine::Destroy(loader->gameObject());
    Frame();
    EXPECT_EQ(GameMode::Current(), nullptr);
    // The asset outlives its loader here, so unloading has to clear the playing state and the
    // loader pointer. Otherwise the next load would start with leftovers from this one.
    EXPECT_FALSE(m_Asset.IsPlaying());
    EXPECT_EQ(m_Asset.Loader(), nullptr);
}

TEST_F(FlowTest, EndGameIgnoresASecondEnd)
{
    m_Asset.score = 12;
    AddLoader(&m_Asset);
    Frame();
    CurrentMode()->Play();
    CurrentMode()->EndGame(false);
    // The late success must neither turn FAILURE into SUCCESS nor send a third event after the
    // start and the failure.
    CurrentMode()->EndGame(true);
    EXPECT_EQ(CurrentMode()->GetCurrentPhase(), GamePhase::FAILURE);
    ASSERT_EQ(m_Analytics.Events().size(), 2u);
    EXPECT_EQ(m_Analytics.Events()[1].status, ProgressionStatus::Fail);
    EXPECT_EQ(m_Analytics.Events()[1].score, 12);
    EXPECT_FALSE(CurrentMode()->IsPlaying());
}

TEST_F(FlowTest, TheDefaultTrackerReportsUnderTheLevelText)
{
    struct Case
    {
        std::optional<std::string> level;
        Strings texts;
    };
    const Case cases[] = {{std::nullopt, {"game"}}, {"007", {"007"}}};
    for (const Case& c : cases)
    {
        // Each case starts with no events and sets its level before AddLoader, since the loader
        // takes its copy there.
        m_Analytics.ClearEvents();
        m_Asset.level = c.level;
        m_Asset.score = 5;
        OOTBGameModeLoader* loader = AddLoader(&m_Asset);
        Frame();
        // One won and one lost round give four events, a start and an end for each. Odd indexes
        // are the ends, which is what i % 2 == 1 tests below.
        for (bool success : {true, false})
        {
            CurrentMode()->Play();
            CurrentMode()->EndGame(success);
            CurrentMode()->GoHome();
        }
        const auto& events = m_Analytics.Events();
        ASSERT_EQ(events.size(), 4u);
        const ProgressionStatus statuses[] = {ProgressionStatus::Start, ProgressionStatus::Complete,
                                              ProgressionStatus::Start, ProgressionStatus::Fail};
        for (std::size_t i = 0; i < 4; ++i)
        {
            EXPECT_EQ(events[i].status, statuses[i]);
            EXPECT_EQ(events[i].progression, c.texts);
            EXPECT_EQ(events[i].score.has_value(), i % 2 == 1) << "a score only on the end";
        }
        // The old mode has to be gone before the next case, or its loader would be refused as a
        // second game mode.
        engine::Destroy(loader->gameObject());
        Frame();
    }
}

TEST(GameProgressionEventHandler, ReportsBothTextsWhenALevelIdIsGiven)
{
    AnalyticsClient client("");
    AnalyticsClient::Use(&client);
    Tracking::GameProgressionEventHandler tracker;
    // The tracker is called directly, without a game mode. With a level id both texts are
    // reported. Without one the result is only "game", and the "bonus" text is dropped.
    tracker.LevelStart("003", "bonus");
    tracker.LevelFailed(4, std::nullopt, "bonus");
    // The client is a local variable, so it is withdrawn before the function ends.
    AnalyticsClient::Use(nullptr);
    ASSERT_EQ(client.Events().size(), 2u);
    EXPECT_EQ(client.Events()[0].progression, (Strings{"003", "bonus"}));
    EXPECT_EQ(client.Events()[1].progression, (Strings{"game"}));
}

// A loader subclass and a mode typed on it.
class TypedLoader : public OOTBGameModeLoader
{
};
class TypedMode : public GameModeOf<TypedLoader>
{
    VARNOCK_FIELDS(TypedMode) { (void)t; }
};
VARNOCK_REGISTER_ASSET(TypedMode, "TypedMode");

TEST_F(FlowTest, ATypedModeSeesItsLoaderOnlyWhenItIsOfThatType)
{
    TypedMode asset;
    AddLoader(&asset);
    // The plain loader does run the mode, as Loader() shows, but the typed accessor gives null
    // instead of a wrongly typed pointer.
    EXPECT_EQ(GameMode::GetCurrent<TypedMode>()->TypedLoader(), nullptr);
    EXPECT_NE(GameMode::Current()->Loader(), nullptr);
    engine::Destroy(scene().Find("GameModeLoader"));
    Frame();

    TypedLoader* loader = nullptr;
    // AddLoader creates the base loader type, so this one is built by hand. As there,
    // m_DefaultGameMode is set inside Author, before the loader wakes and reads it.
    Author([&] {
        loader = scene().CreateGameObject("typed")->AddComponent<TypedLoader>();
        loader->m_DefaultGameMode = &asset;
    });
    EXPECT_EQ(GameMode::GetCurrent<TypedMode>()->TypedLoader(), loader);
}
} // namespace
