#pragma once
// SingletonMB<T>: the base of a scene component of which the level designer places exactly one in
// the scene, reached through T::Instance(). It never creates its instance.
//
//   class GameInput : public SingletonMB<GameInput> { ... };
//   if (GameInput* input = GameInput::Instance()) ...
//
// The instance is looked up lazily in the active scene on the first Instance() after the previous
// one was destroyed or never found, so it is found again after a scene change. Everything runs on
// the main thread, so the lookup takes no lock.

#include "engine/core/Core.h"
#include "game/foundation/TypeName.h"

#include <vector>

template <class T>
class SingletonMB : public engine::Component
{
public:
    // The scene's instance, or null when the active scene has none. Two or more active instances
    // log a warning and the first one found is used.
    static T* Instance()
    {
        if (!_instance)
        {
            engine::Scene* scene = engine::Scene::Active();
            if (!scene)
                return nullptr;
            std::vector<T*> found;
            scene->FindObjectsOfType<T>(found);
            _instance = found.empty() ? nullptr : found.front();
            if (found.size() >= 2)
                engine::Log::Warning("There is more than one manager of this type in this scene : " +
                                     TypeName::Short<T>());
        }
        return _instance.Get();
    }

    // Activates or deactivates the scene object that carries the instance. Without an instance it
    // logs an error and does nothing.
    static void SetActive(bool active)
    {
        T* instance = Instance();
        if (!instance)
        {
            engine::Log::Error("SetActive: there is no " + TypeName::Short<T>() + " in the scene");
            return;
        }
        instance->gameObject()->SetActive(active);
    }

    void OnDestroy() override { OnDestroySpecific(); }

protected:
    // For subclasses: runs when the component is destroyed. The cached instance is not cleared; the
    // weak reference simply reads as empty afterwards.
    virtual void OnDestroySpecific() {}

private:
    static inline engine::Ref<T> _instance;
};
