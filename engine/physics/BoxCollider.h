#pragma once
// BoxCollider: an oriented box, `center` and `size` in the object's local space (so the world box is
// size × scale, turned with the transform).

#include "engine/assets/TypeBuilder.h"
#include "engine/physics/Collider.h"

namespace engine
{
class BoxCollider final : public Collider
{
    VARNOCK_FIELDS(BoxCollider); // content fields: PhysicsFields.cpp

public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;

    ColliderShape shape() const override { return ColliderShape::Box; }

    const Vector3& center() const { return m_Center; }
    void SetCenter(const Vector3& center);
    // Full edge lengths, local units; negative components are taken as their magnitude.
    const Vector3& size() const { return m_Size; }
    void SetSize(const Vector3& size);

private:
    Vector3 m_Center{0.0f};
    Vector3 m_Size{1.0f};
};
} // namespace engine
