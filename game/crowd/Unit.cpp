#include "game/crowd/Unit.h"

#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/CrowdLayers.h"
#include "game/interactables/Effector.h"
#include "game/foundation/PoolObject.h"
#include "game/interactables/GameClock.h"

#include <cmath>

using engine::Vector3;

void Unit::Awake()
{
    m_InitialScale = transform()->localScale().x;
}

void Unit::OnDestroy()
{
    // A unit destroyed while its controller still lists it would leave an empty slot inside the
    // live range that stalls every pass cursor; the controller forgets it instead.
    if (CrowdController* controller = m_CrowdController.Get())
        controller->ForgetUnit(this);
}

void Unit::Init()
{
    // 1.
    Attackable::Init();
    // 2.
    m_LastGateIndex = -1;
    Speed = m_BaseSpeed;
    if (engine::Rigidbody* rb = m_RB.Get())
    {
        rb->SetKinematic(false);
        // A unit back from its pool still carries its last life's velocity, and above a few hundred
        // live units its first velocity refresh can be several steps away: it starts from rest.
        rb->SetVelocity(engine::Vectors::zero);
    }
    Target = nullptr;
    // 3. The controller has set m_Direction to the spawn direction.
    m_DefaultDirection = m_Direction;
    // 4.
    transform()->SetLocalScale(engine::Vectors::one * m_InitialScale * s_SizeModifier);
}

void Unit::SetTarget(engine::Transform* _Target)
{
    Target = _Target;
    RefreshVelocity();
}

void Unit::RefreshVelocity()
{
    // 1.
    CheckContinuousTimer();

    // 2.
    bool engaged = false;
    if (Target.GetHandle().slot != 0)
    {
        engine::Transform* target = Target.Get();
        if (target && target->gameObject()->activeInHierarchy())
        {
            const Vector3 toTarget = target->position() - transform()->position();
            const float length = std::sqrt(glm::dot(toTarget, toTarget));
            // A target exactly on the unit gives no direction rather than a NaN one.
            m_Direction = length > 0.0f ? toTarget / length : engine::Vectors::zero;
            engaged = true;
        }
        else
        {
            Target = nullptr;
            m_Direction = m_DefaultDirection;
        }
        if (glm::dot(m_Direction, m_Direction) > 0.1f)
        {
            // A unit already facing its direction is left untouched: turning it anyway would mark
            // its transform as moved for the physics, for nothing.
            engine::Transform* t = transform();
            if (glm::dot(t->forward(), glm::normalize(m_Direction)) < 0.99999f)
                t->SetForward(m_Direction);
        }
    }

    // 3.
    if (IsBoosting)
        RefreshSpeed();

    // 4.
    if (engine::Rigidbody* rb = m_RB.Get())
        rb->SetVelocity(!engaged && Overwatch ? engine::Vectors::zero : m_Direction * Speed);
}

void Unit::RefreshSpeed()
{
    const float now = GameClock::Now();
    if (IsBoosting)
    {
        IsBoosting = now < BoostStartTime + BoostDuration;
        if (IsBoosting)
        {
            const float t = (now - BoostStartTime) / BoostDuration;
            Speed = m_BaseSpeed + m_BoostDepleteCurve.Evaluate(t) * (BoostSpeed - m_BaseSpeed);
            return;
        }
    }
    Speed = m_BaseSpeed;
}

void Unit::Boost(float _Speed, float _Duration)
{
    BoostStartTime = GameClock::Now();
    BoostSpeed = _Speed;
    BoostDuration = _Duration;
    IsBoosting = true;
    Speed = _Speed;
}

void Unit::SetToContinuous(float _Time)
{
    engine::Rigidbody* rb = m_RB.Get();
    if (!rb || rb->isKinematic())
        return;
    rb->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    m_IsContinuousCollision = true;
    m_ContinuousDuration = _Time;
    m_ContinousSetTime = GameClock::Now();
}

void Unit::CheckContinuousTimer()
{
    if (m_ContinuousDuration > 0.0f && m_IsContinuousCollision &&
        GameClock::Now() >= m_ContinousSetTime + m_ContinuousDuration)
    {
        m_ContinuousDuration = -1.0f;
        m_IsContinuousCollision = false;
        if (engine::Rigidbody* rb = m_RB.Get())
            rb->SetCollisionDetectionMode(engine::CollisionDetectionMode::Discrete);
    }
}

void Unit::CollideWith(ICollidable* _Other)
{
    // 1. The exchange of life (the base ignores kinds other than ATTACKABLE and UNIT).
    Attackable::CollideWith(_Other);
    // 2.
    if (_Other->GetCollisionType() == ECollidableType::EFFECTOR)
        if (auto* effector = dynamic_cast<Effector*>(_Other); effector && effector->m_Index > m_LastGateIndex)
            effector->ApplyEffect(this);
}

void Unit::Die()
{
    // 1.
    Attackable::Die();
    // 2. 3.
    m_IsContinuousCollision = false;
    m_ContinuousDuration = -1.0f;
    if (engine::Rigidbody* rb = m_RB.Get())
    {
        rb->SetCollisionDetectionMode(engine::CollisionDetectionMode::Discrete);
        rb->SetKinematic(true);
    }
    // 4.
    if (CrowdController* controller = m_CrowdController.Get())
        controller->OnUnitDeath(this);
}

void Unit::CopyData(const Unit& _Template)
{
    m_AttackRadiusMultiplier = _Template.m_AttackRadiusMultiplier;
    m_BaseSpeed = _Template.m_BaseSpeed;
    Speed = m_BaseSpeed;
    m_Direction = _Template.m_Direction;
    m_MaxLife = _Template.m_MaxLife;
    CurrentLife = _Template.CurrentLife;
    m_LastGateIndex = _Template.m_LastGateIndex;
    BoostStartTime = _Template.BoostStartTime;
    IsBoosting = _Template.IsBoosting;
    BoostSpeed = _Template.BoostSpeed;
    BoostDuration = _Template.BoostDuration;
}

float Unit::CurrentAttackRadius() const
{
    return transform()->localScale().x * m_AttackRadiusMultiplier;
}

namespace
{
// What the crowd needs of a unit template: the parts it writes to and the pool it returns to, and
// a collider the other side's queries find (on its side's unit layer, moved by the unit's body).
void CheckWiring(const Unit& u, engine::Validation& v)
{
    if (!u.m_PoolObject)
        v.Fault("/m_PoolObject", "a unit without its pooled-instance marker",
                "a reference to the PoolObject of the unit's root ({\"component\": id})");
    if (!u.m_RB)
        v.Fault("/m_RB", "a unit without a rigid body", "a reference to the unit's Rigidbody ({\"component\": id})");
    const engine::Collider* collider = u.m_Collider.Get();
    if (!collider)
    {
        v.Fault("/m_Collider", "a unit without a collider", "a reference to the unit's collider ({\"component\": id})");
        return;
    }
    if (u.m_UnitType == UnitType::ALLY || u.m_UnitType == UnitType::ENEMY)
    {
        const int layer = collider->gameObject()->layer();
        const int wanted = CrowdLayers::UnitLayer(u.m_UnitType);
        if (layer != wanted)
            v.Fault("/m_Collider",
                    std::string("the collider of an ") + (u.m_UnitType == UnitType::ALLY ? "ALLY" : "ENEMY") +
                        " unit on layer " + std::to_string(layer) +
                        (engine::Layers::LayerToName(layer).empty() ? "" : " (" + engine::Layers::LayerToName(layer) + ")"),
                    std::string("its object on the \"") + CrowdLayers::UnitLayerName(u.m_UnitType) + "\" layer (" +
                        std::to_string(wanted) + "), which the other side's queries look for");
    }
    // The body the physics world attaches the collider to: the nearest on its object or a parent
    // (templates never wake, so activity is not asked).
    const engine::Rigidbody* carrier = nullptr;
    for (const engine::Transform* at = collider->transform(); at && !carrier; at = at->parent())
        carrier = at->gameObject()->GetComponent<engine::Rigidbody>();
    if (u.m_RB && carrier != u.m_RB.Get())
        v.Fault("/m_Collider", "a collider that the unit's rigid body does not carry",
                "a collider on the Rigidbody's object or a child of it");
}
} // namespace

void Unit::DescribeFields(engine::TypeBuilder<Unit>& t)
{
    t.Base<Attackable>();
    t.Field("m_AttackRadiusMultiplier", &Unit::m_AttackRadiusMultiplier);
    t.Field("m_DetectionRadius", &Unit::m_DetectionRadius);
    t.Field("m_BaseSpeed", &Unit::m_BaseSpeed);
    t.Field("m_BoostDepleteCurve", &Unit::m_BoostDepleteCurve);
    t.Field("m_UnitType", &Unit::m_UnitType);
    t.Field("m_PoolObject", &Unit::m_PoolObject);
    t.Field("m_RB", &Unit::m_RB);
    t.Field("m_Collider", &Unit::m_Collider);
    t.Validate([](const Unit& u, engine::Validation& v) {
        if (u.m_BaseSpeed < 0.0f)
            v.Fault("/m_BaseSpeed", "a negative cruising speed", "a speed of 0 or more, world units per second");
        if (u.m_AttackRadiusMultiplier <= 0.0f)
            v.Fault("/m_AttackRadiusMultiplier", "an attack radius that reaches nothing", "a multiplier above 0");
        CheckWiring(u, v);
    });
}
VARNOCK_REGISTER_ENUM(UnitType, {"NEUTRAL", UnitType::NEUTRAL}, {"ALLY", UnitType::ALLY}, {"ENEMY", UnitType::ENEMY});
VARNOCK_REGISTER_COMPONENT(Unit, "Unit");
