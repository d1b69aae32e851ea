#include "game/crowd/CrowdPrefabFactory.h"

#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Palette.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/Unit.h"
#include "game/foundation/PoolDatas.h"
#include "game/foundation/PoolManager.h"
#include "game/crowd/PooledVisualFX.h"

// ---- Tuning, and why -----------------------------------------------------------------------
// The camera looks down a portrait arena about 12 world units wide, so 1 unit ≈ 90 px on a
// 1080-px-wide phone.
//
// Size. A unit is a sphere of radius 0.3 (0.6 across ≈ 54 px): small enough that a burst of 50
// reads as a crowd, big enough to be one thumb-nail-sized figure. The big ally is 2.2× that
// (1.3 across), unmistakable in the middle of the crowd.
//
// Reach. The attack radius is 0.45 per unit of scale: two touching units are 0.6 apart centre to
// centre and the query reaches 0.45 + 0.3 = 0.75, so they fight on contact and a hair before,
// never across a visible gap. The big ally's reach scales with it (0.99).
//
// Speed. Allies cruise at 5 units/s: a 30-unit arena in 6 s, the burst meets the enemy line a
// second or two after the release, which keeps the loop snappy without units turning into
// streaks. Enemies walk at 4 so that equal crowds meet past the middle, on the enemy's side (the
// player feels the push). The big ally is slower, 3.5, a heavy walker the small ones run ahead of.
//
// Boost. A shot fires units at 3× speed for 0.6 s (the shooter's defaults). The surplus falls off
// along an ease-out curve, 1 → 0, steep at first and flat at the end: the burst fans out of the
// muzzle and then settles into a walk with no visible jolt when the boost ends.
//
// Life. Small units have 1 life on both sides, so an exchange is one for one and a fight reads as
// the two numbers on screen. The big ally has 20: it plows through about twenty enemies.
//
// Detection. 12 units, about one screen width: a unit turns toward an enemy as soon as the
// player can see both.
//
// Effects. A death puff and a multiplication flash last 0.5 s; their pools hold half a side's
// units (plus 32), so even a whole front dying within half a second never makes a pool grow.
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

void CrowdLayers::Setup()
{
    engine::Layers::SetName(ALLY_UNIT, "Ally");
    engine::Layers::SetName(ENEMY_UNIT, "Enemy");
    engine::Layers::SetName(ATTACKABLE, "Attackable");
    engine::Layers::SetName(EFFECTOR, "Effector");
}

int CrowdLayers::UnitLayer(UnitType _Side)
{
    return _Side == UnitType::ENEMY ? ENEMY_UNIT : ALLY_UNIT;
}

uint32_t CrowdLayers::CollisionMask(UnitType _Side)
{
    // Allies break obstacles, fight spawners and pass through gates; enemies only meet allies.
    if (_Side == UnitType::ENEMY)
        return 1u << ALLY_UNIT;
    return (1u << ENEMY_UNIT) | (1u << ATTACKABLE) | (1u << EFFECTOR);
}

uint32_t CrowdLayers::TargetMask(UnitType _Side)
{
    return 1u << (_Side == UnitType::ENEMY ? ALLY_UNIT : ENEMY_UNIT);
}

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
