/*
 * Builds game objects, owns their components and carries activation down the hierarchy. SetActive
 * changes an object's own flag, RefreshActive recomputes the effective flags of the subtree, and
 * the Scene then runs the hooks that switch components on or off. Hooks run synchronously and may
 * change the hierarchy, so the code checks flags and sizes again after them. A separate table maps
 * component types to their clone functions.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

#include <unordered_map>

namespace engine
{
namespace ComponentTypes
{
namespace
{
std::unordered_map<std::type_index, CloneFn>& Table()
{
    // Built on first use, so types can register during static initialization whatever the order of
    // the source files.
    static std::unordered_map<std::type_index, CloneFn> table;
    return table;
}
} // namespace

// The first registration of a type wins; AddComponent<T> registers on every call, and the repeats
// change nothing.
void Register(std::type_index type, CloneFn clone) { Table().emplace(type, clone); }

CloneFn Find(std::type_index type)
{
    auto it = Table().find(type);
    // Null means either an unknown type or one registered as not copyable.
    return it == Table().end() ? nullptr : it->second;
}
} // namespace ComponentTypes

GameObject::GameObject(std::string name, Scene* scene, Handle objectHandle, Handle transformHandle)
    : Object(objectHandle), m_Scene(scene)
{
    Object::SetName(std::move(name));
    m_Transform = new Transform(transformHandle);
    // The list owns the Transform and m_Transform only points to it. Being first in the list, it
    // is destroyed last, after the components that may use it.
    m_Components.emplace_back(m_Transform);
    m_Transform->m_GameObject = this;
}

GameObject::~GameObject()
{
    // Components go first (in reverse), so none outlives its object.
    while (!m_Components.empty())
        m_Components.pop_back();
}

GameObject* GameObject::Create(std::string name, Scene* scene)
{
    if (!scene)
        scene = Scene::Active();
    if (!scene)
    {
        Log::Error("GameObject::Create: there is no active scene");
        return nullptr;
    }
    return scene->CreateGameObject(std::move(name));
}

void GameObject::SetName(std::string name) { Object::SetName(std::move(name)); }

void GameObject::SetLayer(int layer)
{
    if (layer < 0 || layer >= Layers::kCount)
    {
        Log::Error("A layer must be between 0 and 31, not " + std::to_string(layer), this);
        return;
    }
    // Setting the same layer again leaves the count alone, so systems watching it don't re-read
    // layers for nothing.
    if (m_Layer != layer)
        ++s_LayerChanges;
    m_Layer = layer;
}

void GameObject::SetActive(bool active)
{
    if (m_ActiveSelf == active)
        return;
    m_ActiveSelf = active;
    RefreshActive();
}

void GameObject::RefreshActive()
{
    bool before = m_ActiveInHierarchy;
    // Flags of the whole subtree first, so that hooks see a consistent hierarchy.
    struct Flags
    {
        static void Go(GameObject* g)
        {
            Transform* p = g->m_Transform->parent();
            // Parents are done before children, so the parent's flag is already current. If A is
            // switched off, its child B gets true && false = false, though B's own flag stays on.
            g->m_ActiveInHierarchy = g->m_ActiveSelf && (!p || p->gameObject()->m_ActiveInHierarchy);
            for (Transform* child : g->m_Transform->m_Children)
                Go(child->gameObject());
        }
    };
    Flags::Go(this);
    // Hooks are needed only if the effective state changed: switching on a child of an inactive
    // parent ends here. While the lifecycle is suspended only the flags are updated.
    if (before == m_ActiveInHierarchy || m_Scene->IsLifecycleSuspended())
        return;
    if (m_ActiveInHierarchy)
        m_Scene->Wake(this);
    else
    {
        struct Sleep
        {
            static void Go(Scene* s, GameObject* g)
            {
                if (g->m_ActiveInHierarchy)
                    return; // re-activated by a hook meanwhile
                // OnDisable may add components or children and so reallocate these lists. Indexing
                // with a fresh size each time stays valid where an iterator would not.
                for (std::size_t i = 0; i < g->m_Components.size(); ++i)
                    if (Component* c = g->m_Components[i].get(); c && c->m_IsOn)
                        s->TurnOff(c);
                for (std::size_t i = 0; i < g->m_Transform->m_Children.size(); ++i)
                    Go(s, g->m_Transform->m_Children[i]->gameObject());
            }
        };
        Sleep::Go(m_Scene, this);
    }
}

void GameObject::Attach(Component* c)
{
    c->m_GameObject = this;
}

// Takes ownership and returns a plain pointer. On an inactive object, or while the lifecycle is
// suspended, the component is only stored and no hook runs.
Component* GameObject::AddComponent(std::unique_ptr<Component> component)
{
    Component* c = component.get();
    Attach(c);
    m_Components.push_back(std::move(component));
    if (!m_Scene->IsLifecycleSuspended() && m_ActiveInHierarchy)
    {
        if (!c->m_Awoken)
        {
            // Set before the call, so anything Awake triggers already sees the component as awoken
            // and won't awaken it again.
            c->m_Awoken = true;
            c->Awake();
        }
        // Awake may have disabled or destroyed the component or deactivated the object, so all
        // three are checked again before it is turned on.
        if (c->m_Enabled && m_ActiveInHierarchy && !c->IsDestroyPending())
            m_Scene->TurnOn(c);
    }
    return c;
}

GameObject* GameObject::FindWithTag(const std::string& tag)
{
    Scene* s = Scene::Active();
    return s ? s->FindWithTag(tag) : nullptr;
}

void GameObject::FindGameObjectsWithTag(const std::string& tag, std::vector<GameObject*>& out)
{
    // Emptied first, so without an active scene the caller gets an empty list and not old results.
    out.clear();
    if (Scene* s = Scene::Active())
        s->FindGameObjectsWithTag(tag, out);
}
} // namespace engine
