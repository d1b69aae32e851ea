#pragma once
// SceneSystem: a service that lives with one scene and is driven once per frame by the frame loop,
// after every component's Update and before the routines waiting for the next frame (the tweens
// are one). A module reaches its system with Scene::GetOrAddSystem<T>(): the first call makes it,
// so a host never has to set one up. Systems are destroyed with their scene, after its objects
// (whose OnDisable / OnDestroy may still call them), in the reverse order of their making.

namespace engine
{
class SceneSystem
{
public:
    virtual ~SceneSystem() = default;
    // Once per frame, in the Update stage (see loop/FrameLoop.h).
    virtual void FrameUpdate() = 0;

protected:
    SceneSystem() = default;
    SceneSystem(const SceneSystem&) = delete;
    SceneSystem& operator=(const SceneSystem&) = delete;
};
} // namespace engine
