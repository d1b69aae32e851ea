#pragma once
// Collider: the base of the shapes the physics world knows (BoxCollider, SphereCollider).
//
// A collider follows its transform: the world reads its pose, and the scale (box size × scale,
// sphere radius × largest absolute scale axis), whenever the transform's world pose changed. Its
// attached rigid body is the nearest Rigidbody that is on, on its object or a parent; it is found
// again when the collider or a body near it is enabled or disabled.
//
// Enabled flag and object activation: a collider takes part in queries, contacts and triggers only
// while it is on (enabled, object active). Disabling, enabling, changing the shape or the trigger
// flag, and changing the object's layer are seen by the next query.

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/math/Types.h"

#include <cstdint>

namespace engine
{
class Rigidbody;
class PhysicsWorld;

enum class ColliderShape : uint8_t
{
    Box,
    Sphere,
};

class Collider : public Component
{
    VARNOCK_FIELDS(Collider); // content fields: PhysicsFields.cpp

public:
    ~Collider() override;

    bool ReceivesFrameCalls() const override { return false; }

    virtual ColliderShape shape() const = 0;

    // A trigger does not push anything; it reports OnTriggerEnter when another collider starts to
    // overlap it.
    bool isTrigger() const { return m_IsTrigger; }
    void SetTrigger(bool trigger);

    // The nearest on Rigidbody on this object or a parent, or null.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    PhysicsWorld* GetWorld() const { return m_World; }

protected:
    Collider() = default;
    Collider(const Collider& other); // same shape and flags, unregistered
    // The shape changed: the world reads it again.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    PhysicsWorld* m_World = nullptr;
    int m_Slot = -1;           // collider slot, or body slot when m_Primary
    bool m_Primary = false;    // the primary sphere of a body
    uint32_t m_Serial = 0;     // identity in the world's trigger pairs, new at every registration
    bool m_IsTrigger = false;
};
} // namespace engine
