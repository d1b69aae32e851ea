/*
 * Places a requested number of units at randomly drawn child points. Spawn keeps a list of unused
 * child indices, removes each one it draws and refills the list when it runs out, so the load on
 * any two points differs by at most one unit.
 */
#include "game/crowd/StaticSpawner.h"

#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "game/crowd/CrowdController.h"
#include "game/foundation/PoolDatas.h"

void StaticSpawner::Awake()
{
    m_Transform = transform();
    m_Forward = transform()->forward();
    // Reserves room for one index per child, so that filling the list in Spawn need not allocate
    // while the child count stays the same.
    m_Candidates.reserve(static_cast<std::size_t>(transform()->childCount()));
}

void StaticSpawner::Spawn(int32_t spawnCount, CrowdController* crowdController)
{
    // Falls back to the live transform when Spawn runs before Awake has cached it.
    engine::Transform* own = m_Transform.Get() ? m_Transform.Get() : transform();
    const int32_t childCount = own->childCount();
    // Past this check there is at least one child, so a refill below always leaves something to
    // draw.
    if (!crowdController || childCount == 0)
    {
        engine::Log::Error(std::string("StaticSpawner \"") + GetObjectName() + "\": " +
                               (crowdController ? "no child spawn point to place units at"
                                                : "no crowd to place the units in"),
                           this);
        return;
    }
    // The generator turns an arena's content after it has woken: the forward captured on creation
    // would be the template's, so a turned arena would face its units the wrong way.
    m_Forward = own->forward();
    // 1.
    m_Candidates.clear();
    for (int32_t i = 0; i < childCount; ++i)
        m_Candidates.push_back(i);
    // 2.
    for (int32_t n = 0; n < spawnCount; ++n)
    {
        // With 4 points and 10 units, the list refills before the fifth and ninth units: two full
        // rounds, then 2 different points.
        if (m_Candidates.empty())
            for (int32_t i = 0; i < childCount; ++i)
                m_Candidates.push_back(i);
        // The pick is a position in the list, not a child index: with 0, 2, 3 left, a pick of 1
        // uses child 2 and then erases that entry.
        const int pick = engine::Random::Range(0, static_cast<int>(m_Candidates.size()));
        engine::Transform* point = own->GetChild(m_Candidates[static_cast<std::size_t>(pick)]);
        crowdController->AddUnit(point->position(), m_Forward, crowdController->m_UnitPool.Get(), true);
        m_Candidates.erase(m_Candidates.begin() + pick);
    }
}

void StaticSpawner::DescribeFields(engine::TypeBuilder<StaticSpawner>& t)
{
    t.Field("m_SpawnCount", &StaticSpawner::m_SpawnCount, {0, 20000});
    t.Validate([](const StaticSpawner& s, engine::Validation& v) {
        if (s.m_SpawnCount < 0)
            v.Fault("/m_SpawnCount", "a negative number of units (" + std::to_string(s.m_SpawnCount) + ")",
                    "0 or more units");
        if (s.transform()->childCount() == 0)
            v.Fault("", "a static spawner without spawn points", "at least one child object, each a spawn point");
    });
}
VARNOCK_REGISTER_COMPONENT(StaticSpawner, "StaticSpawner");
