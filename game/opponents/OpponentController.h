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
class Opponent;
class OpponentData;

class OpponentController : public engine::Component
{
    VARNOCK_FIELDS(OpponentController);

public:
    OpponentController();
    OpponentController(const OpponentController& other);
    ~OpponentController() override;

    // ---- set in the scene ----
    // The enemy crowd.
    engine::Ref<CrowdController> m_CrowdController;
    // The player's charge-speed upgrade.
    engine::Ref<IncrementalFramework::IncrementalData> m_ChargeSpeedIncrementalData;
    engine::Ref<CrowdController> m_HumanPlayerCrowdController;
    engine::Ref<OpponentData> m_Data;

    // Gathers every active spawner under `_LevelRoot` (the generated level), resets its ammunition
    // and hands it the enemy crowd; a fresh brain takes over. Waves of the previous level end.
    void InitializeOpponents(engine::GameObject* _LevelRoot);
    // Forgets the level's spawners and ends every wave.
    void Reinitialize();
    // Starts the fight of a chunk with its authored spawners. `_Chunk` (may be null) gives the
    // chunk's own average multiplier. `_OnDefeatedAll` is called once, when the last spawner that
    // stood at activation breaks (at once when none stood and the chunk has spawners).
    void ActivateSpawners(const std::vector<Opponent*>& _Spawners, const LevelChunk* _Chunk,
                          std::function<void()> _OnDefeatedAll);
    // Every spawner of the list stops sending; the brain stops.
    void DisableSpawners(const std::vector<Opponent*>& _Spawners);

    const std::vector<engine::Ref<Opponent>>& Opponents() const { return m_Opponents; }
    CrowdController* GetCrowdController() const;
    CrowdController* HumanPlayerCrowd() const;
    // The player's current charge speed divided by the human error offset, units per second.
    float HumanPlayerChargeSpeed() const;
    AOpponentBrain* Brain() const { return m_Brain.get(); }
    bool IsActive() const { return m_Active; }

    // Ticks the brain while active.
    void Update() override;
    void OnDestroy() override;

private:
    // A hit on a spawner of the chunk being fought; counts it when it left the spawner without life.
    void OnSpawnerHit(const engine::Ref<Attackable>& _Health);
    // Ends the brain's waves and stops ticking it.
    void StopBrain();
    void Unsubscribe();

    std::vector<engine::Ref<Opponent>> m_Opponents;
    std::unique_ptr<AOpponentBrain> m_Brain;
    bool m_Active = false;

    // The fight in progress: the spawners that stood at activation, how many have broken, and
    // whom to tell when all have.
    int32_t m_DefeatCount = 0;
    int32_t m_OpponentCount = 0;
    bool m_DefeatedAll = false;
    std::function<void()> m_OnDefeatedAll;
    std::vector<std::pair<engine::Ref<Attackable>, engine::ReceiverId>> m_Subscriptions;
};
