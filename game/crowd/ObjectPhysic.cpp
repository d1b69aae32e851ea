/*
 * Keeps a body's colliders in a list so they can be switched together. Awake fills in whatever was
 * not authored.
 */
#include "game/crowd/ObjectPhysic.h"

#include "engine/physics/Physics.h"

void ObjectPhysic::DescribeFields(engine::TypeBuilder<ObjectPhysic>& t)
{
    t.Field("m_Rigidbody", &ObjectPhysic::m_Rigidbody);
    t.Field("m_Colliders", &ObjectPhysic::m_Colliders);
}
VARNOCK_REGISTER_COMPONENT(ObjectPhysic, "ObjectPhysic");

void ObjectPhysic::Awake()
{
    if (!m_Rigidbody)
        m_Rigidbody = GetComponent<engine::Rigidbody>();
    // An authored list is kept as it is; the search runs only when it is empty.
    if (m_Colliders.empty())
        FindColliders();
}

engine::Rigidbody* ObjectPhysic::Rigidbody() const { return m_Rigidbody.Get(); }

engine::Collider* ObjectPhysic::Collider() const { return m_Colliders.empty() ? nullptr : m_Colliders[0].Get(); }

void ObjectPhysic::SetCollider(engine::Collider* collider)
{
    if (m_Colliders.empty())
        m_Colliders.emplace_back(collider);
    else
        m_Colliders[0] = collider;
}

void ObjectPhysic::FindColliders()
{
    std::vector<engine::Collider*> found;
    GetComponentsInChildren(found, false);
    m_Colliders.clear();
    for (engine::Collider* c : found)
        if (c->IsEnabled())
            m_Colliders.emplace_back(c);
}

void ObjectPhysic::SetCollidersEnabled(bool enabled)
{
    // The list itself is unchanged, so colliders switched off here can be switched on again. Empty
    // references are skipped.
    for (auto& c : m_Colliders)
        if (engine::Collider* collider = c.Get())
            collider->SetEnabled(enabled);
}
