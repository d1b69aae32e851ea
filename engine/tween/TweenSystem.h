#pragma once
// TweenSystem: the tweens of one scene, advanced once per frame by the frame loop (through
// SceneSystem). Made by Scene::GetOrAddSystem the first time a tween starts in the scene; game code
// goes through Tweens.h and never needs it. Destroying it (with its scene) frees its tweens
// without callbacks.

#include "engine/core/SceneSystem.h"

#include <cstdint>
#include <vector>

namespace engine
{
class Scene;

class TweenSystem final : public SceneSystem
{
public:
    explicit TweenSystem(Scene& scene);
    ~TweenSystem() override;

    static TweenSystem& Of(Scene& scene);

    // Advances every playing tween by its clock's frame time, in the order they were started; a
    // tween started during the pass (or earlier this frame) first advances next frame. Finished
    // and killed tweens are freed at the end of the pass.
    void FrameUpdate() override;

    // A new top-level slot, playing from the next frame.
    uint32_t Start();
    // Room for `count` tweens playing at once, in the pool and in this system's list.
    void Reserve(uint32_t count);
    // Tweens playing at the top level.
    int RunningCount() const;
    // Kills (or completes) the top-level tweens bound to the object of `target`.
    int KillBound(uint32_t targetSlot, uint32_t targetGeneration, bool complete);

private:
    Scene* m_Scene;
    std::vector<uint32_t> m_Playing; // slot indices in start order
};
} // namespace engine
