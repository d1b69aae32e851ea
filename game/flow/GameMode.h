#pragma once
// GameMode: the data asset that holds the rules of one way of playing, and the process-wide phase
// events every subsystem listens to.
//
// A mode is live from Load (called by its GameModeLoader) to Unload; exactly one mode is
// Current() at a time. The mode never stores the phase itself: ChangePhase asks the loader, which
// stores it and calls the mode back, and the mode then
//   1. runs the hook of the new phase (OnEnterMainMenu, OnEnterInGame, OnEnterSuccess,
//      OnEnterFailure), and only after it returned
//   2. raises onGamePhaseChanged to every listener in subscription order.
// So a phase or sub-phase change made inside a hook reaches the listeners before the phase that
// ran the hook, and GetCurrentPhase() already answers the new phase inside the hook. Changing to
// the phase already current runs the whole chain again.

#include "game/flow/GamePhase.h"
#include "game/flow/GameProgressionEventHandler.h"
#include "engine/assets/Assets.h"

#include "engine/core/Object.h"

#include <memory>
#include <optional>
#include <string>

namespace StarterKit
{
class GameModeLoader;

class GameMode : public engine::Asset
{
    VARNOCK_FIELDS(GameMode);

public:
    // Abstract: a concrete mode (the game's own, a test's) derives from it.
    ~GameMode() override = 0;

    // ---- process-wide ----
    // The loaded mode, or null.
    static GameMode* Current() { return s_Current.Get(); }
    // Current() as a T, or null when there is none or it is not a T.
    template <class T>
    static T* GetCurrent()
    {
        return dynamic_cast<T*>(Current());
    }
    // Raised after every phase change, after the mode's hook for it.
    static inline GamePhaseChanged onGamePhaseChanged;
    // Raised after every sub-phase change.
    static inline GameSubPhaseChanged onGameSubPhaseChanged;

    // True from Play until EndGame or Unload.
    bool IsPlaying() const { return m_IsPlaying; }

    // ---- virtual operations ----
    virtual int TargetFrameRate() const { return 60; }
    // Makes this the current mode for `gameModeLoader`: registers for its phase and sub-phase
    // changes, sets the target frame rate and creates the progression tracker. While another mode
    // is current it logs "Cannot run more than one instance of a GameMode. Please disable <type>
    // first." and changes nothing.
    virtual void Load(GameModeLoader* gameModeLoader);
    // Stops playing, unregisters from the loader, drops the tracker; clears Current() if it is
    // this mode.
    virtual void Unload();
    // Starts a level: IsPlaying, the tracker's LevelStart, then the GAME phase.
    virtual void Play();
    // Back to MAIN_MENU.
    virtual void GoHome();
    // Receiver of sub-phase changes; raises onGameSubPhaseChanged. An override must still raise it
    // (call the base).
    virtual void OnGameSubPhaseChanged(GameSubPhase subPhase);
    virtual void OnEnterMainMenu() {}
    virtual void OnEnterInGame() {}
    virtual void OnEnterSuccess() {}
    virtual void OnEnterFailure() {}
    // Ends the level once: a second end while not playing is ignored. Reports the score (read
    // first) and the level to the tracker, then SUCCESS or FAILURE.
    virtual void EndGame(bool isSuccess);
    // The level name given to the tracker; none in the base.
    virtual std::optional<std::string> GetProgressionEventLevel() { return std::nullopt; }
    // The score given to the tracker; 0 in the base.
    virtual int32_t GetProgressionEventScore() { return 0; }
    // Creates the progression tracker; the base makes a plain GameProgressionEventHandler.
    virtual void OnSetProgressionEventHandler();

    // The loader's current phase (MAIN_MENU when unloaded).
    GamePhase GetCurrentPhase() const;
    // The loader that loaded this mode, or null.
    GameModeLoader* Loader() const;
    Tracking::GameProgressionEventHandler* ProgressionEventHandler() const { return m_ProgressionEventHandler.get(); }

protected:
    GameMode() = default;
    // A copy has the authored values only: not loaded, not playing, no tracker.
    GameMode(const GameMode& other) : Asset(other) {}

    // Forward to the loader; the change comes back through its receiver lists.
    void ChangePhase(GamePhase gamePhase);
    void ChangeSubPhase(GameSubPhase gameSubPhase);

    bool m_IsPlaying = false;
    engine::Ref<GameModeLoader> m_GameModeLoader;
    std::unique_ptr<Tracking::GameProgressionEventHandler> m_ProgressionEventHandler;

private:
    // Receiver of phase changes: the hook, then the listeners.
    void OnGamePhaseChanged(GamePhase gamePhase);

    static inline engine::Ref<GameMode> s_Current;
};
} // namespace StarterKit
