/*
 * Keeps a body's settings on the component and mirrors them into its slot in the world's arrays
 * while it is registered. Enabling registers it with the scene's world, if there is one, and
 * disabling or destruction unregisters it. Setters store the value first and then push all
 * settings together, so a change made while unregistered is not lost.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine
{
using namespace physics_detail;

// Velocity is read through the accessor because a registered source keeps the current value in its
// slot, not in m_Velocity. World, slot and pending moves stay at their defaults.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other), m_Velocity(other.velocity()), m_Kinematic(other.m_Kinematic),
      m_UseGravity(other.m_UseGravity), m_Detection(other.m_Detection), m_Constraints(other.m_Constraints),
      m_Mass(other.m_Mass)
{
}

Rigidbody::~Rigidbody()
{
    if (m_World)
        m_World->UnregisterBody(this);
}

void Rigidbody::OnEnable()
{
    if (PhysicsWorld* world = PhysicsWorld::ForScene(GetScene()))
        world->RegisterBody(this);
}

void Rigidbody::OnDisable()
{
    if (m_World)
        m_World->UnregisterBody(this);
}

void Rigidbody::PushSettings()
{
    if (!m_Bodies)
        return;
    uint16_t& f = m_Bodies->flags[m_Slot];
    // These bits are state rather than settings, so they survive; the others are cleared and
    // rebuilt below, which lets a setting be switched off.
    const uint16_t keep = kBodyAlive | kBodyMovePending | kBodyRotatePending | kBodyInGrid | kBodyHasSphere |
                          kBodyHeld;
    f &= keep;
    if (m_Kinematic)
        f |= kBodyKinematic;
    if (m_Detection == CollisionDetectionMode::Continuous)
        f |= kBodyContinuous;
    if (m_UseGravity)
        f |= kBodyGravity;
    if (m_Constraints & kFreezePositionX)
        f |= kBodyFreezeX;
    if (m_Constraints & kFreezePositionY)
        f |= kBodyFreezeY;
    if (m_Constraints & kFreezePositionZ)
        f |= kBodyFreezeZ;
    // Zero inverse mass makes a kinematic body immovable to a push; a mass of 2 gives 0.5.
    m_Bodies->invMass[m_Slot] = m_Kinematic ? 0.0f : 1.0f / m_Mass;
}

void Rigidbody::SetKinematic(bool kinematic)
{
    m_Kinematic = kinematic;
    PushSettings();
}

void Rigidbody::SetUseGravity(bool use)
{
    m_UseGravity = use;
    PushSettings();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode)
{
    m_Detection = mode;
    PushSettings();
}

void Rigidbody::SetConstraints(uint32_t constraints)
{
    m_Constraints = constraints;
    PushSettings();
}

void Rigidbody::SetMass(float mass)
{
    // Written as a negation so that NaN is refused as well.
    if (!(mass > 0.0f))
    {
        Log::Error("Rigidbody::SetMass: the mass must be above 0", gameObject());
        return;
    }
    m_Mass = mass;
    PushSettings();
}

Quaternion Rigidbody::rotation() const { return m_Bodies ? m_Bodies->rotation[m_Slot] : transform()->rotation(); }

void Rigidbody::MovePosition(const Vector3& position)
{
    if (m_Bodies)
    {
        m_Bodies->movePosition[m_Slot] = position;
        m_Bodies->flags[m_Slot] |= kBodyMovePending;
        // Counts calls, not bodies: a second move before the step replaces the target but still
        // adds one.
        ++m_Bodies->movesPending;
    }
    else
    {
        m_MovePosition = position;
        m_HasMove = true;
    }
}

void Rigidbody::MoveRotation(const Quaternion& rotation)
{
    if (m_Bodies)
    {
        m_Bodies->moveRotation[m_Slot] = rotation;
        m_Bodies->flags[m_Slot] |= kBodyRotatePending;
        ++m_Bodies->movesPending;
    }
    else
    {
        m_MoveRotation = rotation;
        m_HasRotate = true;
    }
}
} // namespace engine
