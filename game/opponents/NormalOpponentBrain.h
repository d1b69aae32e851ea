#pragma once
// NormalOpponentBrain: sends, at randomised intervals, as many units as a human player with the
// current charge speed could have produced since the previous wave, scaled by the chunk's average
// multiplier, by a random factor of the wave, by fatigue and — after the grace time — by the
// balance of the two crowds; each wave is spread over the chunk's spawners by weighted draws and
// sent in passes of at most one unit per spawner, m_ShotSpeed seconds apart.
//
// A wave ends when every unit it drew was sent, or when no active spawner still holds a unit to
// send (its remaining units were assigned to spawners destroyed meanwhile), or when StopSending
// ends it. Its routine runs on the controller; the brain keeps the handles so that it can stop
// them and holds at most a few at once.

#include "engine/core/Core.h"
#include "game/opponents/AOpponentBrain.h"

#include <cstdint>
#include <vector>

class UnitWaveData;

class NormalOpponentBrain : public AOpponentBrain
{
public:
    NormalOpponentBrain();

    void Init(OpponentController* _Controller, OpponentData* _Data, const std::vector<Opponent*>& _Opponents,
              const LevelChunk* _Chunk) override;
    void Tick() override;
    void StopSending() override;

    // 1 before m_StartFatigueTime, then along the fatigue curve from x to y of m_MinMaxFatigueEffect.
    float GetFatigueMultiplierPercent() const;

    float NextShotTime() const { return m_NextShotTime; }
    float LastShotCooldown() const { return m_LastShotCooldown; }
    int32_t CurrentWave() const { return m_CurrentWave; }
    // Units assigned to spawner `_Index` of the chunk and not yet sent.
    int32_t PendingUnits(std::size_t _Index) const;
    // Waves whose routines are still sending.
    int32_t SendingWaves() const;

private:
    // The wave routine: size, next pause, spread, then sending passes.
    engine::Routine Shot(engine::Ref<UnitWaveData> _WaveData, float _Multiplier);
    // One sending pass: each active spawner holding units sends one. Returns the units sent.
    int32_t SendPass();
    bool AnyActiveSpawnerHoldsUnits() const;
    // Forgets the handles of waves that have ended.
    void ForgetEndedWaves();

    float m_NextShotTime = 0.0f;
    float m_LastShotCooldown = 0.0f;
    // Units assigned to each spawner (same index as m_Opponents) and not yet sent.
    std::vector<int32_t> m_UnitsToSpawnPerSpawnpoint;
    int32_t m_CurrentWave = 0;
    std::vector<engine::RoutineHandle> m_SendingRoutines;
};
