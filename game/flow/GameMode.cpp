/*
 * Runs the life of a game mode: loading it as the single current mode, starting and ending levels,
 * and passing phase changes on. A change request goes down to the loader and comes back through
 * the receivers registered in Load, which then raise the process-wide events. Play and EndGame
 * bracket a level with m_IsPlaying and report it to the progression tracker before they ask for
 * the new phase. Load has to come before Play, because without a loader a phase request only logs
 * a warning.
 */
#include "game/flow/GameMode.h"

#include "game/flow/GameModeLoader.h"
#include "game/foundation/TypeName.h"

#include "engine/log/Log.h"
#include "engine/loop/Time.h"

namespace StarterKit
{
const char* ToString(GamePhase phase)
{
    switch (phase)
    {
    case GamePhase::MAIN_MENU:
        return "MAIN_MENU";
    case GamePhase::GAME:
        return "GAME";
    case GamePhase::SUCCESS:
        return "SUCCESS";
    case GamePhase::FAILURE:
        return "FAILURE";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "?";
}

const char* ToString(GameSubPhase subPhase)
{
    switch (subPhase)
    {
    case GameSubPhase::NONE:
        return "NONE";
    case GameSubPhase::ROUND_PLAY:
        return "ROUND_PLAY";
    case GameSubPhase::ROUND_TRANSITION:
        return "ROUND_TRANSITION";
    }
    return "?";
}

// These names are a separate list from the ones in ToString, so a new phase has to be added to
// both.
VARNOCK_REGISTER_ENUM(GamePhase, {"MAIN_MENU", GamePhase::MAIN_MENU}, {"GAME", GamePhase::GAME},
                      {"SUCCESS", GamePhase::SUCCESS}, {"FAILURE", GamePhase::FAILURE});
VARNOCK_REGISTER_ENUM(GameSubPhase, {"NONE", GameSubPhase::NONE}, {"ROUND_PLAY", GameSubPhase::ROUND_PLAY},
                      {"ROUND_TRANSITION", GameSubPhase::ROUND_TRANSITION});

void GameMode::DescribeFields(engine::TypeBuilder<GameMode>&) {}
VARNOCK_REGISTER_ASSET(GameMode, "GameMode");

// The destructor is pure virtual in the class, yet it still needs this body because the destructor
// of each derived mode calls it.
GameMode::~GameMode() = default;

void GameMode::Load(GameModeLoader* gameModeLoader)
{
    // 1. One mode at a time (a destroyed mode reads as empty).
    if (GameMode* current = Current())
    {
        // Returns before any member changes, so a refused mode has no receivers registered.
        // Loading the current mode a second time without Unload is refused in the same way.
        engine::Log::Error("Cannot run more than one instance of a GameMode. Please disable " +
                               TypeName::Short(typeid(*current)) + " first.",
                           this);
        return;
    }
    // 2.
    s_Current = this;
    // Stored before the tracker hook below, so an override of that hook can already use Loader().
    m_GameModeLoader = gameModeLoader;
    // 3. The sub-phase receiver is the virtual one, so a subclass's override is what runs.
    if (gameModeLoader)
    {
        gameModeLoader->RegisterGamePhaseChangedEvent(this, &GameMode::OnGamePhaseChanged);
        gameModeLoader->RegisterGameSubPhaseChangedEvent(this, &GameMode::OnGameSubPhaseChanged);
    }
    // 4.
    engine::Application::SetTargetFrameRate(TargetFrameRate());
    // 5.
    OnSetProgressionEventHandler();
}

void GameMode::Unload()
{
    m_IsPlaying = false;
    // The loader may already be gone, in which case there is nothing left to unregister from.
    if (GameModeLoader* loader = m_GameModeLoader.Get())
    {
        loader->UnregisterGamePhaseChangedEvent(this, &GameMode::OnGamePhaseChanged);
        loader->UnregisterGameSubPhaseChangedEvent(this, &GameMode::OnGameSubPhaseChanged);
    }
    m_GameModeLoader = nullptr;
    // The tracker is dropped without a complete or failed event, so unloading in the middle of a
    // level reports no end.
    m_ProgressionEventHandler.reset();
    // A mode whose Load was refused can still be unloaded by its loader; the test keeps that from
    // clearing the mode that is really current.
    if (Current() == this)
        s_Current = nullptr;
}

void GameMode::Play()
{
    // Set before the phase request, so that OnEnterInGame and the listeners already see
    // IsPlaying() as true and an EndGame call from them takes effect.
    m_IsPlaying = true;
    if (m_ProgressionEventHandler)
        m_ProgressionEventHandler->LevelStart(GetProgressionEventLevel(), std::nullopt);
    ChangePhase(GamePhase::GAME);
}

void GameMode::GoHome()
{
    ChangePhase(GamePhase::MAIN_MENU);
}

void GameMode::OnGameSubPhaseChanged(GameSubPhase subPhase)
{
    onGameSubPhaseChanged.Invoke(subPhase);
}

// The playing flag drops before the score, the tracker and the phase change are touched, so a
// nested EndGame from any of them returns at once. With a score of 120, EndGame(true) reports
// LevelComplete with 120 and asks for SUCCESS; an EndGame(false) right after it does nothing.
void GameMode::EndGame(bool isSuccess)
{
    // 1. A second end of the same level is ignored.
    if (!m_IsPlaying)
        return;
    // 2.
    m_IsPlaying = false;
    // 3. The score is read before the level name.
    if (m_ProgressionEventHandler)
    {
        const int32_t score = GetProgressionEventScore();
        const std::optional<std::string> level = GetProgressionEventLevel();
        if (isSuccess)
            m_ProgressionEventHandler->LevelComplete(score, level, std::nullopt);
        else
            m_ProgressionEventHandler->LevelFailed(score, level, std::nullopt);
    }
    // 4.
    ChangePhase(isSuccess ? GamePhase::SUCCESS : GamePhase::FAILURE);
}

// An override may install its own handler or leave none, since Play and EndGame both test the
// pointer before using it.
void GameMode::OnSetProgressionEventHandler()
{
    m_ProgressionEventHandler = std::make_unique<Tracking::GameProgressionEventHandler>();
}

GameModeLoader* GameMode::Loader() const
{
    return m_GameModeLoader.Get();
}

GamePhase GameMode::GetCurrentPhase() const
{
    GameModeLoader* loader = m_GameModeLoader.Get();
    return loader ? loader->GetCurrentPhase() : GamePhase::MAIN_MENU;
}

// Nothing is stored here; the new phase takes effect only through the loader.
void GameMode::ChangePhase(GamePhase gamePhase)
{
    GameModeLoader* loader = m_GameModeLoader.Get();
    if (!loader)
    {
        engine::Log::Warning(std::string("GameMode: cannot change to phase ") + ToString(gamePhase) +
                                 ", the mode is not loaded",
                             this);
        return;
    }
    loader->ChangePhase(gamePhase);
}

void GameMode::ChangeSubPhase(GameSubPhase gameSubPhase)
{
    GameModeLoader* loader = m_GameModeLoader.Get();
    if (!loader)
    {
        engine::Log::Warning(std::string("GameMode: cannot change to sub-phase ") + ToString(gameSubPhase) +
                                 ", the mode is not loaded",
                             this);
        return;
    }
    loader->ChangeSubPhase(gameSubPhase);
}

// The listeners get the value passed in, not the loader's phase at that moment. If OnEnterSuccess
// asks for MAIN_MENU and the loader calls back at once, listeners hear MAIN_MENU first and SUCCESS
// last; one that needs the latest phase has to ask GetCurrentPhase().
void GameMode::OnGamePhaseChanged(GamePhase gamePhase)
{
    // 4. The hook first...
    switch (gamePhase)
    {
    case GamePhase::MAIN_MENU:
        OnEnterMainMenu();
        break;
    case GamePhase::GAME:
        OnEnterInGame();
        break;
    case GamePhase::SUCCESS:
        OnEnterSuccess();
        break;
    case GamePhase::FAILURE:
        OnEnterFailure();
        break;
    }
    // 5. ...then every listener.
    onGamePhaseChanged.Invoke(gamePhase);
}
} // namespace StarterKit
