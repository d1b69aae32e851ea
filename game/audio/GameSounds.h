#pragma once
// GameSounds: the game's sounds, one component in the game scene. It listens to the events the game
// already raises — the shooter's fire, units dying, gates multiplying, obstacles and chests hit,
// spawners broken, fever, coins, the reel turning and landing, buttons and the phases — and plays the cue content set for each; it starts
// the menu music on MAIN_MENU, the play music on GAME, and on SUCCESS / FAILURE fades the music out
// under the win or lose jingle. Every frame it runs the audio system (real time, so a paused game
// still fades its music).
//
// Every cue's clip is made and handed to the backend on Awake, so no play allocates later.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "game/audio/SoundCue.h"
#include "game/flow/GamePhase.h"

class CrowdController;
class Player;
class PlayerFever;
class Unit;
namespace engine
{
class Button;
}

class GameSounds : public engine::Component
{
    VARNOCK_FIELDS(GameSounds);

public:
    GameSounds() = default;
    // A copy is not hooked into anything yet.
    GameSounds(const GameSounds& other);
    ~GameSounds() override;

    SoundCue m_Shot;
    SoundCue m_ChargedShot;       // a shot whose charge is at least m_ChargedShotThreshold
    float m_ChargedShotThreshold = 0.8f;
    SoundCue m_EnemyPop;
    SoundCue m_AllyPop;
    SoundCue m_GatePass;
    float m_GatePitchPerStep = 0.06f; // pitch added per multiplier step above ×2
    SoundCue m_ObstacleHit;
    SoundCue m_SpawnerDestroyed;
    SoundCue m_ChestHit; // a bonus chest struck (its obstacle's hit sounds as well)
    SoundCue m_FeverReady;
    SoundCue m_FeverShot;
    SoundCue m_Coin;
    SoundCue m_ReelTick;
    SoundCue m_ReelStop;
    SoundCue m_Win;
    SoundCue m_Lose;
    SoundCue m_Button;
    MusicCue m_MenuMusic;
    MusicCue m_PlayMusic;
    float m_EndMusicFade = 0.4f;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    void PlayReelTick() { m_ReelTick.Play(); }
    void PlayReelStop() { m_ReelStop.Play(); }

    // The normalised charge (0..1) a shot is played with: bigger shots sound lower and louder.
    void PlayShot(float normalisedCharge, float delay);

private:
    void Hook();
    void Unhook();
    void OnPhase(StarterKit::GamePhase phase);
    void OnStartShooting();
    void OnEnemyDie();
    void OnAllyDie();
    void OnFeverReady();
    void OnFeverShot();
    void OnObstacleHit(int32_t damage);
    void OnSpawnerBroken();
    void OnChestHit();

    engine::Ref<Player> m_Player;
    engine::Ref<PlayerFever> m_Fever;
    engine::Ref<CrowdController> m_Allies;
    engine::Ref<CrowdController> m_Enemies;
    bool m_Hooked = false;
    engine::ReceiverId m_GateReceiver = 0;
    engine::ReceiverId m_CoinReceiver = 0;
    engine::ReceiverId m_ButtonReceiver = 0;
};
