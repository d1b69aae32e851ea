#pragma once
// Singleton<T>: the older singleton that creates its instance when the scene has none.
//
// Instance() never returns null: without an active T in the active scene it creates a scene object
// named "(singleton) " + the namespace-qualified type name and adds a T to it. Once any T has been
// destroyed, IsDestroy() answers true for the rest of the run (it used to guard against recreating
// an instance while the application shuts down).

#include "engine/core/Core.h"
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
