#pragma once
// PushableBlockInfluence: one side's catchment zone of a pushable block. Every m_CheckRate
// seconds it looks for units in a box ahead of (or behind) its base point and enrols the live ones
// it finds in the block, on their own side; the zone grows by m_UnitCountMultiplier per pusher
// its side already holds. A check that finds nothing keeps the previous length.
//
// The box, in the influence's local frame: it starts m_Size.z from m_Offset along forward (the
// sign of m_Size.z picks the side), is CurrentSizeMultiplier long and m_Size.x × m_Size.y across;
// it is scaled axis by axis by the transform's world scale and turned once by its world rotation.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "game/crowd/UnitType.h"

#include <array>
#include <cstdint>

namespace engine
{
class Collider;
}
class PushableBlock;

class PushableBlockInfluence : public engine::Component
{
    VARNOCK_FIELDS(PushableBlockInfluence);

public:
    static constexpr int c_OverlappedCount = 10;

    // ---- tunable ----
    engine::Vector3 m_Offset{0.0f};
    engine::Vector3 m_Size{1.0f, 1.0f, 0.0f};
    // Zone length with no pushers, and extra length per pusher of this side.
    float m_InitialSizeMultiplier = 1.0f;
    float m_UnitCountMultiplier = 0.0f;
    engine::Ref<PushableBlock> m_PushableBlock;
    // Seconds between checks.
    float m_CheckRate = 0.1f;
    uint32_t m_CheckLayerMask = 0;
    // Whose pusher count sizes the zone: ALLY → the ally count, anything else → the enemy count.
    UnitType m_UnitType = UnitType::ALLY;

    // ---- run-time state ----
    float m_SizeMultiplier = 0.0f;
    float m_CheckTimer = 0.0f;

    float CurrentSizeMultiplier() const { return m_InitialSizeMultiplier + m_SizeMultiplier; }

    void Update() override;

    // The zone as it would be queried now: world centre, half extents and orientation.
    void GetZone(engine::Vector3& _Center, engine::Vector3& _HalfExtents, engine::Quaternion& _Orientation) const;

private:
    std::array<engine::Collider*, c_OverlappedCount> m_OverlappedColliders{};
};
