/*
 * Turns one frame time into clock updates, a capped number of fixed steps and one variable update
 * of the scene. Tick writes the shared Time state first, because the code it calls reads the clock
 * from there. Game time too short for a whole step stays in the accumulator for the next Tick.
 */
#include "engine/loop/FrameLoop.h"

#include <algorithm>

namespace engine
{
void FrameLoop::RemoveFixedStepSystem(IFixedStepSystem* system) { std::erase(m_FixedSystems, system); }

void FrameLoop::Tick(float frameTime)
{
    Time::State& t = Time::s;
    // With 0 as the first argument, a NaN frame time becomes 0 too.
    frameTime = std::max(0.0f, frameTime);
    t.unscaledDeltaTime = frameTime;
    t.realTime += frameTime;
    t.deltaTime = std::min(frameTime, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    ++t.frameCount;

    Scene& scene = *m_Scene;

    // 1.
    scene.RunPendingStarts();

    // 2.
    m_Accumulator += t.deltaTime;
    m_LastFixedSteps = 0;
    const double step = t.fixedDeltaTime;
    // A hair of tolerance so that 0.02 + 0.02 + ... in floats still yields one step per 0.02 s.
    while (step > 0.0 && m_Accumulator + 1e-7 >= step && m_LastFixedSteps < kMaxStepsPerFrame)
    {
        m_Accumulator -= step;
        t.fixedTime += step;
        t.inFixedStep = true;
        scene.RunPendingStarts();
        scene.CallFixedUpdate();
        for (IFixedStepSystem* system : m_FixedSystems)
            system->Step(t.fixedDeltaTime);
        // A second loop, so callbacks run only after every system has stepped.
        for (IFixedStepSystem* system : m_FixedSystems)
            system->DispatchEvents();
        scene.Routines().ResumeFixed();
        t.inFixedStep = false;
        ++m_LastFixedSteps;
    }
    if (m_LastFixedSteps == kMaxStepsPerFrame)
        m_Accumulator = std::min(m_Accumulator, step); // drop what the cap could not run

    // 3.
    scene.RunPendingStarts();
    scene.CallUpdate();
    scene.UpdateSystems();
    scene.Routines().ResumeFrame();
    scene.CallLateUpdate();

    // 4.
    scene.FlushDestroyed();
    if (m_Renderer)
        m_Renderer->Render(scene);
}
} // namespace engine
