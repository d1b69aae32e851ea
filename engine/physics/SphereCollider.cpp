/*
 * Stores the sphere's local centre and radius, and reports each change through ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace engine
{
void SphereCollider::SetCenter(const Vector3& center)
{
    m_Center = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius)
{
    m_Radius = std::fabs(radius);
    ShapeChanged();
}
} // namespace engine
