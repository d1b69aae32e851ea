/*
 * Setters for the box's local shape; each stores its value before calling ShapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include <glm/common.hpp>

namespace engine
{
void BoxCollider::SetCenter(const Vector3& center)
{
    m_Center = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size)
{
    m_Size = glm::abs(size);
    ShapeChanged();
}
} // namespace engine
