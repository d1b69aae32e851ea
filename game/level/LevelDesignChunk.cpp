/*
 * Holds an arena's authored content and prepares a fresh copy for play. Awake collects the
 * opponent spawners; Init, a separate call, sorts and numbers the effectors. Init must run before
 * the copy is turned to its arena's heading, because it compares world z, which follows the
 * walkway only while the chunk is unturned.
 */
#include "game/level/LevelDesignChunk.h"

#include "game/interactables/Effector.h"
#include "game/level/OpponentGathering.h"
#include "game/level/Platform.h"

#include <algorithm>

void LevelDesignChunk::DescribeFields(engine::TypeBuilder<LevelDesignChunk>& t)
{
    t.Field("m_IsRunnerChunk", &LevelDesignChunk::m_IsRunnerChunk);
    t.Field("m_OverrideDefaultAverageMultiplier", &LevelDesignChunk::m_OverrideDefaultAverageMultiplier);
    t.Field("m_OverrideAverageMultiplier", &LevelDesignChunk::m_OverrideAverageMultiplier);
    t.Field("m_StartTr", &LevelDesignChunk::m_StartTr);
    t.Field("m_EndTr", &LevelDesignChunk::m_EndTr);
    t.Field("m_Effectors", &LevelDesignChunk::m_Effectors);
    t.Field("m_PlatformPrefab", &LevelDesignChunk::m_PlatformPrefab);
    t.Validate([](const LevelDesignChunk& c, engine::Validation& v) {
        if (!c.m_PlatformPrefab)
            v.Fault("/m_PlatformPrefab", "a chunk without a platform", "a reference to a Platform prefab");
        for (std::size_t i = 0; i < c.m_Effectors.size(); ++i)
            if (!c.m_Effectors[i])
                v.Fault("/m_Effectors/" + std::to_string(i), "a missing effector", "a reference to an Effector of the chunk");
    });
}
VARNOCK_REGISTER_COMPONENT(LevelDesignChunk, "LevelDesignChunk");

void LevelDesignChunk::Awake()
{
    // Gathers into a list of plain pointers, which must not be used once the chunk is destroyed.
    LevelOpponents::Gather(*gameObject(), Opponents);
}

void LevelDesignChunk::Init()
{
    // 1. and 2.
    std::stable_sort(m_Effectors.begin(), m_Effectors.end(),
                     [](const engine::Ref<Effector>& a, const engine::Ref<Effector>& b) {
                         // An empty reference counts as z 0, so the comparison stays consistent
                         // and the sort is well defined. Effectors at z 12, 4 and 8 end up with
                         // m_Index 2, 0 and 1.
                         const float za = a ? a->transform()->position().z : 0.0f;
                         const float zb = b ? b->transform()->position().z : 0.0f;
                         return za < zb;
                     });
    // 3.
    for (std::size_t i = 0; i < m_Effectors.size(); ++i)
        if (Effector* effector = m_Effectors[i].Get())
            effector->m_Index = static_cast<int32_t>(i);
}

Platform* LevelDesignChunk::PlatformPrefab() const
{
    return m_PlatformPrefab.Get();
}
