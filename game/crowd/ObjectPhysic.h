#pragma once
// ObjectPhysic: the moving body of a shooter — its rigid body and the colliders the level run
// controller switches off during transitions and on again when a runner arena begins.

#include "engine/assets/Assets.h"
#include "engine/core/Core.h"

#include <vector>

namespace engine
{
class Rigidbody;
class Collider;
} // namespace engine

class ObjectPhysic : public engine::Component
{
    VARNOCK_FIELDS(ObjectPhysic);

public:
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    std::vector<engine::Ref<engine::Collider>> m_Colliders;

    engine::Rigidbody* Rigidbody() const;
    const std::vector<engine::Ref<engine::Collider>>& Colliders() const { return m_Colliders; }
    // The first collider, or null.
    engine::Collider* Collider() const;
    // Replaces element 0 (creating a one-element array when there is none).
    void SetCollider(engine::Collider* collider);
    // Re-collects the active colliders of the object and its children.
    void FindColliders();
    void SetCollidersEnabled(bool enabled);

    void Awake() override;
    bool ReceivesFrameCalls() const override { return false; }
};
