#pragma once
// The frame loop. A host (test, window, browser, headless run) calls Tick(frameTime) once per
// frame; nothing here reads the wall clock.
//
// Every frame, in this order:
//   1. Pending starts: Start for components that became on since the last frame. (Awake and
//      OnEnable already ran when their objects became active: activation is synchronous.)
//   2. Fixed steps while the accumulator holds one, at most kMaxStepsPerFrame: pending starts,
//      every on component's FixedUpdate, then each fixed-step system (the physics step, then its
//      trigger-enter callbacks), then routines waiting for the fixed update.
//   3. Pending starts, Update of every on component, the scene's systems (the tweens, see
//      core/SceneSystem.h), routines whose wait has ended, LateUpdate.
//   4. Deferred destruction, then the frame renderer (none when headless).
// Game time advances by min(frameTime, maximumDeltaTime) × timeScale, so a slow frame slows the
// game instead of piling up fixed steps.

#include "engine/core/Scene.h"
#include "engine/loop/Time.h"

#include <vector>

namespace engine
{
// A system stepped with the fixed steps, after FixedUpdate (the physics world).
class IFixedStepSystem
{
public:
    virtual ~IFixedStepSystem() = default;
    virtual void Step(float fixedDeltaTime) = 0;
    // Runs callbacks gathered by Step (trigger enters), once the step itself is complete.
    virtual void DispatchEvents() {}
};

// Draws the frame after everything else ran.
class IFrameRenderer
{
public:
    virtual ~IFrameRenderer() = default;
    virtual void Render(Scene& scene) = 0;
};

class FrameLoop
{
public:
    static constexpr int kMaxStepsPerFrame = 5;

    explicit FrameLoop(Scene& scene) : m_Scene(&scene) {}

    void Tick(float frameTime);

    void AddFixedStepSystem(IFixedStepSystem* system) { m_FixedSystems.push_back(system); }
    void RemoveFixedStepSystem(IFixedStepSystem* system);
    void SetRenderer(IFrameRenderer* renderer) { m_Renderer = renderer; }
    Scene& GetScene() { return *m_Scene; }
    void SetScene(Scene& scene) { m_Scene = &scene; }

    // Fixed steps run during the last Tick.
    int LastFixedSteps() const { return m_LastFixedSteps; }

private:
    Scene* m_Scene;
    std::vector<IFixedStepSystem*> m_FixedSystems;
    IFrameRenderer* m_Renderer = nullptr;
    double m_Accumulator = 0.0;
    int m_LastFixedSteps = 0;
};
} // namespace engine
