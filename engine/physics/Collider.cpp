/*
 * Ties a collider to its scene's physics world: enabling registers it, disabling or destroying it
 * unregisters it, and shape or trigger changes are reported while m_World is set.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine
{
// The world pointer, slot and serial keep their defaults, so a copy never shares the original's
// registration.
Collider::Collider(const Collider& other) : Component(other), m_IsTrigger(other.m_IsTrigger) {}

Collider::~Collider()
{
    if (m_World)
        m_World->UnregisterCollider(this);
}

void Collider::OnEnable()
{
    if (PhysicsWorld* world = PhysicsWorld::ForScene(GetScene()))
        world->RegisterCollider(this);
}

void Collider::OnDisable()
{
    if (m_World)
        m_World->UnregisterCollider(this);
}

void Collider::SetTrigger(bool trigger)
{
    if (m_IsTrigger == trigger)
        return;
    m_IsTrigger = trigger;
    ShapeChanged();
}

void Collider::ShapeChanged()
{
    if (m_World)
        m_World->ColliderChanged(this);
}

Rigidbody* Collider::attachedRigidbody() const
{
    // A body that is off is passed over and the search goes on upwards.
    for (const Transform* t = transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->IsActiveAndEnabled())
            return rb;
    return nullptr;
}
} // namespace engine
