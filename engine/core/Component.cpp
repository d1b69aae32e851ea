/*
 * Connects a component to its object and scene: lookups go through the owning GameObject, and
 * changes of the enabled flag or of routines are passed on to the Scene. An unattached component
 * gets null from transform and GetScene, while the tag and name calls need an owner.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"

namespace engine
{
Component::Component(const Component& other) : Object(other), m_Enabled(other.m_Enabled) {}

Component::~Component() = default;

Transform* Component::transform() const { return m_GameObject ? m_GameObject->transform() : nullptr; }
Scene* Component::GetScene() const { return m_GameObject ? m_GameObject->GetScene() : nullptr; }

const std::string& Component::GetTag() const { return m_GameObject->tag(); }
bool Component::CompareTag(const std::string& tag) const { return m_GameObject->CompareTag(tag); }
const std::string& Component::GetObjectName() const { return m_GameObject->GetName(); }

void Component::SetEnabled(bool enabled)
{
    if (m_Enabled == enabled)
        return;
    m_Enabled = enabled;
    // The flag is kept even when nothing is switched now; AddComponent, for one, reads it after
    // Awake to decide whether to turn the component on.
    if (!m_GameObject || !m_Awoken || !m_GameObject->activeInHierarchy())
        return;
    Scene* scene = m_GameObject->GetScene();
    if (enabled)
        scene->TurnOn(this);
    else
        scene->TurnOff(this);
}

RoutineHandle Component::StartRoutine(Routine routine)
{
    if (!m_IsOn)
    {
        Log::Error("A routine couldn't be started because its component is not active and enabled", this);
        return {};
    }
    return GetScene()->Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle)
{
    if (Scene* scene = GetScene())
        scene->Routines().Stop(handle);
    // The caller's handle is cleared even without a scene, so it can't be used to stop the routine
    // twice.
    handle = {};
}

void Component::StopAllRoutines()
{
    if (Scene* scene = GetScene())
        scene->Routines().StopAll(this);
}
} // namespace engine
