#pragma once
// SphereCollider: a sphere, `center` in the object's local space, `radius` scaled by the largest
// absolute axis of the object's world scale.

#include "engine/assets/TypeBuilder.h"
#include "engine/physics/Collider.h"

namespace engine
{
class SphereCollider final : public Collider
{
    VARNOCK_FIELDS(SphereCollider); // content fields: PhysicsFields.cpp

public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider&) = default;

    ColliderShape shape() const override { return ColliderShape::Sphere; }

    const Vector3& center() const { return m_Center; }
    void SetCenter(const Vector3& center);
    float radius() const { return m_Radius; }
    // Local units; negative values are taken as their magnitude.
    void SetRadius(float radius);

private:
    Vector3 m_Center{0.0f};
    float m_Radius = 0.5f;
};
} // namespace engine
