#pragma once
// OOTBGameModeLoader: the concrete loader. It stores the phase and sub-phase and, when it starts
// (after every scene component has been created), broadcasts its initial phase once.

#include "game/flow/GameModeLoader.h"

namespace StarterKit
{
class OOTBGameModeLoader : public GameModeLoader
{
    VARNOCK_FIELDS(OOTBGameModeLoader);

public:
    // Authored: the initial phase, then the current one.
    GamePhase m_CurrentPhase = GamePhase::MAIN_MENU;
    GameSubPhase m_CurrentSubPhase = GameSubPhase::NONE;

    // Stores the phase, then tells the receivers. No check against the current phase: changing to
    // it again runs the whole chain again.
    void ChangePhase(GamePhase gamePhase) override;
    void ChangeSubPhase(GameSubPhase gameSubPhase) override;
    GamePhase GetCurrentPhase() const override { return m_CurrentPhase; }
    GameSubPhase GetCurrentSubPhase() const override { return m_CurrentSubPhase; }

    // Broadcasts m_CurrentPhase.
    void Start() override;
    bool ReceivesFrameCalls() const override { return false; }
};
} // namespace StarterKit
