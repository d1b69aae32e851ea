#include "game/crowd/CrowdPrefabFactory.h"

#include "engine/assets/Assets.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Palette.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/Unit.h"
#include "game/foundation/PoolDatas.h"
#include "game/foundation/PoolManager.h"
#include "game/crowd/PooledVisualFX.h"

#include <filesystem>

// ---- The code-built templates (the shooter sandbox's until it reads the crowd from content) ----
// The same values as content/prefabs/*Unit.json; the reasons are in content/prefabs/README.md.
namespace
{
constexpr float UNIT_RADIUS = 0.3f;
constexpr float ATTACK_RADIUS_MULTIPLIER = 0.45f;
constexpr float BIG_UNIT_SCALE = 2.2f;
constexpr float ALLY_SPEED = 5.0f;
constexpr float ENEMY_SPEED = 4.0f;
constexpr float BIG_ALLY_SPEED = 3.5f;
constexpr int32_t UNIT_LIFE = 1;
constexpr int32_t BIG_UNIT_LIFE = 20;
constexpr float FX_DURATION = 0.5f;

engine::AnimationCurve BoostCurve()
{
    // Ease-out from full surplus to none: tangent -2 at the start, 0 at the end.
    engine::AnimationCurve curve;
    curve.keys = {{0.0f, 1.0f, -2.0f, -2.0f}, {1.0f, 0.0f, 0.0f, 0.0f}};
    return curve;
}

// The side's colour from the palette (blue allies, red enemies), with the palette's own values
// when it is not loaded (headless runs).
engine::Color SideColor(UnitType side)
{
    const char* name = side == UnitType::ENEMY ? "enemy" : "ally";
    if (engine::Palette::Has(name))
        return engine::Palette::Get(name);
    engine::Color c;
    engine::Palette::FromHex(side == UnitType::ENEMY ? "#ff3b3b" : "#2f7bff", c);
    return c;
}

// A capsule one and a half unit widths tall, standing on the ground; every unit of a side shares
// one material, so a crowd draws in one instanced batch.
void AddVisual(engine::GameObject* unit, UnitType side)
{
    static std::shared_ptr<engine::Material> materials[3];
    std::shared_ptr<engine::Material>& material = materials[static_cast<int>(side) % 3];
    if (!material)
        material = engine::Material::Create(SideColor(side));
    engine::GameObject* visual = unit->GetScene()->CreateGameObject("Visual");
    visual->transform()->SetParent(unit->transform(), false);
    // The capsule mesh is 1 across and 2 tall.
    visual->transform()->SetLocalPosition({0.0f, 1.5f * UNIT_RADIUS, 0.0f});
    visual->transform()->SetLocalScale({2.0f * UNIT_RADIUS, 1.5f * UNIT_RADIUS, 2.0f * UNIT_RADIUS});
    auto* renderer = visual->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(engine::PrimitiveType::Capsule);
    renderer->SetSharedMaterial(material);
}

engine::GameObject* BuildUnit(engine::Scene& store, const char* name, UnitType side, float speed, int32_t life,
                              float scale)
{
    engine::GameObject* g = store.CreateGameObject(name);
    g->SetLayer(CrowdLayers::UnitLayer(side));
    g->transform()->SetLocalScale(engine::Vectors::one * scale);
    auto* pooled = g->AddComponent<PoolObject>();
    auto* rb = g->AddComponent<engine::Rigidbody>();
    auto* collider = g->AddComponent<engine::SphereCollider>();
    collider->SetRadius(UNIT_RADIUS);
    auto* unit = g->AddComponent<Unit>();
    unit->m_UnitType = side;
    unit->m_BaseSpeed = speed;
    unit->m_MaxLife = life;
    unit->m_AttackRadiusMultiplier = ATTACK_RADIUS_MULTIPLIER;
    unit->m_DetectionRadius = 12.0f;
    unit->m_BoostDepleteCurve = BoostCurve();
    unit->m_PoolObject = pooled;
    unit->m_RB = rb;
    unit->m_Collider = collider;
    AddVisual(g, side);
    return g;
}

engine::GameObject* BuildEffect(engine::Scene& store, const char* name)
{
    engine::GameObject* g = store.CreateGameObject(name);
    auto* pooled = g->AddComponent<PoolObject>();
    auto* fx = g->AddComponent<PooledVisualFX>();
    fx->m_PoolObject = pooled;
    fx->m_Lifetime = FX_DURATION;
    return g;
}

std::unique_ptr<PoolDatas> MakePool(const char* name, engine::GameObject* prefab, uint32_t size)
{
    auto pool = std::make_unique<PoolDatas>();
    pool->SetName(name);
    pool->m_Prefab = prefab;
    pool->m_Size = size;
    return pool;
}
} // namespace

CrowdPrefabs::CrowdPrefabs() = default;
CrowdPrefabs::~CrowdPrefabs() = default;
CrowdPrefabs::CrowdPrefabs(CrowdPrefabs&&) noexcept = default;
CrowdPrefabs& CrowdPrefabs::operator=(CrowdPrefabs&&) noexcept = default;

namespace CrowdPrefabFactory
{
CrowdPrefabs Build(engine::Scene& _PrefabStore, uint32_t _UnitsPerSide)
{
    CrowdLayers::Setup();
    _PrefabStore.SuspendLifecycle();
    CrowdPrefabs p;
    p.m_AllyUnit = BuildUnit(_PrefabStore, "AllyUnit", UnitType::ALLY, ALLY_SPEED, UNIT_LIFE, 1.0f);
    p.m_EnemyUnit = BuildUnit(_PrefabStore, "EnemyUnit", UnitType::ENEMY, ENEMY_SPEED, UNIT_LIFE, 1.0f);
    p.m_BigAllyUnit =
        BuildUnit(_PrefabStore, "BigAllyUnit", UnitType::ALLY, BIG_ALLY_SPEED, BIG_UNIT_LIFE, BIG_UNIT_SCALE);
    p.m_AllyDeathFX = BuildEffect(_PrefabStore, "AllyDeathFX");
    p.m_EnemyDeathFX = BuildEffect(_PrefabStore, "EnemyDeathFX");
    p.m_MultipliedFX = BuildEffect(_PrefabStore, "MultipliedFX");

    const uint32_t fxSize = _UnitsPerSide / 2 + 32;
    p.m_AllyUnitPool = MakePool("AllyUnitPool", p.m_AllyUnit.Get(), _UnitsPerSide);
    p.m_EnemyUnitPool = MakePool("EnemyUnitPool", p.m_EnemyUnit.Get(), _UnitsPerSide);
    p.m_BigAllyUnitPool = MakePool("BigAllyUnitPool", p.m_BigAllyUnit.Get(), _UnitsPerSide / 16 + 4);
    p.m_AllyDeathFXPool = MakePool("AllyDeathFXPool", p.m_AllyDeathFX.Get(), fxSize);
    p.m_EnemyDeathFXPool = MakePool("EnemyDeathFXPool", p.m_EnemyDeathFX.Get(), fxSize);
    p.m_MultipliedFXPool = MakePool("MultipliedFXPool", p.m_MultipliedFX.Get(), fxSize);
    return p;
}

engine::ContentFaults LoadContent(engine::AssetDatabase& _Content, const std::string& _Folder)
{
    const std::filesystem::path palette = std::filesystem::path(_Folder) / "palette.txt";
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
    for (const std::string& name : _Content.PrefabNames())
        if (_Content.FindPrefab(name) == _Root)
            return name;
    return _Root->GetName();
}

void CheckTemplate(const engine::AssetDatabase& _Content, const PoolDatas* _Pool, UnitType _Side, std::string& _Error)
{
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
    const char* wanted = _Side == UnitType::ALLY ? "ALLY" : "ENEMY";
    if (!unit)
        _Error += where + "has no Unit; expected a unit prefab of side " + wanted;
    else if (unit->m_UnitType != _Side)
        _Error += where + "is a unit of another side; expected m_UnitType " + wanted;
}
} // namespace

bool Load(const engine::AssetDatabase& _Content, uint32_t _UnitsPerSide, CrowdPrefabs& _Out, std::string& _Error)
{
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
    p.m_AllyUnit = p.m_AllyUnitPool->m_Prefab;
    p.m_EnemyUnit = p.m_EnemyUnitPool->m_Prefab;
    p.m_BigAllyUnit = p.m_BigAllyUnitPool->m_Prefab;
    p.m_AllyDeathFX = p.m_AllyDeathFXPool->m_Prefab;
    p.m_EnemyDeathFX = p.m_EnemyDeathFXPool->m_Prefab;
    p.m_MultipliedFX = p.m_MultipliedFXPool->m_Prefab;
    _Out = std::move(p);
    return true;
}

void RegisterPools(PoolManager& _Manager, const CrowdPrefabs& _Prefabs)
{
    for (PoolDatas* pool : {_Prefabs.m_AllyUnitPool.get(), _Prefabs.m_EnemyUnitPool.get(),
                            _Prefabs.m_BigAllyUnitPool.get(), _Prefabs.m_AllyDeathFXPool.get(),
                            _Prefabs.m_EnemyDeathFXPool.get(), _Prefabs.m_MultipliedFXPool.get()})
        _Manager.m_PoolsDatas.push_back(pool);
}

void ConfigureController(CrowdController& _Controller, UnitType _Side, const CrowdPrefabs& _Prefabs)
{
    const bool enemy = _Side == UnitType::ENEMY;
    _Controller.m_UnitPool = enemy ? _Prefabs.m_EnemyUnitPool.get() : _Prefabs.m_AllyUnitPool.get();
    _Controller.m_UnitBigPool = enemy ? _Prefabs.m_EnemyUnitPool.get() : _Prefabs.m_BigAllyUnitPool.get();
    _Controller.m_DeathFXPool = enemy ? _Prefabs.m_EnemyDeathFXPool.get() : _Prefabs.m_AllyDeathFXPool.get();
    _Controller.m_MultipliedFXPool = _Prefabs.m_MultipliedFXPool.get();
    _Controller.m_UnitsCollisionLayerMask = CrowdLayers::CollisionMask(_Side);
    _Controller.m_UnitsTargetLayerMask = CrowdLayers::TargetMask(_Side);
}
} // namespace CrowdPrefabFactory
