/*
 * Searches a box for units and hands the live ones to a PushableBlock, then sizes its next search
 * by how many pushers the block holds. Update does the timing and the query, and GetZone turns the
 * local box into the world values that the query takes. The feedback runs through
 * m_SizeMultiplier: a check uses the length left by the last successful one.
 */
#include "game/interactables/PushableBlockInfluence.h"

#include "engine/loop/Time.h"
#include "engine/physics/Physics.h"
#include "game/crowd/Unit.h"
#include "game/interactables/PushableBlock.h"

#include <cmath>

using engine::Vector3;

void PushableBlockInfluence::GetZone(Vector3& _Center, Vector3& _HalfExtents, engine::Quaternion& _Orientation) const
{
    const engine::Transform* own = transform();
    // With an initial length of 1, 0.2 per pusher and 5 pushers counted at the last successful
    // check, the zone is 2 long.
    const float length = CurrentSizeMultiplier();
    const float sign = m_Size.z < 0.0f ? -1.0f : 1.0f; // sign(0) = +1
    // The near face stays at m_Size.z and growth goes outwards only. For a length of 3, m_Size.z =
    // 2 puts the centre at 3.5 and covers 2 to 5, while -2 puts it at -3.5 and covers -5 to -2.
    const Vector3 localCenter = m_Offset + engine::Vectors::forward * (m_Size.z + sign * length * 0.5f);
    const Vector3 size(m_Size.x, m_Size.y, length);
    _Center = own->TransformPoint(localCenter);
    // A mirrored transform has a negative scale, hence the absolute value. The rotation is left
    // out here because it goes to the query separately.
    _HalfExtents = glm::abs(size * own->lossyScale()) * 0.5f;
    _Orientation = own->rotation();
}

void PushableBlockInfluence::Update()
{
    const float now = engine::Time::time();
    if (!(now > m_CheckTimer))
        return;
    PushableBlock* block = m_PushableBlock.Get();
    if (!block)
        return;
    // 1.
    Vector3 center, halfExtents;
    engine::Quaternion orientation;
    GetZone(center, halfExtents, orientation);
    // 2.
    const int found = engine::Physics::OverlapBoxNonAlloc(center, halfExtents, m_OverlappedColliders, orientation,
                                                          m_CheckLayerMask);
    // Returns before the timer is set, so an empty zone looks again on the next frame; the
    // interval counts only from a check that hit something.
    if (found == 0)
        return;
    // 3. Only this query's hits: entries past its count still hold colliders of earlier checks,
    //    whose units may since have died and gone back to their pool. And only live units: a dead
    //    unit waiting for its pool would push as a ghost until it leaves.
    for (int i = 0; i < found; ++i)
    {
        // The array holds 10 hits, so a larger crowd is enrolled over several checks. This works
        // because enrolled units move to a pusher layer, which the mask is meant to leave out, and
        // so make room for others.
        engine::Collider* collider = m_OverlappedColliders[static_cast<std::size_t>(i)];
        if (Unit* unit = collider->gameObject()->GetComponent<Unit>(); unit && unit->IsAlive())
            block->AddPusher(unit);
    }
    // 4.
    m_SizeMultiplier =
        m_UnitCountMultiplier * static_cast<float>(m_UnitType == UnitType::ALLY ? block->AllyCount() : block->EnemyCount());
    // 5.
    m_CheckTimer = now + m_CheckRate;
}

void PushableBlockInfluence::DescribeFields(engine::TypeBuilder<PushableBlockInfluence>& t)
{
    t.Field("m_Offset", &PushableBlockInfluence::m_Offset);
    t.Field("m_Size", &PushableBlockInfluence::m_Size);
    t.Field("m_InitialSizeMultiplier", &PushableBlockInfluence::m_InitialSizeMultiplier);
    t.Field("m_UnitCountMultiplier", &PushableBlockInfluence::m_UnitCountMultiplier);
    t.Field("m_PushableBlock", &PushableBlockInfluence::m_PushableBlock);
    t.Field("m_CheckRate", &PushableBlockInfluence::m_CheckRate);
    t.Field("m_CheckLayerMask", &PushableBlockInfluence::m_CheckLayerMask);
    t.Field("m_UnitType", &PushableBlockInfluence::m_UnitType);
    t.Validate([](const PushableBlockInfluence& z, engine::Validation& v) {
        if (!z.m_PushableBlock)
            v.Fault("/m_PushableBlock", "a zone that serves no block",
                    "a reference to the PushableBlock it enrols pushers in ({\"component\": id})");
        if (z.m_CheckRate < 0.0f)
            v.Fault("/m_CheckRate", "a negative interval between checks", "seconds, 0 or more");
        if (z.m_CheckLayerMask == 0)
            v.Fault("/m_CheckLayerMask", "a zone that looks for no layer", "the mask of the ally and enemy unit layers");
    });
}
VARNOCK_REGISTER_COMPONENT(PushableBlockInfluence, "PushableBlockInfluence");
