#pragma once
// Pushable: a simpler pushed object. Each physics step it counts the units in its two zones and
// sets its rigid body's velocity from the difference: m_MaxSpeed along m_AlliesPushDirection at an
// advantage of m_UnitAdvantageToMaxSpeed allies or more, the other way for enemies, in proportion
// below that. An advantage needed of 0 means any advantage gives the top speed.
//
// A zone is queried where its box collider is: its centre through the zone's transform, its size
// scaled by the transform's world scale and turned by its rotation. At most c_CountedUnits units
// are counted per zone.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

#include <array>
#include <cstdint>

namespace engine
{
class BoxCollider;
class Collider;
class Rigidbody;
} // namespace engine

class Pushable : public engine::Component
{
    VARNOCK_FIELDS(Pushable);

public:
    static constexpr int c_CountedUnits = 64;

    // ---- tunable ----
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    engine::Ref<engine::BoxCollider> m_EnemiesTriggerZone;
    engine::Ref<engine::BoxCollider> m_AlliesTriggerZone;
    uint32_t m_ProjectileLayer = 0;
    // Direction of an ally advantage; normalised on creation.
    engine::Vector3 m_AlliesPushDirection{0.0f, 0.0f, 1.0f};
    float m_MaxSpeed = 5.0f;
    uint32_t m_UnitAdvantageToMaxSpeed = 25;

    // ---- run-time state ----
    int32_t m_EnemiesCount = 0;
    int32_t m_AlliesCount = 0;
    engine::Vector3 m_Velocity{0.0f};

    void Awake() override;
    void FixedUpdate() override;

    // Each runs its zone's query, stores and returns the count.
    int32_t EnemiesCount();
    int32_t AlliesCount();

private:
    int32_t CountIn(const engine::BoxCollider* _Zone);

    std::array<engine::Collider*, c_CountedUnits> m_Results{};
};
