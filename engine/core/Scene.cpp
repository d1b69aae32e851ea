/*
 * Runs the life of game objects: adoption, waking, start and frame calls, deferred destruction and
 * deep copying. Wake calls Awake and passes enabled components to TurnOn, which enters them in
 * m_Updates and m_PendingStarts; RunPendingStarts then makes them eligible for the frame hooks.
 * Destroy queues a handle, which FlushDestroyed later resolves to free the object. Removal leaves
 * null slots so that running loops keep their indices, and CompactLists closes them during a
 * flush. Instantiate reserves handles first, builds the copies next and wakes them last.
 */
#include "engine/core/Scene.h"

#include "engine/log/Log.h"
#include "engine/loop/Time.h"

#include <algorithm>
#include <typeinfo>

namespace engine
{
namespace
{
Scene* g_Active = nullptr;
}

Scene::Scene(std::string name) : m_Name(std::move(name))
{
    if (!g_Active)
        g_Active = this;
}

Scene::~Scene()
{
    m_Routines.StopEverything();
    // Roots last-created first, each subtree disabled, then destroyed.
    for (std::size_t i = m_ObjectList.size(); i-- > 0;)
        if (GameObject* g = m_ObjectList[i]; g && !g->transform()->parent())
            DestroyNow(g);
    // After the objects, whose OnDisable and OnDestroy may still reach a system.
    while (!m_Systems.empty())
        m_Systems.pop_back();
    if (g_Active == this)
        g_Active = nullptr;
}

Scene* Scene::Active() { return g_Active; }
void Scene::SetActive(Scene* scene) { g_Active = scene; }

GameObject* Scene::Adopt(std::unique_ptr<GameObject> object)
{
    GameObject* g = object.get();
    g->m_Scene = this;
    // The index must equal the object's position in both vectors, since DestroyNow uses it to find
    // the slots to clear.
    g->m_SceneIndex = static_cast<int>(m_Owned.size());
    m_Owned.push_back(std::move(object));
    m_ObjectList.push_back(g);
    ++m_LiveObjects;
    return g;
}

GameObject* Scene::CreateGameObject(std::string name)
{
    GameObject* g = Adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name), this, {}, {})));
    g->m_ActiveInHierarchy = true;
    return g;
}

void Scene::ResumeLifecycle()
{
    if (!m_Suspended)
        return;
    // Cleared before the loop, because Wake returns at once while it is set. Only roots are
    // visited, since Wake descends into children itself.
    m_Suspended = false;
    for (std::size_t i = 0; i < m_ObjectList.size(); ++i)
        if (GameObject* g = m_ObjectList[i]; g && !g->transform()->parent())
            Wake(g);
}

void Scene::Wake(GameObject* g)
{
    if (m_Suspended || !g->m_ActiveInHierarchy || g->IsDestroyPending())
        return;
    // An enabled component gets Awake and then OnEnable before the next one is touched, and a
    // parent's components come before its children. The loop uses indices and rereads the size
    // because a hook may add components. Awake also runs on a disabled component; m_Enabled only
    // gates TurnOn.
    for (std::size_t i = 0; i < g->m_Components.size(); ++i)
    {
        Component* c = g->m_Components[i].get();
        if (!c->m_Awoken)
        {
            c->m_Awoken = true;
            c->Awake();
        }
        if (!g->m_ActiveInHierarchy)
            return; // the hook deactivated its own object
        if (c->m_Enabled && !c->IsDestroyPending())
            TurnOn(c);
    }
    for (std::size_t i = 0; i < g->m_Transform->m_Children.size(); ++i)
        Wake(g->m_Transform->m_Children[i]->gameObject());
}

void Scene::TurnOn(Component* c)
{
    if (c->m_IsOn)
        return;
    // The flag and lists are set before OnEnable, so a hook that disables its own component leaves
    // TurnOff a complete state to undo.
    c->m_IsOn = true;
    if (c->ReceivesFrameCalls())
    {
        c->m_UpdateIndex = static_cast<int>(m_Updates.size());
        m_Updates.push_back(c);
    }
    // Toggling a component does not repeat Start: m_Started blocks a second run, and m_StartQueued
    // a second entry while one is waiting.
    if (!c->m_Started && !c->m_StartQueued)
    {
        c->m_StartQueued = true;
        m_PendingStarts.push_back(c);
    }
    c->OnEnable();
}

void Scene::TurnOff(Component* c)
{
    if (!c->m_IsOn)
        return;
    c->m_IsOn = false;
    if (c->m_UpdateIndex >= 0)
    {
        // Nulled, not erased: erasing would shift other components away from their m_UpdateIndex
        // and make a running CallEachStarted skip one.
        m_Updates[static_cast<std::size_t>(c->m_UpdateIndex)] = nullptr;
        c->m_UpdateIndex = -1;
        m_NeedsCompaction = true;
    }
    m_Routines.StopAll(c);
    c->OnDisable();
}

void Scene::RunPendingStarts()
{
    // A non-zero count keeps FlushDestroyed from compacting the lists while a pass is running.
    ++m_Iterating;
    // Starts queued by a Start run in this same pass.
    for (std::size_t i = 0; i < m_PendingStarts.size(); ++i)
    {
        Component* c = m_PendingStarts[i];
        if (!c)
            continue;
        // The entry is used up even when the component is off; its next TurnOn queues it again. A
        // component enabled, disabled and enabled again before this pass has one entry and gets
        // one Start.
        c->m_StartQueued = false;
        m_PendingStarts[i] = nullptr;
        if (c->m_IsOn && !c->m_Started)
        {
            c->m_Started = true;
            c->Start();
        }
    }
    m_PendingStarts.clear();
    --m_Iterating;
}

void Scene::CallFixedUpdate() { CallEachStarted(&Component::FixedUpdate); }
void Scene::CallUpdate() { CallEachStarted(&Component::Update); }

void Scene::UpdateSystems()
{
    // A system made during the pass (by another's callback) first runs next frame.
    const std::size_t n = m_Systems.size();
    for (std::size_t i = 0; i < n; ++i)
        m_Systems[i]->FrameUpdate();
}
void Scene::CallLateUpdate() { CallEachStarted(&Component::LateUpdate); }

// One list serves all three frame hooks, and m_Started holds back a component whose Start has not
// run. A component turned off and on again during the pass gets a new slot past `n`, so it is not
// called again in that pass.
void Scene::CallEachStarted(void (Component::*hook)())
{
    // Components added during the pass sit past `n` and first run next frame; one turned off
    // leaves a null slot, closed when the frame flushes its destroyed objects.
    ++m_Iterating;
    const std::size_t n = m_Updates.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = m_Updates[i]; c && c->m_Started)
            (c->*hook)();
    --m_Iterating;
}

void Scene::QueueDestroy(Object* object, float delay)
{
    if (!object || object->m_DestroyPending)
        return;
    if (dynamic_cast<Transform*>(object))
    {
        Log::Error("Destroying a Transform is not allowed: destroy its GameObject instead");
        return;
    }
    // Only an immediate request marks the object and its subtree. A delayed one leaves the object
    // open to further requests; whichever entry falls due first destroys it, and later ones find a
    // dead handle.
    if (delay <= 0.0f)
    {
        object->m_DestroyPending = true;
        if (auto* g = dynamic_cast<GameObject*>(object))
        {
            struct Mark
            {
                static void Go(GameObject* o)
                {
                    o->m_DestroyPending = true;
                    for (auto& c : o->m_Components)
                        c->m_DestroyPending = true;
                    for (Transform* t : o->m_Transform->m_Children)
                        Go(t->gameObject());
                }
            };
            Mark::Go(g);
        }
    }
    // The handle is stored instead of the pointer because the object may be freed before its time
    // comes. A delay of 2 at game time 10 gives a due time of 12; a negative delay counts as 0.
    m_DestroyQueue.push_back({object->GetHandle(), Time::timeAsDouble() + std::max(0.0f, delay)});
}

void Scene::FlushDestroyed()
{
    const double now = Time::timeAsDouble() + kTimeTolerance;
    // OnDestroy may destroy more; those run in this same flush.
    for (std::size_t i = 0; i < m_DestroyQueue.size(); ++i)
    {
        // Copied out, because a hook may grow the queue and move its storage.
        Doomed d = m_DestroyQueue[i];
        if (d.time > now)
            continue;
        // Emptied before the hooks run; slot 0 marks the entry as done for the erase below.
        m_DestroyQueue[i].handle = {};
        Object* o = Object::FromHandle(d.handle);
        if (!o)
            continue;
        if (auto* g = dynamic_cast<GameObject*>(o))
            DestroyNow(g);
        else if (auto* c = dynamic_cast<Component*>(o))
            DestroyComponentNow(c);
    }
    std::erase_if(m_DestroyQueue, [](const Doomed& d) { return d.handle.slot == 0; });
    if (m_Iterating == 0 && m_NeedsCompaction)
        CompactLists();
}

void Scene::DestroyImmediate(Object* object)
{
    if (!object)
        return;
    // Transform is tested before Component because a Transform is also a Component and would match
    // there.
    if (auto* g = dynamic_cast<GameObject*>(object))
        DestroyNow(g);
    else if (dynamic_cast<Transform*>(object))
        Log::Error("Destroying a Transform is not allowed: destroy its GameObject instead");
    else if (auto* c = dynamic_cast<Component*>(object))
        DestroyComponentNow(c);
}

void Scene::DestroyComponentNow(Component* c)
{
    GameObject* g = c->m_GameObject;
    TurnOff(c);
    if (c->m_Awoken)
        c->OnDestroy();
    auto& list = g->m_Components;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end())
    {
        // Must precede the erase, which frees the component these raw pointers refer to.
        for (auto& s : m_PendingStarts)
            if (s == c)
                s = nullptr;
        list.erase(it);
    }
}

void Scene::DestroyNow(GameObject* g)
{
    // Out of the hierarchy first, so nothing walking the parent meets a dying child.
    if (Transform* p = g->m_Transform->m_Parent)
    {
        std::erase(p->m_Children, g->m_Transform);
        g->m_Transform->m_Parent = nullptr;
    }
    // Collected before the hooks run, parents before children. For A with children B and D, and C
    // under B, the order is A, B, C, D; the last loop frees D, C, B, A.
    std::vector<GameObject*> subtree;
    struct Collect
    {
        static void Go(GameObject* o, std::vector<GameObject*>& out)
        {
            out.push_back(o);
            for (Transform* t : o->m_Transform->m_Children)
                Go(t->gameObject(), out);
        }
    };
    Collect::Go(g, subtree);

    // The whole subtree is turned off before the OnDestroy loop begins. The cleared active flag
    // also makes Wake refuse these objects if a hook leads back to it.
    for (GameObject* o : subtree)
    {
        o->m_DestroyPending = true;
        o->m_ActiveInHierarchy = false;
        for (std::size_t i = 0; i < o->m_Components.size(); ++i)
            TurnOff(o->m_Components[i].get());
    }
    // Components that never awoke, such as those in a scene still suspended, are freed without
    // OnDestroy.
    for (GameObject* o : subtree)
        for (std::size_t i = 0; i < o->m_Components.size(); ++i)
            if (Component* c = o->m_Components[i].get(); c->m_Awoken)
            {
                c->m_Awoken = false; // OnDestroy once
                c->OnDestroy();
            }
    // Done before freeing, because the test reads m_GameObject through each pointer.
    for (GameObject* o : subtree)
        for (auto& s : m_PendingStarts)
            if (s && s->m_GameObject == o)
                s = nullptr;
    // Children before parents, so no destructor sees a freed child.
    for (std::size_t i = subtree.size(); i-- > 0;)
    {
        GameObject* o = subtree[i];
        std::size_t index = static_cast<std::size_t>(o->m_SceneIndex);
        // Both slots are emptied but kept, so the indices of the remaining objects stay right
        // until CompactLists renumbers them.
        m_ObjectList[index] = nullptr;
        --m_LiveObjects;
        m_NeedsCompaction = true;
        m_Owned[index].reset();
    }
}

void Scene::CompactLists()
{
    std::erase(m_Updates, nullptr);
    for (std::size_t i = 0; i < m_Updates.size(); ++i)
        m_Updates[i]->m_UpdateIndex = static_cast<int>(i);
    // `r` reads and `w` writes, closing the gaps in both vectors while keeping creation order.
    // From [A, null, C], C moves to position 1, its m_SceneIndex becomes 1 and both vectors shrink
    // to 2.
    std::size_t w = 0;
    for (std::size_t r = 0; r < m_Owned.size(); ++r)
    {
        if (!m_Owned[r])
            continue;
        if (w != r)
        {
            m_Owned[w] = std::move(m_Owned[r]);
            m_ObjectList[w] = m_ObjectList[r];
        }
        m_Owned[w]->m_SceneIndex = static_cast<int>(w);
        ++w;
    }
    m_Owned.resize(w);
    m_ObjectList.resize(w);
    m_NeedsCompaction = false;
}

void Scene::GetRootObjects(std::vector<GameObject*>& out) const
{
    out.clear();
    for (GameObject* g : m_ObjectList)
        if (g && !g->transform()->parent())
            out.push_back(g);
}

GameObject* Scene::FindWithTag(const std::string& tag) const
{
    for (GameObject* g : m_ObjectList)
        if (g && g->activeInHierarchy() && !g->IsDestroyPending() && g->CompareTag(tag))
            return g;
    return nullptr;
}

void Scene::FindGameObjectsWithTag(const std::string& tag, std::vector<GameObject*>& out) const
{
    out.clear();
    for (GameObject* g : m_ObjectList)
        if (g && g->activeInHierarchy() && !g->IsDestroyPending() && g->CompareTag(tag))
            out.push_back(g);
}

GameObject* Scene::Find(const std::string& name) const
{
    // Creation order decides between objects of the same name. Inactive ones count here, unlike in
    // the tag searches.
    for (GameObject* g : m_ObjectList)
        if (g && !g->IsDestroyPending() && g->GetName() == name)
            return g;
    return nullptr;
}

// ---- Instantiate -----------------------------------------------------------------------------

GameObject* InstantiateTree(const GameObject& original, Transform* parent, Scene* scene, CloneScope& scope,
                            const Vector3* position, const Quaternion* rotation)
{
    // 1. The source tree, parents before children.
    std::vector<const GameObject*> sources;
    struct Collect
    {
        static void Go(const GameObject* o, std::vector<const GameObject*>& out)
        {
            out.push_back(o);
            for (Transform* t : o->transform()->m_Children)
                Go(t->gameObject(), out);
        }
    };
    Collect::Go(&original, sources);

    // 2. A handle for every copy, so references can be remapped before the copies exist.
    for (const GameObject* s : sources)
    {
        scope.Reserve(s->GetHandle());
        for (const auto& c : s->Components())
            scope.Reserve(c->GetHandle());
    }

    // 3. The copies, without waking anything yet.
    std::vector<GameObject*> copies;
    copies.reserve(sources.size());
    for (const GameObject* s : sources)
    {
        auto owned = std::unique_ptr<GameObject>(new GameObject(
            s->GetName(), scene, scope.Remap(s->GetHandle()), scope.Remap(s->transform()->GetHandle())));
        GameObject* g = scene->Adopt(std::move(owned));
        g->m_Tag = s->m_Tag;
        g->m_Layer = s->m_Layer;
        g->m_ActiveSelf = s->m_ActiveSelf;
        Transform* t = g->m_Transform;
        const Transform* st = s->transform();
        t->m_LocalPosition = st->m_LocalPosition;
        t->m_LocalRotation = st->m_LocalRotation;
        t->m_LocalScale = st->m_LocalScale;
        // The parent's copy already exists, since `sources` lists parents first. The root is left
        // out: its parent is the one passed in, set in step 4.
        if (const Transform* sp = st->m_Parent; sp && s != &original)
        {
            auto* p = static_cast<GameObject*>(Object::FromHandle(scope.Remap(sp->gameObject()->GetHandle())));
            t->m_Parent = p->m_Transform;
            p->m_Transform->m_Children.push_back(t);
        }
        copies.push_back(g);
    }
    for (std::size_t i = 0; i < sources.size(); ++i)
    {
        const auto& components = sources[i]->Components();
        for (std::size_t k = 1; k < components.size(); ++k) // [0] is the Transform
        {
            const Component& c = *components[k];
            // typeid on the reference gives the component's dynamic type. Without a clone function
            // the component is left out, and copied Refs to it carry a reserved handle that was
            // never bound, so they read as empty.
            ComponentTypes::CloneFn clone = ComponentTypes::Find(typeid(c));
            if (!clone)
            {
                Log::Error(std::string("Instantiate: a component of type ") + typeid(c).name() +
                               " cannot be copied; the copy goes without it",
                           sources[i]);
                continue;
            }
            // A Ref copied during cloning is redirected by the active scope to the reserved
            // handle, even when its target is cloned later in this loop.
            std::unique_ptr<Component> copy = clone(c);
            copy->m_GameObject = copies[i];
            copies[i]->m_Components.push_back(std::move(copy));
        }
    }

    // 4. Into place, then awake.
    GameObject* root = copies.front();
    if (parent)
    {
        root->m_Transform->m_Parent = parent;
        parent->m_Children.push_back(root->m_Transform);
    }
    root->m_Transform->Invalidate();
    // Placed before it wakes, so Awake and OnEnable see the final pose.
    if (position)
        root->m_Transform->SetPositionAndRotation(*position, *rotation);
    // Waking comes last, with components, references, parent and pose in place. In a suspended
    // scene Wake returns at once, leaving the copy for ResumeLifecycle.
    root->m_ActiveInHierarchy = false;
    root->RefreshActive();
    return root;
}

namespace
{
GameObject* InstantiateAt(const GameObject* original, Transform* parent, const Vector3* position,
                          const Quaternion* rotation)
{
    if (!original)
    {
        Log::Error("Instantiate: the object to copy is null");
        return nullptr;
    }
    Scene* scene = parent ? parent->GetScene() : Scene::Active();
    if (!scene)
    {
        Log::Error("Instantiate: there is no active scene");
        return nullptr;
    }
    // Construction makes this the scope that Ref copies consult, and its destructor restores the
    // previous one, so a nested Instantiate works on its own map.
    CloneScope scope;
    return InstantiateTree(*original, parent, scene, scope, position, rotation);
}
} // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent)
{
    return InstantiateAt(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent)
{
    return InstantiateAt(original, parent, &position, &rotation);
}

// The request goes to the object's own scene, which need not be the active one. Null, or an object
// without a scene, is ignored.
void Destroy(Object* object, float delay)
{
    if (!object)
        return;
    Scene* scene = nullptr;
    if (auto* g = dynamic_cast<GameObject*>(object))
        scene = g->GetScene();
    else if (auto* c = dynamic_cast<Component*>(object))
        scene = c->GetScene();
    if (scene)
        scene->QueueDestroy(object, delay);
}

// Runs the hooks and frees the object before returning, so the caller's pointer is dead
// afterwards; a Transform is refused and stays.
void DestroyImmediate(Object* object)
{
    if (!object)
        return;
    Scene* scene = nullptr;
    if (auto* g = dynamic_cast<GameObject*>(object))
        scene = g->GetScene();
    else if (auto* c = dynamic_cast<Component*>(object))
        scene = c->GetScene();
    if (scene)
        scene->DestroyImmediate(object);
}
} // namespace engine
