#pragma once
// LevelManager: the template's levels. At start-up it takes SaveManager::Instance() and copies the
// saved level index; its three process-wide events tell the screens and the analytics when a game
// starts, ends (true on victory) and is reset.
//
// The game's own flow never raises them; the template's buttons do, through StartGame, EndGame
// and ResetGame, each only in its state (ready → playing → ended → ready; a call out of turn is
// ignored). A won game moves to the next level and saves it: the end event is raised first, so its
// listeners still see the level that was played. Start-up ends with a reset, which shows the start
// screen. A second LevelManager logs an error and does nothing.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/event/Events.h"

#include <cstdint>

class SaveManager;

class LevelManager : public engine::Component
{
    VARNOCK_FIELDS(LevelManager);

public:
    static LevelManager* Instance() { return s_Instance.Get(); }

    static inline engine::Event<> OnGameStart;
    static inline engine::Event<> OnGameReset;
    static inline engine::Event<bool> OnGameEnd; // true on victory

    int32_t m_LevelIndex = 0;
    engine::Ref<SaveManager> m_SaveManager;

    enum class State
    {
        Ready,
        Playing,
        Ended,
    };
    State GetState() const { return m_State; }

    void Awake() override;
    void Start() override;
    bool ReceivesFrameCalls() const override { return false; }

    void StartGame();
    void EndGame(bool victory);
    void ResetGame();

private:
    static inline engine::Ref<LevelManager> s_Instance;
    bool m_Inert = false;
    State m_State = State::Ready;
};
