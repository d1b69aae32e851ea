/*
 * Gathers the six crowd pools and their template prefabs from loaded content and wires them into a
 * game. LoadContent fills the asset database. Load then copies each pool descriptor, checks that
 * its template is of the right kind, sizes the copies and hands the finished set to the caller.
 * RegisterPools and ConfigureController pass out plain pointers into that set, so they need a
 * successful Load first, and the set has to outlive the manager and controllers that use it.
 */
#include "game/crowd/CrowdPrefabFactory.h"

#include "engine/assets/Assets.h"
#include "engine/render/Palette.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/Unit.h"
#include "game/foundation/PoolDatas.h"
#include "game/foundation/PoolManager.h"
#include "game/crowd/PooledVisualFX.h"

#include <filesystem>

// Defined here rather than in the header because unique_ptr needs the complete PoolDatas type to
// destroy it, and the header only forward-declares that type.
CrowdPrefabs::CrowdPrefabs() = default;
CrowdPrefabs::~CrowdPrefabs() = default;
CrowdPrefabs::CrowdPrefabs(CrowdPrefabs&&) noexcept = default;
CrowdPrefabs& CrowdPrefabs::operator=(CrowdPrefabs&&) noexcept = default;

namespace CrowdPrefabFactory
{
engine::ContentFaults LoadContent(engine::AssetDatabase& _Content, const std::string& _Folder)
{
    const std::filesystem::path palette = std::filesystem::path(_Folder) / "palette.txt";
    // The palette is optional. One that exists but does not load returns a single fault at once,
    // before any JSON file is read.
    if (std::filesystem::exists(palette))
    {
        std::string error;
        if (!engine::Palette::Load(palette.string(), error))
            return {{"palette.txt", "", error, "one \"name #rrggbb[aa]\" per line"}};
    }
    return _Content.LoadFolder(_Folder);
}

namespace
{
// A private copy of pool descriptor `_Name`, or null with the reason added to `_Error`.
std::unique_ptr<PoolDatas> CopyPool(const engine::AssetDatabase& _Content, const char* _Name, std::string& _Error)
{
    const PoolDatas* pool = _Content.Find<PoolDatas>(_Name);
    if (!pool)
    {
        _Error += std::string("\n  no pool descriptor \"") + _Name + "\" (assets/**/" + _Name +
                  ".json with \"type\": \"PoolDatas\")";
        return nullptr;
    }
    return pool->CloneAs<PoolDatas>();
}

// The pool's template must carry a unit of `_Side` (unit pools) or an effect (`_Side` NEUTRAL).
// The prefab file name of a template root of `_Content` (its root object may be named otherwise).
std::string PrefabName(const engine::AssetDatabase& _Content, const engine::GameObject* _Root)
{
    // Matches by address, since the root object's own name may differ from its file name. That
    // name is the fallback when no stored prefab is this root.
    for (const std::string& name : _Content.PrefabNames())
        if (_Content.FindPrefab(name) == _Root)
            return name;
    return _Root->GetName();
}

// Appends at most one fault per pool to `_Error`, so one Load can report problems from several
// pools together.
void CheckTemplate(const engine::AssetDatabase& _Content, const PoolDatas* _Pool, UnitType _Side, std::string& _Error)
{
    // CopyPool has already reported a missing descriptor, so a second message is avoided.
    if (!_Pool)
        return;
    const engine::GameObject* prefab = _Pool->m_Prefab.Get();
    const std::string where = "\n  assets/**/" + _Pool->GetName() + ".json: /m_Prefab: \"" +
                              (prefab ? PrefabName(_Content, prefab) : std::string()) + "\" ";
    if (!prefab)
    {
        _Error += "\n  assets/**/" + _Pool->GetName() + ".json: /m_Prefab: a pool without a prefab";
        return;
    }
    if (_Side == UnitType::NEUTRAL)
    {
        if (!prefab->GetComponentInChildren<PooledVisualFX>(true))
            _Error += where + "has no PooledVisualFX; expected an effect prefab";
        return;
    }
    const Unit* unit = prefab->GetComponentInChildren<Unit>(true);
    // Used for the message text only. NEUTRAL has returned above, which leaves ENEMY as the other
    // case.
    const char* wanted = _Side == UnitType::ALLY ? "ALLY" : "ENEMY";
    if (!unit)
        _Error += where + "has no Unit; expected a unit prefab of side " + wanted;
    else if (unit->m_UnitType != _Side)
        _Error += where + "is a unit of another side; expected m_UnitType " + wanted;
}
} // namespace

bool Load(const engine::AssetDatabase& _Content, uint32_t _UnitsPerSide, CrowdPrefabs& _Out, std::string& _Error)
{
    // Faults collect in a local string and the result in a local set, so all six pools are
    // examined before failing and `_Out` stays untouched until everything has passed.
    std::string error;
    CrowdPrefabs p;
    p.m_AllyUnitPool = CopyPool(_Content, "AllyUnitPool", error);
    p.m_EnemyUnitPool = CopyPool(_Content, "EnemyUnitPool", error);
    p.m_BigAllyUnitPool = CopyPool(_Content, "BigAllyUnitPool", error);
    p.m_AllyDeathFXPool = CopyPool(_Content, "AllyDeathFXPool", error);
    p.m_EnemyDeathFXPool = CopyPool(_Content, "EnemyDeathFXPool", error);
    p.m_MultipliedFXPool = CopyPool(_Content, "MultipliedFXPool", error);
    CheckTemplate(_Content, p.m_AllyUnitPool.get(), UnitType::ALLY, error);
    CheckTemplate(_Content, p.m_EnemyUnitPool.get(), UnitType::ENEMY, error);
    CheckTemplate(_Content, p.m_BigAllyUnitPool.get(), UnitType::ALLY, error);
    CheckTemplate(_Content, p.m_AllyDeathFXPool.get(), UnitType::NEUTRAL, error);
    CheckTemplate(_Content, p.m_EnemyDeathFXPool.get(), UnitType::NEUTRAL, error);
    CheckTemplate(_Content, p.m_MultipliedFXPool.get(), UnitType::NEUTRAL, error);
    if (!error.empty())
    {
        _Error = "the crowd's content is incomplete:" + error;
        return false;
    }
    // Divisions are whole-number. With 200 units per side, the unit pools get 200, each effect
    // pool 200 / 2 + 32 = 132, and the big allies 200 / 16 + 4 = 16. The added constants keep the
    // small pools from reaching zero: one unit per side still gives 32 and 4.
    if (_UnitsPerSide > 0)
    {
        // A whole side's units at once; big allies are a sprinkling; a death puff or a
        // multiplication flash lasts half a second, so half a side (plus a margin) covers even a
        // whole front dying at once.
        const uint32_t fxSize = _UnitsPerSide / 2 + 32;
        p.m_AllyUnitPool->m_Size = _UnitsPerSide;
        p.m_EnemyUnitPool->m_Size = _UnitsPerSide;
        p.m_BigAllyUnitPool->m_Size = _UnitsPerSide / 16 + 4;
        p.m_AllyDeathFXPool->m_Size = fxSize;
        p.m_EnemyDeathFXPool->m_Size = fxSize;
        p.m_MultipliedFXPool->m_Size = fxSize;
    }
    // Taken from the checked descriptors, so each template reference names the same prefab its
    // pool copies. The pointers are known to be non-null here because a missing pool has already
    // returned false.
    p.m_AllyUnit = p.m_AllyUnitPool->m_Prefab;
    p.m_EnemyUnit = p.m_EnemyUnitPool->m_Prefab;
    p.m_BigAllyUnit = p.m_BigAllyUnitPool->m_Prefab;
    p.m_AllyDeathFX = p.m_AllyDeathFXPool->m_Prefab;
    p.m_EnemyDeathFX = p.m_EnemyDeathFXPool->m_Prefab;
    p.m_MultipliedFX = p.m_MultipliedFXPool->m_Prefab;
    _Out = std::move(p);
    return true;
}

// The manager receives pointers to descriptors that `_Prefabs` still owns. Moving the CrowdPrefabs
// keeps them valid, but destroying it does not. Each call appends, so a second call would list the
// pools twice.
void RegisterPools(PoolManager& _Manager, const CrowdPrefabs& _Prefabs)
{
    for (PoolDatas* pool : {_Prefabs.m_AllyUnitPool.get(), _Prefabs.m_EnemyUnitPool.get(),
                            _Prefabs.m_BigAllyUnitPool.get(), _Prefabs.m_AllyDeathFXPool.get(),
                            _Prefabs.m_EnemyDeathFXPool.get(), _Prefabs.m_MultipliedFXPool.get()})
        _Manager.m_PoolsDatas.push_back(pool);
}

void ConfigureController(CrowdController& _Controller, UnitType _Side, const CrowdPrefabs& _Prefabs)
{
    // Any side other than ENEMY, NEUTRAL included, gets the ally pools, while the layer masks
    // below follow `_Side` itself.
    const bool enemy = _Side == UnitType::ENEMY;
    _Controller.m_UnitPool = enemy ? _Prefabs.m_EnemyUnitPool.get() : _Prefabs.m_AllyUnitPool.get();
    // There is no big enemy pool, so the enemy's big units come from its ordinary unit pool.
    _Controller.m_UnitBigPool = enemy ? _Prefabs.m_EnemyUnitPool.get() : _Prefabs.m_BigAllyUnitPool.get();
    _Controller.m_DeathFXPool = enemy ? _Prefabs.m_EnemyDeathFXPool.get() : _Prefabs.m_AllyDeathFXPool.get();
    _Controller.m_MultipliedFXPool = _Prefabs.m_MultipliedFXPool.get();
    _Controller.m_UnitsCollisionLayerMask = CrowdLayers::CollisionMask(_Side);
    _Controller.m_UnitsTargetLayerMask = CrowdLayers::TargetMask(_Side);
}
} // namespace CrowdPrefabFactory
