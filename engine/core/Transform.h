#pragma once
// Transform: position, rotation and scale of a GameObject, relative to its parent, and the
// hierarchy of parent and ordered children.
//
// Local values are stored; world values are derived and cached, the cache being invalidated down
// the subtree whenever a local value or the parent changes. Every change of an object's world pose
// increments its GetWorldVersion() and, for a watched transform, lists it in its
// TransformChangeList (how the physics learns what moved without asking every transform).

#include "engine/core/BlockPool.h"
#include "engine/core/Component.h"
#include "engine/math/Types.h"

#include <string_view>
#include <vector>

namespace engine
{
class Scene;
class GameObject;
class TransformChangeList;
GameObject* InstantiateTree(const GameObject&, Transform*, Scene*, CloneScope&, const Vector3*, const Quaternion*);

class Transform final : public Component
{
public:
    // Transforms made one after another sit next to each other (see BlockPool.h).
    VARNOCK_POOLED(Transform)

    ~Transform() override;

    bool ReceivesFrameCalls() const override { return false; }

    // Local pose
    const Vector3& localPosition() const { return m_LocalPosition; }
    const Quaternion& localRotation() const { return m_LocalRotation; }
    const Vector3& localScale() const { return m_LocalScale; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);

    // World pose
    Vector3 position() const;
    Quaternion rotation() const;
    // The world scale, exact without rotated non-uniform parents, approximate with them.
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    void SetForward(const Vector3& f);

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

    // Conversions: points take position, rotation and scale; directions only rotation; vectors
    // rotation and scale.
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    // Moves in world space (or local axes when `relativeToSelf`).
    void Translate(const Vector3& delta, bool relativeToSelf = true);
    // Rotates by Euler degrees about local axes (or world axes when not `relativeToSelf`).
    void Rotate(const Vector3& eulerDegrees, bool relativeToSelf = true);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vectors::up);

    // Hierarchy
    Transform* parent() const { return m_Parent; }
    Transform* root() const;
    // Reparents; with `worldPositionStays` the world pose is kept (local values recomputed), else
    // the local values are kept. Null makes it a root. A parent inside its own subtree is refused
    // with an error.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(m_Children.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A direct child by name, or a path "a/b/c" of names.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const; // true for itself too
    void DetachChildren();

    uint32_t GetWorldVersion() const { return m_WorldVersion; }

private:
    friend class GameObject;
    friend GameObject* InstantiateTree(const GameObject&, Transform*, Scene*, CloneScope&, const Vector3*, const Quaternion*);
    explicit Transform(Handle reserved) : Component(reserved) {}

    friend class Scene;
    friend class TransformChangeList;

    void Invalidate();
    void UpdateWorld() const;

    // What setting a local position touches, kept together (one cache line for a pooled
    // transform), so a system writing back thousands of positions touches one line each.
    Vector3 m_LocalPosition{0.0f};
    uint32_t m_WorldVersion = 0;
    mutable bool m_WorldDirty = true;
    bool m_ChangeListed = false; // in m_ChangeList's list since its last Clear
    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;

    TransformChangeList* m_ChangeList = nullptr; // the list watching this transform, if any
    uint32_t m_ChangeWatches = 0;
    Quaternion m_LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 m_LocalScale{1.0f};
    mutable Matrix4x4 m_World{1.0f};
    mutable Quaternion m_WorldRotation{1.0f, 0.0f, 0.0f, 0.0f};
};
} // namespace engine
