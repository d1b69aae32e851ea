#pragma once
// OpponentController: the enemy side of a level. It owns the enemy crowd, gathers the spawners of
// the generated level, starts the fight of one chunk at a time (activating its standing spawners
// and counting their defeats), and every frame while active lets its brain decide whether to send
// a wave.
//
// A chunk is won when every spawner that stood at its activation has broken: the brain stops (no
// more waves, the waves being sent end) and the completion is called once. A chunk whose spawners
// had all broken before it started (a crowd can reach a later arena early) is won at once; a chunk
// without spawners (a runner section) is never won here.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/event/Event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace IncrementalFramework
{
class IncrementalData;
}
class AOpponentBrain;
class Attackable;
class CrowdController;
class LevelChunk;
class LevelDesignChunk;
class LevelGenerator;
class Opponent;
class OpponentData;
class StaticSpawner;

class OpponentController : public engine::Component
{
    VARNOCK_FIELDS(OpponentController);

public:
    OpponentController();
    OpponentController(const OpponentController& other);
    ~OpponentController() override;

    // ---- set in the scene ----
    // The enemy crowd.
    engine::Ref<::CrowdController> m_CrowdController;
    // The player's charge-speed upgrade.
    engine::Ref<IncrementalFramework::IncrementalData> m_ChargeSpeedIncrementalData;
    engine::Ref<::CrowdController> m_HumanPlayerCrowdController;
    engine::Ref<OpponentData> m_Data;

    // ---- called by the level run ----
    // After a level was generated: takes the level, gathers every active spawner under it (resets
    // its ammunition, hands it the enemy crowd) and a fresh brain takes over. The previous level's
    // waves end.
    void Initialize(LevelGenerator* level);
    // Forgets the level's spawners and ends every wave.
    void Reinitialize();
    // Starts the fight of chunk `chunkIndex` (an index into the level's chunks) with the spawners
    // of its content; `onDefeatedAll` is called once, when the chunk is won (see ActivateSpawners).
    void ActivateOpponents(int32_t chunkIndex, std::function<void()> onDefeatedAll);
    // Every spawner of that chunk stops sending and the brain stops (the level was lost).
    void DisableOpponentsInChunk(int32_t chunkIndex);
    // The active static spawners of that chunk's content place their units into the enemy crowd.
    void SpawnStaticUnits(int32_t chunkIndex);

    // ---- the same on any spawners (a level laid out by hand, a sandbox) ----
    // Initialize's gathering under any object.
    void InitializeOpponents(engine::GameObject* _LevelRoot);
    // Starts the fight of a chunk with its authored spawners. `_Chunk` (may be null) gives the
    // chunk's own average multiplier. `_OnDefeatedAll` is called once, when the last spawner that
    // stood at activation breaks (at once when none stood and the chunk has spawners).
    void ActivateSpawners(const std::vector<Opponent*>& _Spawners, const LevelChunk* _Chunk,
                          std::function<void()> _OnDefeatedAll);
    // Every spawner of the list stops sending; the brain stops.
    void DisableSpawners(const std::vector<Opponent*>& _Spawners);

    const std::vector<engine::Ref<Opponent>>& Opponents() const { return m_Opponents; }
    LevelGenerator* CurrentLevel() const;
    // The enemy crowd. (Named as the property it is; the class is ::CrowdController in here.)
    ::CrowdController* CrowdController() const;
    ::CrowdController* HumanPlayerCrowd() const;
    // The player's current charge speed divided by the human error offset, units per second.
    float HumanPlayerChargeSpeed() const;
    AOpponentBrain* Brain() const { return m_Brain.get(); }
    bool IsActive() const { return m_Active; }

    // Ticks the brain while active.
    void Update() override;
    void OnDestroy() override;

private:
    // A hit on a spawner of the chunk being fought; counts it when it left the spawner without life.
    // A hit on one of the fight's spawners: counts the broken ones.
    void OnSpawnerHit(int32_t _Damage);
    // The content of chunk `chunkIndex` of the current level; null (with a warning naming
    // `operation`) when there is no level, no such chunk or no content.
    LevelDesignChunk* ChunkContent(int32_t chunkIndex, const char* operation) const;
    // Ends the brain's waves and stops ticking it.
    void StopBrain();
    void Unsubscribe();

    // Scratch list of SpawnStaticUnits, kept for its storage.
    std::vector<StaticSpawner*> m_CachedStaticSpawners;
    std::vector<engine::Ref<Opponent>> m_Opponents;
    engine::Ref<LevelGenerator> m_CurrentLevel;
    std::unique_ptr<AOpponentBrain> m_Brain;
    bool m_Active = false;

    // The fight in progress: the spawners that stood at activation, how many have broken, and
    // whom to tell when all have.
    int32_t m_DefeatCount = 0;
    int32_t m_OpponentCount = 0;
    bool m_DefeatedAll = false;
    std::function<void()> m_OnDefeatedAll;
    // The healths of the fight's spawners, listened to. Kept for its storage, like the list of
    // those standing at activation: starting a fight allocates nothing.
    std::vector<engine::Ref<Attackable>> m_Subscriptions;
    std::vector<Opponent*> m_Standing;
};
