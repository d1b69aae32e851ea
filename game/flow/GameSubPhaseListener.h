#pragma once
// GameSubPhaseListener: shows its scene object exactly while the game is in the sub-phase m_GameSubPhase.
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
class GameSubPhaseListener : public engine::Component
{
    VARNOCK_FIELDS(GameSubPhaseListener);

public:
    GameSubPhaseListener() = default;
    // A copy (a prefab instance) is not subscribed yet, whatever the original was.
    GameSubPhaseListener(const GameSubPhaseListener& other) : Component(other), m_GameSubPhase(other.m_GameSubPhase) {}
    ~GameSubPhaseListener() override;

    // Authored: the sub-phase in which the object is shown.
    GameSubPhase m_GameSubPhase = GameSubPhase::NONE;

    // Subscribes to the sub-phase changes once; later calls do nothing.
    void Initialize();
    bool IsInitialized() const { return m_IsInitialized; }

    void Awake() override { Initialize(); }
    void OnDestroy() override { Unsubscribe(); }
    bool ReceivesFrameCalls() const override { return false; }

private:
    void OnGameSubPhaseChanged(GameSubPhase gameSubPhase);
    void Unsubscribe();

    bool m_IsInitialized = false;
};
} // namespace StarterKit
