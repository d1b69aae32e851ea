#pragma once
// RenderRegistry (internal): the renderers, particle systems and cameras that are on, in dense
// lists, so that frame preparation walks an array instead of the scene. Components add
// themselves in OnEnable and leave in OnDisable; removal swaps the last entry in.

#include <vector>

namespace engine
{
class MeshRenderer;
class ParticleSystem;
class Camera;

class RenderRegistry
{
public:
    static std::vector<MeshRenderer*>& Renderers();
    static std::vector<ParticleSystem*>& ParticleSystems();
    static std::vector<Camera*>& Cameras();

    template <class T>
    static void Add(std::vector<T*>& list, T* item, int& index)
    {
        if (index >= 0)
            return;
        index = static_cast<int>(list.size());
        list.push_back(item);
    }
    template <class T>
    static void Remove(std::vector<T*>& list, T* item, int& index)
    {
        (void)item;
        if (index < 0)
            return;
        T* last = list.back();
        list[static_cast<std::size_t>(index)] = last;
        SetIndex(last, index);
        list.pop_back();
        index = -1;
    }

private:
    static void SetIndex(MeshRenderer* r, int index);
    static void SetIndex(ParticleSystem* p, int index);
    static void SetIndex(Camera* c, int index);
};
} // namespace engine
