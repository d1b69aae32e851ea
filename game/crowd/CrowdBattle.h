#pragma once
// CrowdBattle: a headless battle of two crowds in one walled arena — the game's crowd rules
// without the rest of a level. Both crowds are spawned from their pools in blocks that face each
// other across a gap shorter than the detection radius, so they walk at each other, find targets,
// exchange life, die, wait out the death delay and go back to their pools. `varnock sim` runs it,
// the crowd benchmark measures it, and tests check its outcome.
//
// With reinforcements on, every unit that goes back to its pool is replaced by a fresh one at the
// back of its side's block, so the fight goes on at a constant head count (the benchmark's
// steady state).

#include "engine/core/Core.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/CrowdPrefabFactory.h"
#include "game/crowd/UnitType.h"

#include <cstdint>
#include <string>

class PoolManager;

struct CrowdBattleSettings
{
    int32_t m_UnitsPerSide = 200;
    // Free ground between the two fronts, world units (under the 12-unit detection radius).
    float m_Gap = 8.0f;
    // Centre-to-centre distance of units in a spawn block (a unit is 0.6 across).
    float m_Spacing = 0.8f;
    // Each unit is placed up to this far off its block slot along x and z (from the shared random
    // generator), so the fronts are ragged as a fired crowd's would be.
    float m_Jitter = 0.15f;
    // Units per row of a spawn block, which sets the arena's width. 0: chosen from the head count,
    // a block about twice as wide as deep. A fixed count keeps the front (how many units fight at
    // once) the same whatever the head count; the blocks and the arena grow deeper instead.
    int32_t m_Columns = 0;
    bool m_Reinforce = false;
    // Big allies (20 lives each) placed in the allies' front row, taken from the big-unit pool.
    int32_t m_BigAllies = 0;
};

struct CrowdBattleCounts
{
    int32_t m_AlliesLive = 0;
    int32_t m_EnemiesLive = 0;
    int32_t m_AlliesKilled = 0;  // allied units that died
    int32_t m_EnemiesKilled = 0; // enemy units that died
    int32_t m_Waiting = 0;       // dead units of both sides waiting out their delay
};

class CrowdBattle : public engine::Component
{
public:
    // Units per row of the spawn blocks for `_UnitsPerSide` when the settings leave it at 0.
    static int32_t ColumnsFor(int32_t _UnitsPerSide);

    // Builds the arena, the pools and both controllers in `_Scene` from the crowd's prefabs and
    // pool descriptors in `_Content` (loaded with CrowdPrefabFactory::LoadContent), which must
    // outlive the scene's objects. Spawns both crowds once the pools are filled (at the first
    // frame). Null, with `_Error` saying what content lacks, when the crowd's content is incomplete.
    static CrowdBattle* Create(engine::Scene& _Scene, const engine::AssetDatabase& _Content,
                               const CrowdBattleSettings& _Settings, std::string& _Error);

    void Start() override;
    // Reinforcements, before the controllers' passes of the same step.
    void FixedUpdate() override;

    CrowdController* Allies() const { return m_Allies.Get(); }
    CrowdController* Enemies() const { return m_Enemies.Get(); }
    CrowdBattleCounts Counts() const;
    float ArenaHalfWidth() const { return m_HalfWidth; }
    float ArenaHalfLength() const { return m_HalfLength; }

private:
    void Spawn(UnitType _Side, int32_t _Count);
    void SpawnOne(UnitType _Side, int32_t _Index);
    void OnAllyDied() { ++m_AlliesKilled; }
    void OnEnemyDied() { ++m_EnemiesKilled; }

    CrowdBattleSettings m_Settings;
    CrowdPrefabs m_Prefabs;
    engine::Ref<CrowdController> m_Allies;
    engine::Ref<CrowdController> m_Enemies;
    int32_t m_Columns = 10;
    float m_HalfWidth = 10.0f;
    float m_HalfLength = 20.0f;
    int32_t m_AlliesKilled = 0;
    int32_t m_EnemiesKilled = 0;
    // Spawn counters per side, so reinforcements fill the block row by row.
    int32_t m_AllySpawned = 0;
    int32_t m_EnemySpawned = 0;
};
