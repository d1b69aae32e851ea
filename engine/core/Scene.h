#pragma once
// Scene: owns GameObjects and drives their lifecycle; Instantiate and Destroy.
//
// Deferred destruction. Destroy(obj) marks the object (and, for a GameObject, its subtree) and
// queues it; FlushDestroyed(), which the frame loop calls at the end of the frame, runs OnDisable
// and OnDestroy and frees it, after which every Ref to it reads as empty. Destroy with a delay
// queues it for the first flush at or after that game time.
//
// Loops over objects (updates, starts, activation, destruction) are guarded: an object created
// during a pass first runs in the next pass; one disabled or destroyed during a pass is skipped
// from then on.
//
// A scene whose lifecycle is suspended builds objects without waking them: the content loader
// builds a whole tree, wires its references and then resumes, so every Awake sees a complete
// tree. A prefab store is a scene that is never resumed: its objects are templates.

#include "engine/core/GameObject.h"
#include "engine/core/SceneSystem.h"
#include "engine/routine/Routine.h"

#include <memory>
#include <type_traits>
#include <string>
#include <vector>

namespace engine
{
class Scene
{
public:
    explicit Scene(std::string name = "Scene");
    ~Scene(); // destroys every object (OnDisable, OnDestroy) and stops every routine
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& GetName() const { return m_Name; }

    // The scene new objects go to when none is named.
    static Scene* Active();
    static void SetActive(Scene* scene);

    GameObject* CreateGameObject(std::string name = "GameObject");

    // While suspended, objects are built without Awake/OnEnable. Resuming wakes everything that
    // is active in the hierarchy, roots in creation order, depth first.
    void SuspendLifecycle() { m_Suspended = true; }
    void ResumeLifecycle();
    bool IsLifecycleSuspended() const { return m_Suspended; }

    // Every live object (also inactive ones), in creation order; null entries are objects
    // destroyed this frame.
    const std::vector<GameObject*>& Objects() const { return m_ObjectList; }
    void GetRootObjects(std::vector<GameObject*>& out) const;
    GameObject* FindWithTag(const std::string& tag) const;
    void FindGameObjectsWithTag(const std::string& tag, std::vector<GameObject*>& out) const;
    // First object with that name (active or not), or null.
    GameObject* Find(const std::string& name) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;

    RoutineScheduler& Routines() { return m_Routines; }

    // The scene's system of type T (a SceneSystem constructible from Scene&), made on first use.
    template <class T>
    T& GetOrAddSystem();
    // Each system's FrameUpdate, in the order they were made.
    void UpdateSystems();

    // Frame-loop entry points (see loop/FrameLoop.h for the order).
    void RunPendingStarts();
    void CallFixedUpdate();
    void CallUpdate();
    void CallLateUpdate();
    void FlushDestroyed();

    void QueueDestroy(Object* object, float delay);
    // Destroys at once, running OnDisable and OnDestroy. For tools and tear-down, never for game
    // code inside a frame.
    void DestroyImmediate(Object* object);

    int ObjectCount() const { return m_LiveObjects; }
    int UpdateListSize() const { return static_cast<int>(m_Updates.size()); }

private:
    void CallEachStarted(void (Component::*hook)());
    friend class GameObject;
    friend class Component;
    friend GameObject* InstantiateTree(const GameObject&, Transform*, Scene*, CloneScope&, const Vector3*, const Quaternion*);

    GameObject* Adopt(std::unique_ptr<GameObject> object);
    void TurnOn(Component* c);
    void TurnOff(Component* c);
    void Wake(GameObject* object); // Awake/OnEnable pass over a newly active subtree
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* c);
    void CompactLists();

    std::string m_Name;
    std::vector<std::unique_ptr<GameObject>> m_Owned; // index = GameObject::m_SceneIndex
    std::vector<GameObject*> m_ObjectList;             // same order, null after destruction
    std::vector<Component*> m_Updates;                 // on components that want frame calls
    std::vector<Component*> m_PendingStarts;
    struct Doomed
    {
        Handle handle;
        double time;
    };
    std::vector<Doomed> m_DestroyQueue;
    RoutineScheduler m_Routines;
    std::vector<std::unique_ptr<SceneSystem>> m_Systems;
    int m_LiveObjects = 0;
    int m_Iterating = 0;
    bool m_Suspended = false;
    bool m_NeedsCompaction = false;
};

// A deep copy of `original` and its subtree, with every reference inside the tree pointing into
// the copy and references outside kept. The copy is a child of `parent` (its local pose kept) or a
// root of the active scene, and wakes at once if active.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// The copy of `original`'s object; returns the component of the copy that corresponds to it.
template <class T>
T* Instantiate(const T* original, Transform* parent = nullptr)
{
    GameObject* copy = Instantiate(original->gameObject(), parent);
    // The same position among the same type's components on the copy's root.
    std::vector<T*> a, b;
    original->gameObject()->template GetComponents<T>(a);
    copy->template GetComponents<T>(b);
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] == original)
            return b[i];
    return nullptr;
}

// Deferred destruction of a GameObject (with its subtree) or of one component.
void Destroy(Object* object, float delay = 0.0f);
template <class T>
void Destroy(const Ref<T>& ref, float delay = 0.0f)
{
    if (T* t = ref.Get())
        Destroy(static_cast<Object*>(t), delay);
}
void DestroyImmediate(Object* object);

template <class T>
T& Scene::GetOrAddSystem()
{
    static_assert(std::is_base_of_v<SceneSystem, T>, "a scene system derives from SceneSystem");
    for (const std::unique_ptr<SceneSystem>& system : m_Systems)
        if (T* found = dynamic_cast<T*>(system.get()))
            return *found;
    m_Systems.push_back(std::make_unique<T>(*this));
    return static_cast<T&>(*m_Systems.back());
}

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const
{
    for (GameObject* g : m_ObjectList)
        if (g && !g->IsDestroyPending() && (includeInactive || g->activeInHierarchy()))
            if (T* t = g->GetComponent<T>())
                return t;
    return nullptr;
}

template <class T>
void Scene::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const
{
    out.clear();
    std::vector<T*> here;
    for (GameObject* g : m_ObjectList)
        if (g && !g->IsDestroyPending() && (includeInactive || g->activeInHierarchy()))
        {
            g->GetComponents<T>(here);
            out.insert(out.end(), here.begin(), here.end());
        }
}
} // namespace engine
