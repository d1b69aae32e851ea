#pragma once
// GameModeLoader: the scene component that loads a game mode when the scene is created and from
// then on owns the current phase and sub-phase (stored by a concrete loader, OOTBGameModeLoader).
//
// With m_Instantiate (the default) the loader loads a private copy of m_DefaultGameMode, which it
// owns, so run-time state never touches the stored asset. When the loader is destroyed it empties
// its phase receiver list and unloads the mode it loaded.

#include "game/flow/GameMode.h"
#include "game/flow/GamePhase.h"

#include "engine/core/Core.h"

#include <memory>

namespace StarterKit
{
class GameModeLoader : public engine::Component
{
    VARNOCK_FIELDS(GameModeLoader);

public:
    ~GameModeLoader() override;

    // Authored
    engine::Ref<GameMode> m_DefaultGameMode;
    bool m_Instantiate = true;

    // Creation hook: loads m_DefaultGameMode. A subclass completes its own scene references first,
    // then calls this.
    void Awake() override;
    // Destruction hook: empties the phase receiver list and unloads the loaded mode.
    void OnDestroy() override;

    virtual void ChangePhase(GamePhase gamePhase) = 0;
    virtual void ChangeSubPhase(GameSubPhase gameSubPhase) = 0;
    virtual GamePhase GetCurrentPhase() const = 0;
    virtual GameSubPhase GetCurrentSubPhase() const = 0;

    // The mode actually loaded (the private copy with m_Instantiate), or null.
    GameMode* LoadedGameMode() const { return m_GameMode.Get(); }

    // Receivers of the loader's own changes (the loaded mode). Removing looks for an equal receiver:
    // the same target and the same member function.
    template <class T, class U>
    void RegisterGamePhaseChangedEvent(T* target, void (U::*handler)(GamePhase))
    {
        m_OnGamePhaseChanged.Add(target, handler);
    }
    template <class T, class U>
    void UnregisterGamePhaseChangedEvent(T* target, void (U::*handler)(GamePhase))
    {
        m_OnGamePhaseChanged.Remove(target, handler);
    }
    template <class T, class U>
    void RegisterGameSubPhaseChangedEvent(T* target, void (U::*handler)(GameSubPhase))
    {
        m_OnGameSubPhaseChanged.Add(target, handler);
    }
    template <class T, class U>
    void UnregisterGameSubPhaseChangedEvent(T* target, void (U::*handler)(GameSubPhase))
    {
        m_OnGameSubPhaseChanged.Remove(target, handler);
    }

protected:
    GameModeLoader() = default;

    // Loads `gameMode` (a private copy of it with m_Instantiate). A mode this loader loaded before
    // is unloaded first.
    void Load(GameMode* gameMode);

    GamePhaseChanged m_OnGamePhaseChanged;
    GameSubPhaseChanged m_OnGameSubPhaseChanged;

private:
    engine::Ref<GameMode> m_GameMode;
    std::unique_ptr<GameMode> m_OwnedGameMode; // the private copy
};
} // namespace StarterKit
