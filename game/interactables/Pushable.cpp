#include "game/interactables/Pushable.h"

#include "engine/math/Math.h"
#include "engine/physics/Physics.h"

#include <algorithm>

using engine::Vector3;

void Pushable::Awake()
{
    const float length = glm::length(m_AlliesPushDirection);
    m_AlliesPushDirection = length > 0.0f ? m_AlliesPushDirection / length : engine::Vectors::zero;
}

int32_t Pushable::CountIn(const engine::BoxCollider* _Zone)
{
    if (!_Zone)
        return 0;
    const engine::Transform* t = _Zone->transform();
    // The box where the collider is: its centre taken through the transform, its size through the
    // world scale, turned once by the world rotation. (The centre offset added unturned would query
    // beside the zone in every arena not built facing straight ahead.)
    const Vector3 center = t->TransformPoint(_Zone->center());
    const Vector3 halfExtents = glm::abs(_Zone->size() * t->lossyScale()) * 0.5f;
    return engine::Physics::OverlapBoxNonAlloc(center, halfExtents, m_Results, t->rotation(), m_ProjectileLayer);
}

int32_t Pushable::EnemiesCount()
{
    m_EnemiesCount = CountIn(m_EnemiesTriggerZone.Get());
    return m_EnemiesCount;
}

int32_t Pushable::AlliesCount()
{
    m_AlliesCount = CountIn(m_AlliesTriggerZone.Get());
    return m_AlliesCount;
}

void Pushable::FixedUpdate()
{
    const int32_t a = AlliesCount();
    const int32_t e = EnemiesCount();
    // In floating point and signed: an enemy advantage read as unsigned would become a huge ally
    // one. An advantage needed of 0 gives the top speed to any advantage.
    const float advantage = static_cast<float>(a - e);
    const float share = m_UnitAdvantageToMaxSpeed > 0
                            ? std::clamp(advantage / static_cast<float>(m_UnitAdvantageToMaxSpeed), -1.0f, 1.0f)
                            : static_cast<float>((a > e) - (a < e));
    m_Velocity = m_AlliesPushDirection * (share * m_MaxSpeed);
    if (engine::Rigidbody* rb = m_Rigidbody.Get())
        rb->SetVelocity(m_Velocity);
}

void Pushable::DescribeFields(engine::TypeBuilder<Pushable>& t)
{
    t.Field("m_Rigidbody", &Pushable::m_Rigidbody);
    t.Field("m_EnemiesTriggerZone", &Pushable::m_EnemiesTriggerZone);
    t.Field("m_AlliesTriggerZone", &Pushable::m_AlliesTriggerZone);
    t.Field("m_ProjectileLayer", &Pushable::m_ProjectileLayer);
    t.Field("m_AlliesPushDirection", &Pushable::m_AlliesPushDirection);
    t.Field("m_MaxSpeed", &Pushable::m_MaxSpeed);
    t.Field("m_UnitAdvantageToMaxSpeed", &Pushable::m_UnitAdvantageToMaxSpeed);
    t.Validate([](const Pushable& p, engine::Validation& v) {
        if (!p.m_Rigidbody)
            v.Fault("/m_Rigidbody", "a pushed object without the rigid body it moves",
                    "a reference to its Rigidbody ({\"component\": id})");
        if (!p.m_EnemiesTriggerZone)
            v.Fault("/m_EnemiesTriggerZone", "no enemies zone", "a reference to a BoxCollider ({\"component\": id})");
        if (!p.m_AlliesTriggerZone)
            v.Fault("/m_AlliesTriggerZone", "no allies zone", "a reference to a BoxCollider ({\"component\": id})");
        if (glm::length(p.m_AlliesPushDirection) == 0.0f)
            v.Fault("/m_AlliesPushDirection", "no push direction (a zero vector)", "a direction, such as [0, 0, 1]");
    });
}
VARNOCK_REGISTER_COMPONENT(Pushable, "Pushable");
