#pragma once
// CrowdPrefabFactory: the unit templates, their effects and pool descriptors built in code, with
// the layer set-up both sides rely on. It stands in for the content files until prefabs load from
// JSON; the tuning and the reasons for it are in the .cpp, next to the values.
//
// Templates are built in a prefab store (a scene whose lifecycle stays suspended), so they never
// wake; pools copy them into the game scene.

#include "engine/core/Core.h"
#include "game/crowd/UnitType.h"

#include <cstdint>
#include <memory>

class CrowdController;
class PoolDatas;
class PoolManager;

// The layers units and the things they meet are on, and the masks each side queries.
struct CrowdLayers
{
    static constexpr int ALLY_UNIT = 8;
    static constexpr int ENEMY_UNIT = 9;
    static constexpr int ATTACKABLE = 10;
    static constexpr int EFFECTOR = 11;

    // Names the four layers as content/project.json does ("Ally", "Enemy", "Attackable", "Effector").
    static void Setup();
    static int UnitLayer(UnitType _Side);
    // What a unit of this side fights or is affected by: the other side's units and the
    // attackables and effectors it meets, never its own unit layer.
    static uint32_t CollisionMask(UnitType _Side);
    // What a unit of this side targets: the other side's units.
    static uint32_t TargetMask(UnitType _Side);
};

// Everything one game needs for its two crowds. Owns the pool descriptors; the templates belong
// to the prefab store they were built in.
struct CrowdPrefabs
{
    engine::Ref<engine::GameObject> m_AllyUnit;
    engine::Ref<engine::GameObject> m_EnemyUnit;
    engine::Ref<engine::GameObject> m_BigAllyUnit;
    engine::Ref<engine::GameObject> m_AllyDeathFX;
    engine::Ref<engine::GameObject> m_EnemyDeathFX;
    engine::Ref<engine::GameObject> m_MultipliedFX;

    std::unique_ptr<PoolDatas> m_AllyUnitPool;
    std::unique_ptr<PoolDatas> m_EnemyUnitPool;
    std::unique_ptr<PoolDatas> m_BigAllyUnitPool;
    std::unique_ptr<PoolDatas> m_AllyDeathFXPool;
    std::unique_ptr<PoolDatas> m_EnemyDeathFXPool;
    std::unique_ptr<PoolDatas> m_MultipliedFXPool;

    CrowdPrefabs();
    ~CrowdPrefabs();
    CrowdPrefabs(CrowdPrefabs&&) noexcept;
    CrowdPrefabs& operator=(CrowdPrefabs&&) noexcept;
};

namespace CrowdPrefabFactory
{
// Builds the six templates in `_PrefabStore` and their pool descriptors; `_UnitsPerSide` sizes
// the unit pools (and the effect pools after them) so that play does not instantiate.
CrowdPrefabs Build(engine::Scene& _PrefabStore, uint32_t _UnitsPerSide);
// Lists every pool of `_Prefabs` in the manager.
void RegisterPools(PoolManager& _Manager, const CrowdPrefabs& _Prefabs);
// Wires a side's controller: its pools, effect pools and layer masks.
void ConfigureController(CrowdController& _Controller, UnitType _Side, const CrowdPrefabs& _Prefabs);
} // namespace CrowdPrefabFactory
