#pragma once
// GamePhaseListener: shows its scene object exactly while the game is in m_GamePhase.
//
// It subscribes when created (Initialize). An object that starts hidden is never created by the
// engine, so a PhaseListenerInitializer above it initializes it instead. A listener unsubscribes
// when it is destroyed or freed, whichever comes first, so a listener that was initialized but never
// created cannot be called after it is gone.

#include "game/flow/GamePhase.h"

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

namespace StarterKit
{
class GamePhaseListener : public engine::Component
{
    VARNOCK_FIELDS(GamePhaseListener);

public:
    GamePhaseListener() = default;
    // A copy (a prefab instance) is not subscribed yet, whatever the original was.
    GamePhaseListener(const GamePhaseListener& other) : Component(other), m_GamePhase(other.m_GamePhase) {}
    ~GamePhaseListener() override;

    // Authored: the phase in which the object is shown.
    GamePhase m_GamePhase = GamePhase::MAIN_MENU;

    // Subscribes to the phase changes once; later calls do nothing.
    void Initialize();
    bool IsInitialized() const { return m_IsInitialized; }

    void Awake() override { Initialize(); }
    void OnDestroy() override { Unsubscribe(); }
    bool ReceivesFrameCalls() const override { return false; }

private:
    void OnGamePhaseChanged(GamePhase gamePhase);
    void Unsubscribe();

    bool m_IsInitialized = false;
};
} // namespace StarterKit
