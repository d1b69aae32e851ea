#pragma once
// EffectorsController: the one scene component that makes the current chunk's effectors work.
// Effectors are not driven by contact callbacks: once per physics step, while active, the
// controller queries the shape of every effector of the chunk against the unit layers and hands
// each live, armed unit it finds to the unit's own handler (Unit::CollideWith), which applies an
// effector at most once per unit and never one behind the last effector the unit took.
//
// The level run controller calls Init with the current arena's effectors when a round starts
// (sub-phase ROUND_PLAY) and Stop on every other sub-phase: between arenas no effector works.
//
// One buffer of OVERLAP_BUFFER_SIZE colliders serves every query; hits beyond it in one query are
// not seen in that step (they are found in a later step while the unit is still inside). Nothing
// in the physics step allocates.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine
{
class Collider;
}
class Effector;

class EffectorsController : public engine::Component
{
public:
    VARNOCK_FIELDS(EffectorsController);

    static constexpr int OVERLAP_BUFFER_SIZE = 50;

    // ---- tunable ----
    // The unit layers queried.
    uint32_t m_CollisionLayerMask = 0;

    // Stores the effectors (their order is the order of the queries) and starts the queries.
    // The list is copied; effectors destroyed later are skipped.
    void Init(std::span<const engine::Ref<Effector>> _Effectors);
    // Drops the effectors and stops the queries.
    void Stop();

    // The per-physics-step queries, while active.
    void FixedUpdate() override;

    bool IsActive() const { return m_Active; }
    std::span<const engine::Ref<Effector>> Effectors() const { return m_Effectors; }
    // Scratch of the last query: its hits, and the world box of the last box query.
    int32_t CollisionCount() const { return m_CollisionCount; }
    const engine::Vector3& WorldCenter() const { return m_WorldCenter; }
    const engine::Vector3& WorldHalfExtents() const { return m_WorldHalfExtents; }

    // The query of one effector and the hand-over of its hits (what FixedUpdate does for each).
    void QueryEffector(Effector* _Effector);

private:
    std::vector<engine::Ref<Effector>> m_Effectors;
    bool m_Active = false;
    engine::Vector3 m_WorldCenter{0.0f};
    engine::Vector3 m_WorldHalfExtents{0.0f};
    int32_t m_CollisionCount = 0;
    engine::Collider* m_OverlapBuffer[OVERLAP_BUFFER_SIZE] = {};
};
