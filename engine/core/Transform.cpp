/*
 * Keeps stored local values for each node of a tree and computes the world pose from them on
 * demand. Pose setters convert world input through the parent, write local fields and end in
 * Invalidate, which marks the subtree dirty; getters of the cached pose start with UpdateWorld,
 * which cleans the node and its ancestors. This rests on one invariant: below a dirty node every
 * node is dirty. Writing a local field or the parent link without Invalidate leaves stale world
 * values in the subtree.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/TransformChangeList.h"
#include "engine/log/Log.h"
#include "engine/math/Rotation.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine
{
Transform::~Transform()
{
    if (m_ChangeList)
        m_ChangeList->Remove(this);
}

void Transform::Invalidate()
{
    ++m_WorldVersion;
    // WriteUnlisted sets m_ChangeListed beforehand, so this test skips the transform being written
    // while its children, reached by the recursion below, still list themselves.
    if (!m_ChangeListed && m_ChangeList)
    {
        m_ChangeListed = true;
        m_ChangeList->m_Changed.push_back(this);
    }
    if (m_WorldDirty)
    {
        // Already dirty: every descendant is dirty too (cleaning a node cleans its ancestors),
        // but each still needs its version bumped.
        for (Transform* c : m_Children)
            c->Invalidate();
        return;
    }
    m_WorldDirty = true;
    for (Transform* c : m_Children)
        c->Invalidate();
}

// Climbs until it meets a clean ancestor, then fills the caches on the way back down; the flag is
// cleared last, once matrix and rotation are both written.
void Transform::UpdateWorld() const
{
    if (!m_WorldDirty)
        return;
    // T * R * S written out: the rotation's columns scaled, the position as the last column (the
    // same values as the three matrix products, without them).
    const glm::mat3 r = glm::mat3_cast(m_LocalRotation);
    Matrix4x4 local(Vector4(r[0] * m_LocalScale.x, 0.0f), Vector4(r[1] * m_LocalScale.y, 0.0f),
                    Vector4(r[2] * m_LocalScale.z, 0.0f), Vector4(m_LocalPosition, 1.0f));
    if (m_Parent)
    {
        m_Parent->UpdateWorld();
        m_World = m_Parent->m_World * local;
        m_WorldRotation = m_Parent->m_WorldRotation * m_LocalRotation;
    }
    else
    {
        m_World = local;
        m_WorldRotation = m_LocalRotation;
    }
    m_WorldDirty = false;
}

void Transform::SetLocalPosition(const Vector3& p)
{
    m_LocalPosition = p;
    Invalidate();
}

void Transform::SetLocalRotation(const Quaternion& q)
{
    // Normalised because glm::mat3_cast in UpdateWorld gives a pure rotation only for a unit
    // quaternion.
    m_LocalRotation = glm::normalize(q);
    Invalidate();
}

void Transform::SetLocalScale(const Vector3& s)
{
    m_LocalScale = s;
    Invalidate();
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q)
{
    m_LocalPosition = p;
    m_LocalRotation = glm::normalize(q);
    Invalidate();
}

Vector3 Transform::localEulerAngles() const { return ToEulerAngles(m_LocalRotation); }
void Transform::SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Euler(degrees)); }

Vector3 Transform::position() const
{
    UpdateWorld();
    return Vector3(m_World[3]);
}

Quaternion Transform::rotation() const
{
    UpdateWorld();
    return m_WorldRotation;
}

// Multiplies the scales component by component up to the root, ignoring the rotations between: 2
// under a parent of 3 gives 6. It reads no cached value, so it needs no UpdateWorld.
Vector3 Transform::lossyScale() const { return m_Parent ? m_Parent->lossyScale() * m_LocalScale : m_LocalScale; }

void Transform::SetPosition(const Vector3& p)
{
    // World is parent matrix times local, so the inverse gives the local position: under an
    // unrotated, unscaled parent at (10, 0, 0), world (12, 0, 0) becomes local (2, 0, 0).
    if (m_Parent)
        m_LocalPosition = Vector3(glm::inverse(m_Parent->localToWorldMatrix()) * Vector4(p, 1.0f));
    else
        m_LocalPosition = p;
    Invalidate();
}

void Transform::SetRotation(const Quaternion& q)
{
    // World rotation is parent times local, so local is inverse(parent) times world, in that order
    // since quaternion products do not commute.
    m_LocalRotation = glm::normalize(m_Parent ? glm::inverse(m_Parent->rotation()) * q : q);
    Invalidate();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q)
{
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::eulerAngles() const { return ToEulerAngles(rotation()); }
void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(Euler(degrees)); }

Vector3 Transform::forward() const { return rotation() * Vectors::forward; }
Vector3 Transform::right() const { return rotation() * Vectors::right; }
Vector3 Transform::up() const { return rotation() * Vectors::up; }
void Transform::SetForward(const Vector3& f) { SetRotation(LookRotation(f)); }

const Matrix4x4& Transform::localToWorldMatrix() const
{
    UpdateWorld();
    return m_World;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1.0f)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const
{
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(localToWorldMatrix() * Vector4(v, 0.0f)); }
Vector3 Transform::InverseTransformVector(const Vector3& v) const
{
    return Vector3(worldToLocalMatrix() * Vector4(v, 0.0f));
}

void Transform::Translate(const Vector3& delta, bool relativeToSelf)
{
    SetPosition(position() + (relativeToSelf ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool relativeToSelf)
{
    Quaternion r = Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes; on the left it turns about the
    // world axes and needs the world rotation.
    if (relativeToSelf)
        SetLocalRotation(m_LocalRotation * r);
    else
        SetRotation(r * rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp)
{
    Vector3 d = worldPoint - position();
    // With the point at the object's own position there is no direction to face, so the rotation
    // is left alone.
    if (glm::dot(d, d) > 0.0f)
        SetRotation(LookRotation(d, worldUp));
}

Transform* Transform::root() const
{
    const Transform* t = this;
    while (t->m_Parent)
        t = t->m_Parent;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const
{
    for (const Transform* t = this; t; t = t->m_Parent)
        if (t == ancestor)
            return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    if (parent == m_Parent)
        return;
    if (parent && parent->IsChildOf(this))
    {
        Log::Error("SetParent: a transform cannot become a child of itself or of its own descendant", gameObject());
        return;
    }
    if (parent && parent->GetScene() != GetScene())
    {
        Log::Error("SetParent: the new parent belongs to another scene", gameObject());
        return;
    }
    // Read before the link changes: afterwards lossyScale, and the other two when dirty, would
    // work through the new parent.
    Vector3 worldPos{}, worldScale{};
    Quaternion worldRot{};
    if (worldPositionStays)
    {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    if (m_Parent)
        std::erase(m_Parent->m_Children, this);
    m_Parent = parent;
    if (parent)
        parent->m_Children.push_back(this);
    if (worldPositionStays)
    {
        Vector3 parentScale = parent ? parent->lossyScale() : Vector3(1.0f);
        // Divides out the new parent's scale per axis: world 6 under a parent of 3 gives local 2.
        // A zero axis cannot be divided out, so the world value is taken as it is.
        m_LocalScale = Vector3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : worldScale.x,
                               parentScale.y != 0.0f ? worldScale.y / parentScale.y : worldScale.y,
                               parentScale.z != 0.0f ? worldScale.z / parentScale.z : worldScale.z);
        m_WorldDirty = true;
        Invalidate();
        SetRotation(worldRot);
        SetPosition(worldPos);
    }
    else
    {
        Invalidate();
    }
    gameObject()->RefreshActive();
}

Transform* Transform::GetChild(int index) const
{
    if (index < 0 || index >= childCount())
    {
        Log::Error("GetChild: index " + std::to_string(index) + " is out of range", gameObject());
        return nullptr;
    }
    return m_Children[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const
{
    if (!m_Parent)
        return 0;
    auto it = std::find(m_Parent->m_Children.begin(), m_Parent->m_Children.end(), this);
    return static_cast<int>(it - m_Parent->m_Children.begin());
}

void Transform::SetSiblingIndex(int index)
{
    if (!m_Parent)
        return;
    auto& siblings = m_Parent->m_Children;
    std::erase(siblings, this);
    // Clamped against the list without this transform, so index is the final place: in [A, B, C],
    // moving A to 2 leaves [B, C] and inserts at the end. SetAsLastSibling passes 3 here and gets
    // 2.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling()
{
    if (m_Parent)
        SetSiblingIndex(static_cast<int>(m_Parent->m_Children.size()));
}

// Resolves one name per step; where siblings share a name, the first in order wins. A missing name
// makes current null and ends the loop, and an empty path gives null, not this transform.
Transform* Transform::Find(std::string_view path) const
{
    const Transform* current = this;
    while (!path.empty() && current)
    {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->m_Children)
            if (c->gameObject()->GetName() == name)
            {
                next = c;
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current == this ? nullptr : current);
}

void Transform::DetachChildren()
{
    // Ends because each SetParent call erases the child from m_Children; taking the last one
    // spares shifting the others.
    while (!m_Children.empty())
        m_Children.back()->SetParent(nullptr, true);
}
} // namespace engine
