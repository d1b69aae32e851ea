#pragma once
// GameObject: a named, tagged, layered node of the scene that carries a Transform and components.
//
// Structural changes are immediate except destruction, which is deferred to the end of the frame
// (see Scene). Activation runs hooks synchronously: SetActive(true) awakens and enables the whole
// newly active subtree, depth first, each object's components in order, before it returns.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine
{
class Scene;

class GameObject final : public Object
{
public:
    ~GameObject() override;

    // A new, active root object in `scene` (the active scene when null).
    static GameObject* Create(std::string name = "GameObject", Scene* scene = nullptr);

    Transform* transform() const { return m_Transform; }
    Scene* GetScene() const { return m_Scene; }

    const std::string& tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return m_Tag == tag; }

    int layer() const { return m_Layer; }
    // 0–31; anything else is refused with an error.
    void SetLayer(int layer);
    // Counts the SetLayer calls that changed a layer, process-wide, so a system that keeps layers
    // (the physics) re-reads them only after one changed.
    static uint64_t LayerChangeCount() { return s_LayerChanges; }

    bool activeSelf() const { return m_ActiveSelf; }
    bool activeInHierarchy() const { return m_ActiveInHierarchy; }
    void SetActive(bool active);

    // Adds a component. On an object active in the hierarchy it is awoken (and enabled) at once.
    template <class T, class... A>
    T* AddComponent(A&&... args);
    // Takes ownership of a component made elsewhere (the content loader's factories).
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    bool TryGetComponent(T*& out) const
    {
        out = GetComponent<T>();
        return out != nullptr;
    }

    // All components, the Transform first.
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }

    // The first active object with the tag in the active scene, or null.
    static GameObject* FindWithTag(const std::string& tag);
    static void FindGameObjectsWithTag(const std::string& tag, std::vector<GameObject*>& out);

    void SetName(std::string name) override;

private:
    friend class Scene;
    friend class Transform;
    friend GameObject* InstantiateTree(const GameObject&, Transform*, Scene*, CloneScope&, const Vector3*, const Quaternion*);

    GameObject(std::string name, Scene* scene, Handle objectHandle, Handle transformHandle);

    // Awake/OnEnable or OnDisable for this subtree after active-in-hierarchy may have changed.
    void RefreshActive();
    void Attach(Component* c);

    template <class T>
    static void RegisterType();

    Scene* m_Scene = nullptr;
    Transform* m_Transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_Components;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    static inline uint64_t s_LayerChanges = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = false;
    int m_SceneIndex = -1;
};

// How to copy a component of a dynamic type. Filled in automatically for every type added with
// AddComponent<T> or registered with the content loader.
namespace ComponentTypes
{
using CloneFn = std::unique_ptr<Component> (*)(const Component&);
void Register(std::type_index type, CloneFn clone);
CloneFn Find(std::type_index type);

template <class T>
void Register()
{
    if constexpr (std::is_copy_constructible_v<T>)
        Register(typeid(T), [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        });
    else
        Register(typeid(T), nullptr);
}
} // namespace ComponentTypes

// ---- templates -------------------------------------------------------------------------------

template <class T, class... A>
T* GameObject::AddComponent(A&&... args)
{
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a Component type");
    static_assert(!std::is_same_v<T, Transform>, "every GameObject already has its Transform");
    ComponentTypes::Register<T>();
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T* c = owned.get();
    AddComponent(std::move(owned));
    return c;
}

template <class T>
T* GameObject::GetComponent() const
{
    for (const auto& c : m_Components)
        if (c && !c->IsDestroyPending())
            if (T* t = dynamic_cast<T*>(c.get()))
                return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const
{
    out.clear();
    for (const auto& c : m_Components)
        if (c && !c->IsDestroyPending())
            if (T* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const
{
    if (!includeInactive && !m_ActiveInHierarchy)
        return nullptr;
    if (T* t = GetComponent<T>())
        return t;
    for (Transform* child : m_Transform->m_Children)
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const
{
    out.clear();
    // Depth first, parents before children, children in order.
    struct Walk
    {
        static void Go(const GameObject* g, std::vector<T*>& o, bool inc)
        {
            if (!inc && !g->m_ActiveInHierarchy)
                return;
            for (const auto& c : g->m_Components)
                if (c && !c->IsDestroyPending())
                    if (T* t = dynamic_cast<T*>(c.get()))
                        o.push_back(t);
            for (Transform* child : g->m_Transform->m_Children)
                Go(child->gameObject(), o, inc);
        }
    };
    Walk::Go(this, out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const
{
    for (const Transform* t = m_Transform; t; t = t->parent())
    {
        const GameObject* g = t->gameObject();
        if (!includeInactive && !g->m_ActiveInHierarchy)
            continue;
        if (T* found = g->GetComponent<T>())
            return found;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const
{
    return m_GameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const
{
    return m_GameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const
{
    return m_GameObject->GetComponentInParent<T>(includeInactive);
}
template <class T>
void Component::GetComponents(std::vector<T*>& out) const
{
    m_GameObject->GetComponents<T>(out);
}
template <class T>
void Component::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const
{
    m_GameObject->GetComponentsInChildren<T>(out, includeInactive);
}
} // namespace engine
