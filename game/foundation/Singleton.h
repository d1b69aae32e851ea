#pragma once
// Singleton<T>: the older singleton that creates its instance when the scene has none.
//
// Instance(): without an active T in the active scene it creates a scene object named
// "(singleton) " + the namespace-qualified type name and adds a T to it. With no active scene there
// is nowhere to create it: it logs an error and answers null (callers that can run outside a
// scene check for that). Once any T has been
// destroyed, IsDestroy() answers true for the rest of the run (it used to guard against recreating
// an instance while the application shuts down).

#include "engine/core/Core.h"
#include "engine/log/Log.h"
#include "game/foundation/TypeName.h"

#include <vector>

template <class T>
class Singleton : public engine::Component
{
public:
    static T* Instance()
    {
        if (!_instance)
        {
            engine::Scene* scene = engine::Scene::Active();
            std::vector<T*> found;
            if (scene)
                scene->FindObjectsOfType<T>(found);
            _instance = found.empty() ? nullptr : found.front();
            if (found.size() >= 2)
                return _instance.Get();
            if (!_instance)
            {
                if (!scene)
                {
                    engine::Log::Error("Singleton " + TypeName::Full<T>() +
                                       ": there is no active scene to create the instance in");
                    return nullptr;
                }
                engine::GameObject* holder = engine::GameObject::Create("(singleton) " + TypeName::Full<T>(), scene);
                _instance = holder->AddComponent<T>();
            }
        }
        return _instance.Get();
    }

    static bool IsDestroy() { return applicationIsQuitting; }

    void OnDestroy() override { applicationIsQuitting = true; }

private:
    static inline engine::Ref<T> _instance;
    static inline bool applicationIsQuitting = false;
};
