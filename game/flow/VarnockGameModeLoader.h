#pragma once
// VarnockGameModeLoader: the game scene's game-mode loader. Besides the phase it holds the scene
// references the level run drives: the transporter that carries the shooter, the level generator,
// the opponent controller, the effectors controller and the shooter. On creation it completes the
// transporter and the shooter from the object tagged "Player" (when they were left empty) and then
// loads the game mode.
//
// The bonus countdown runs as a routine on this loader, so it stops with the loader.

#include "game/flow/OOTBGameModeLoader.h"

class EffectorsController;
class LevelGenerator;
class OpponentController;
class Player;
class PlayerTransporter;

class VarnockGameModeLoader : public StarterKit::OOTBGameModeLoader
{
    VARNOCK_FIELDS(VarnockGameModeLoader);

public:
    engine::Ref<PlayerTransporter> m_Transporter;
    engine::Ref<LevelGenerator> m_LevelGenerator;
    engine::Ref<OpponentController> m_OpponentController;
    engine::Ref<EffectorsController> m_EffectorsController;
    engine::Ref<Player> m_Player;

    // The shooter found on creation (the debug panel reads it).
    static inline engine::Ref<Player> s_Player;

    // 1. the object tagged "Player"; 2. its first PlayerTransporter and 3. its first Player when
    // empty; 4. the loading of the game mode.
    void Awake() override;
};
