#include "game/crowd/CrowdBattle.h"

#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/Unit.h"
#include "game/foundation/PoolDatas.h"
#include "game/foundation/PoolManager.h"

#include <algorithm>
#include <cmath>

namespace
{
void Wall(engine::Scene& scene, const char* name, engine::Vector3 centre, engine::Vector3 size)
{
    engine::GameObject* g = scene.CreateGameObject(name);
    g->transform()->SetPosition(centre);
    g->AddComponent<engine::BoxCollider>()->SetSize(size);
}
} // namespace

// Blocks are about twice as wide as deep: a wide front keeps many units fighting at once.
int32_t CrowdBattle::ColumnsFor(int32_t _UnitsPerSide)
{
    return std::max<int32_t>(10, static_cast<int32_t>(std::ceil(std::sqrt(2.0f * static_cast<float>(_UnitsPerSide)))));
}

CrowdBattle* CrowdBattle::Create(engine::Scene& _Scene, const engine::AssetDatabase& _Content,
                                 const CrowdBattleSettings& _Settings, std::string& _Error)
{
    const int32_t n = std::max<int32_t>(0, _Settings.m_UnitsPerSide);
    // Reinforcements come while the dead still wait out their delay: room for both. (At least
    // one, as 0 would keep the pools' authored sizes.)
    const uint32_t poolSize = static_cast<uint32_t>(std::max<int32_t>(1, _Settings.m_Reinforce ? n + n / 2 + 16 : n));
    CrowdPrefabs prefabs;
    if (!CrowdPrefabFactory::Load(_Content, poolSize, prefabs, _Error))
        return nullptr;

    // Created first, so its pools are filled (in its Start) before the battle spawns (in its own).
    auto* pools = _Scene.CreateGameObject("PoolManager")->AddComponent<PoolManager>();
    CrowdPrefabFactory::RegisterPools(*pools, prefabs);
    // Created before the controllers, so reinforcements arrive before the passes of a step.
    auto* battle = _Scene.CreateGameObject("CrowdBattle")->AddComponent<CrowdBattle>();
    battle->m_Settings = _Settings;
    battle->m_Prefabs = std::move(prefabs);
    auto* allies = _Scene.CreateGameObject("AllyCrowd")->AddComponent<CrowdController>();
    auto* enemies = _Scene.CreateGameObject("EnemyCrowd")->AddComponent<CrowdController>();
    CrowdPrefabFactory::ConfigureController(*allies, UnitType::ALLY, battle->m_Prefabs);
    CrowdPrefabFactory::ConfigureController(*enemies, UnitType::ENEMY, battle->m_Prefabs);
    allies->onUnitDie.Add(battle, &CrowdBattle::OnAllyDied);
    enemies->onUnitDie.Add(battle, &CrowdBattle::OnEnemyDied);
    battle->m_Allies = allies;
    battle->m_Enemies = enemies;

    // The arena: x across, z along; allies at negative z walk +z, enemies the other way.
    battle->m_Columns = _Settings.m_Columns > 0 ? _Settings.m_Columns : ColumnsFor(n);
    const int32_t rows = (n + battle->m_Columns - 1) / battle->m_Columns;
    const float blockDepth = static_cast<float>(std::max(rows, 1)) * _Settings.m_Spacing;
    battle->m_HalfWidth = 0.5f * static_cast<float>(battle->m_Columns) * _Settings.m_Spacing + 2.0f;
    battle->m_HalfLength = 0.5f * _Settings.m_Gap + blockDepth + 4.0f;
    const float w = battle->m_HalfWidth, l = battle->m_HalfLength, t = 1.0f;
    Wall(_Scene, "WallLeft", {-w - 0.5f * t, 0, 0}, {t, 2, 2 * l + 2 * t});
    Wall(_Scene, "WallRight", {w + 0.5f * t, 0, 0}, {t, 2, 2 * l + 2 * t});
    Wall(_Scene, "WallBack", {0, 0, -l - 0.5f * t}, {2 * w, 2, t});
    Wall(_Scene, "WallFront", {0, 0, l + 0.5f * t}, {2 * w, 2, t});
    return battle;
}

void CrowdBattle::Start()
{
    Spawn(UnitType::ALLY, m_Settings.m_UnitsPerSide);
    Spawn(UnitType::ENEMY, m_Settings.m_UnitsPerSide);
    CrowdController* allies = m_Allies.Get();
    for (int32_t i = 0; allies && i < m_Settings.m_BigAllies; ++i)
    {
        // Spread along the front, just ahead of the block.
        const float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(m_Settings.m_BigAllies) * 2.0f *
                            (m_HalfWidth - 2.0f) -
                        (m_HalfWidth - 2.0f);
        allies->AddUnit({x, 0.0f, -0.5f * m_Settings.m_Gap + 1.0f}, {0.0f, 0.0f, 1.0f}, allies->m_UnitBigPool.Get(),
                        false);
    }
}

void CrowdBattle::FixedUpdate()
{
    if (!m_Settings.m_Reinforce)
        return;
    CrowdController* allies = m_Allies.Get();
    CrowdController* enemies = m_Enemies.Get();
    for (int32_t i = allies ? allies->CurrentUnitCount() : m_Settings.m_UnitsPerSide; i < m_Settings.m_UnitsPerSide; ++i)
        SpawnOne(UnitType::ALLY, m_AllySpawned++);
    for (int32_t i = enemies ? enemies->CurrentUnitCount() : m_Settings.m_UnitsPerSide; i < m_Settings.m_UnitsPerSide; ++i)
        SpawnOne(UnitType::ENEMY, m_EnemySpawned++);
}

void CrowdBattle::Spawn(UnitType _Side, int32_t _Count)
{
    int32_t& spawned = _Side == UnitType::ENEMY ? m_EnemySpawned : m_AllySpawned;
    for (int32_t i = 0; i < _Count; ++i)
        SpawnOne(_Side, spawned++);
}

void CrowdBattle::SpawnOne(UnitType _Side, int32_t _Index)
{
    // Row by row from the front; reinforcements (index past the first block) cycle through the
    // block's slots again, arriving from behind the survivors.
    const int32_t n = std::max<int32_t>(1, m_Settings.m_UnitsPerSide);
    const int32_t slot = _Index % n;
    const int32_t row = slot / m_Columns;
    const int32_t column = slot % m_Columns;
    const float jitter = m_Settings.m_Jitter;
    const float x = (static_cast<float>(column) - 0.5f * static_cast<float>(m_Columns - 1)) * m_Settings.m_Spacing +
                    engine::Random::Range(-jitter, jitter);
    const float z = 0.5f * m_Settings.m_Gap + static_cast<float>(row) * m_Settings.m_Spacing +
                    engine::Random::Range(-jitter, jitter);
    const bool enemy = _Side == UnitType::ENEMY;
    CrowdController* controller = enemy ? m_Enemies.Get() : m_Allies.Get();
    if (!controller)
        return;
    controller->AddUnit({x, 0.0f, enemy ? z : -z}, {0.0f, 0.0f, enemy ? -1.0f : 1.0f}, controller->m_UnitPool.Get(),
                        false);
}

CrowdBattleCounts CrowdBattle::Counts() const
{
    CrowdBattleCounts c;
    if (const CrowdController* allies = m_Allies.Get())
    {
        c.m_AlliesLive = allies->CurrentUnitCount();
        c.m_Waiting += allies->WaitingList().Count();
    }
    if (const CrowdController* enemies = m_Enemies.Get())
    {
        c.m_EnemiesLive = enemies->CurrentUnitCount();
        c.m_Waiting += enemies->WaitingList().Count();
    }
    c.m_AlliesKilled = m_AlliesKilled;
    c.m_EnemiesKilled = m_EnemiesKilled;
    return c;
}
