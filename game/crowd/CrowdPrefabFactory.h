#pragma once
// CrowdPrefabFactory: the crowd's content gathered for one game — the unit and effect prefabs
// (content/prefabs/AllyUnit.json, EnemyUnit.json, BigAllyUnit.json, AllyDeathFX.json,
// EnemyDeathFX.json, MultipliedFX.json) and their pool descriptors (content/assets/crowd/*Pool.json)
// — and the wiring of a side's controller to them. The tuning and the reasons for it are in
// content/prefabs/README.md, next to the values.
//
// The templates stay in the content's prefab store, so they never wake; pools copy them into the
// game scene. The pool descriptors are private copies, so that a game may size its pools without
// touching the loaded assets.

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Core.h"
#include "game/crowd/CrowdLayers.h"
#include "game/crowd/UnitType.h"

#include <cstdint>
#include <memory>
#include <string>

class CrowdController;
class PoolDatas;
class PoolManager;

// Everything one game needs for its two crowds. Owns its copies of the pool descriptors; the
// templates belong to the content they were loaded from, which must outlive the game.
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
// A content folder as a game start reads it: its palette.txt first (materials name its colours),
// then every JSON file into `_Content`. Every fault, the palette's included; empty means loaded.
engine::ContentFaults LoadContent(engine::AssetDatabase& _Content, const std::string& _Folder);

// The six pool descriptors of `_Content` (AllyUnitPool, EnemyUnitPool, BigAllyUnitPool,
// AllyDeathFXPool, EnemyDeathFXPool, MultipliedFXPool) and their templates. `_UnitsPerSide` above
// 0 sizes the copies for that many units per side (unit pools of that size, the big allies' and
// the effects' after them) so that play does not instantiate; 0 keeps the authored sizes. False,
// with `_Error` naming every missing or mismatched piece, when content lacks one of them or a
// pool copies the wrong kind of prefab; `_Out` is then left as it was.
bool Load(const engine::AssetDatabase& _Content, uint32_t _UnitsPerSide, CrowdPrefabs& _Out, std::string& _Error);

// Lists every pool of `_Prefabs` in the manager.
void RegisterPools(PoolManager& _Manager, const CrowdPrefabs& _Prefabs);
// Wires a side's controller: its pools, effect pools and layer masks.
void ConfigureController(CrowdController& _Controller, UnitType _Side, const CrowdPrefabs& _Prefabs);
} // namespace CrowdPrefabFactory
