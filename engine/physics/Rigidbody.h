#pragma once
// Rigidbody: makes its object (and the colliders on it and its children) a body the physics step
// moves.
//
// A dynamic body moves by its velocity each physics step (game code writes the velocity directly,
// usually every step) and its primary sphere collider (the first enabled, non-trigger
// SphereCollider attached to it) is pushed out of static and kinematic colliders and out of other
// dynamic spheres whose layers collide. Bodies do not turn by contacts: rotation belongs to game
// code and to MoveRotation. A kinematic body moves only by MovePosition/MoveRotation or by its
// transform; dynamic spheres are pushed out of it, it is never pushed.
//
// While the body is not registered with a world (its object inactive, or no PhysicsWorld for its
// scene yet) the values below are kept on the component and handed to the world on registration.

#include "engine/assets/TypeBuilder.h"
#include "engine/core/BlockPool.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsBodies.h"

namespace engine
{
class PhysicsWorld;

enum class CollisionDetectionMode
{
    Discrete,   // contacts at the end position of each step; a very fast sphere may pass a thin wall
    Continuous, // the move of the step is swept against static and kinematic colliders
};

// Bit set of axes the physics step may not change.
enum RigidbodyConstraints : uint32_t
{
    kConstraintsNone = 0,
    kFreezePositionX = 1u << 1,
    kFreezePositionY = 1u << 2,
    kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4,
    kFreezeRotationY = 1u << 5,
    kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody final : public Component
{
    VARNOCK_FIELDS(Rigidbody); // content fields: PhysicsFields.cpp

public:
    // Bodies made one after another sit next to each other, so game code walking a crowd's bodies
    // streams through memory (see BlockPool.h).
    VARNOCK_POOLED(Rigidbody)

    Rigidbody() = default;
    Rigidbody(const Rigidbody& other); // same settings and velocity, unregistered
    ~Rigidbody() override;

    bool ReceivesFrameCalls() const override { return false; }

    // World units per second. Kept as written; the step moves a dynamic body by it.
    Vector3 velocity() const
    {
        if (m_Bodies)
            return {m_Bodies->vx[m_Slot], m_Bodies->vy[m_Slot], m_Bodies->vz[m_Slot]};
        return m_Velocity;
    }
    void SetVelocity(const Vector3& v)
    {
        if (m_Bodies)
        {
            m_Bodies->vx[m_Slot] = v.x;
            m_Bodies->vy[m_Slot] = v.y;
            m_Bodies->vz[m_Slot] = v.z;
        }
        else
            m_Velocity = v;
    }

    bool isKinematic() const { return m_Kinematic; }
    // A body made kinematic stops at once (its velocity is kept but no longer applied).
    void SetKinematic(bool kinematic);

    // Off by default. When on, the world's gravity accelerates the body each step.
    bool useGravity() const { return m_UseGravity; }
    void SetUseGravity(bool use);

    CollisionDetectionMode collisionDetectionMode() const { return m_Detection; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    uint32_t constraints() const { return m_Constraints; }
    void SetConstraints(uint32_t constraints);

    // Mass decides how two dynamic spheres share a push (kilograms; values <= 0 are refused).
    float mass() const { return m_Mass; }
    void SetMass(float mass);

    // The body's pose: the transform's world pose as of the last physics step or read.
    Vector3 position() const
    {
        if (m_Bodies)
        {
            const auto s = static_cast<std::size_t>(m_Slot);
            return {m_Bodies->cx[s] - m_Bodies->ox[s], m_Bodies->cy[s] - m_Bodies->oy[s],
                    m_Bodies->cz[s] - m_Bodies->oz[s]};
        }
        return transform()->position();
    }
    Quaternion rotation() const;

    // Moves the body to `position` / turns it to `rotation` during the next physics step (at its
    // start, before dynamic bodies move), so triggers and contacts of that step see the new pose.
    // Meant for kinematic bodies; on a dynamic body it is a teleport at the next step.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // Registration, driven by the lifecycle hooks.
    void OnEnable() override;
    void OnDisable() override;

    // The world this body is registered with, or null.
    PhysicsWorld* GetWorld() const { return m_World; }

private:
    friend class PhysicsWorld;

    void PushSettings(); // settings -> the world's slot

    PhysicsWorld* m_World = nullptr;
    physics_detail::PhysicsBodies* m_Bodies = nullptr;
    int m_Slot = -1;

    Vector3 m_Velocity{0.0f};
    bool m_Kinematic = false;
    bool m_UseGravity = false;
    CollisionDetectionMode m_Detection = CollisionDetectionMode::Discrete;
    uint32_t m_Constraints = kConstraintsNone;
    float m_Mass = 1.0f;
    // Moves requested while unregistered are applied at registration.
    bool m_HasMove = false, m_HasRotate = false;
    Vector3 m_MovePosition{0.0f};
    Quaternion m_MoveRotation{1.0f, 0.0f, 0.0f, 0.0f};
};
} // namespace engine
