#pragma once
// Component: behaviour attached to a GameObject, with the engine's lifecycle hooks.
//
// When the engine calls what (the frame order itself is written in loop/FrameLoop.h):
//   Awake       once, when the object is first active in the hierarchy (even if the component is
//               disabled). A component on an object that never becomes active is never awoken.
//   OnEnable    when the component becomes "on": awoken, enabled and its object active in the
//               hierarchy. OnDisable when it stops being on (disabled, deactivated, destroyed).
//   Start       once, before the first FixedUpdate or Update after it was first on.
//   FixedUpdate every fixed step while on; Update and LateUpdate every frame while on.
//   OnDestroy   when the destruction of an awoken component is carried out (end of frame).
//   OnTriggerEnter(other)  after a physics step in which one of this object's colliders started to
//               overlap a trigger, or its trigger started to be overlapped.
// Routines started by a component stop when it stops being on.

#include "engine/core/Object.h"
#include "engine/math/Types.h"
#include "engine/routine/Routine.h"

#include <string>
#include <vector>

namespace engine
{
class GameObject;
class Transform;
class Collider;
class Scene;
class CloneScope;

class Component : public Object
{
public:
    ~Component() override;

    GameObject* gameObject() const { return m_GameObject; }
    Transform* transform() const;
    Scene* GetScene() const;

    bool IsEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    // Awoken, enabled and the object active in the hierarchy.
    bool IsActiveAndEnabled() const { return m_IsOn; }

    const std::string& GetTag() const;
    bool CompareTag(const std::string& tag) const;
    // A component's name is its object's name.
    const std::string& GetObjectName() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

    // Routines (see routine/Routine.h). Starting one on a component that is not on logs an error
    // and returns an invalid handle, as the routine could never be stopped by disabling.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Engine hooks. Public so that derived classes can be driven by tests and tools; game code
    // does not call them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* other) { (void)other; }

    // Components that never need per-frame calls (transforms, colliders, renderers) say so and
    // stay out of the update lists.
    virtual bool ReceivesFrameCalls() const { return true; }

protected:
    Component() = default;
    explicit Component(Handle reserved) : Object(reserved) {}
    Component(const Component& other); // a copy is unattached, with the same enabled flag
    Component& operator=(const Component&) = delete;

private:
    friend class GameObject;
    friend class Scene;
    friend GameObject* InstantiateTree(const GameObject&, Transform*, Scene*, CloneScope&, const Vector3*,
                                       const Quaternion*);

    GameObject* m_GameObject = nullptr;
    int m_UpdateIndex = -1; // index in the scene's update list while on
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_IsOn = false;
    bool m_StartQueued = false;
};
} // namespace engine
