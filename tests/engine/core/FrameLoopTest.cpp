// The frame loop: fixed steps, time, and the order of a frame's phases.
#include "Recorder.h"

#include "engine/loop/Loop.h"

#include <gtest/gtest.h>

using namespace engine;
using Lines = std::vector<std::string>;

namespace
{
// Ticks a FrameLoop with chosen frame times and checks the number of fixed steps, the values Time
// reports and the order of phases. The two probes stand in for physics and rendering and write to
// the same journal as the recorder component, so one list shows how engine systems and component
// hooks interleave. Each probe needs its journal set before a Tick reaches it. Time is global, so
// it is reset before each test.
struct PhysicsProbe : IFixedStepSystem
{
    Journal* journal = nullptr;
    float lastDelta = 0;
    void Step(float dt) override
    {
        lastDelta = dt;
        journal->Add("physics", "Step");
    }
    void DispatchEvents() override { journal->Add("physics", "Events"); }
};

struct RenderProbe : IFrameRenderer
{
    Journal* journal = nullptr;
    void Render(Scene&) override { journal->Add("render", "Render"); }
};
} // namespace

class FrameLoopTest : public ::testing::Test
{
protected:
    Journal journal; // outlives the scene, whose tear-down still writes to it
    void SetUp() override { Time::Reset(); }
    Scene scene{"Test"};
    FrameLoop loop{scene};
};

TEST_F(FrameLoopTest, FixedStepsFollowTheAccumulator)
{
    struct Case
    {
        float frame;
        std::vector<int> steps;
    };
    // Time left over is carried on: at 0.05 s the first frame takes two 0.02 s steps and keeps
    // 0.01 s, so the next has 0.06 s and takes three.
    const Case cases[] = {
        {0.02f, {1, 1, 1}},
        {0.01f, {0, 1, 0, 1}},
        {1.0f / 60.0f, {0, 1, 1, 1, 1, 1, 0}}, // six frames of 1/60 s hold five 0.02 s steps
        {0.05f, {2, 3, 2, 3}},
        {0.5f, {5, 5}}, // slow frames: at most five steps, game time capped
    };
    for (const Case& c : cases)
    {
        Time::Reset();
        // A new loop for each case keeps one case's leftover time out of the next one's step
        // counts.
        FrameLoop fresh(scene);
        std::vector<int> got;
        for (std::size_t i = 0; i < c.steps.size(); ++i)
        {
            fresh.Tick(c.frame);
            got.push_back(fresh.LastFixedSteps());
        }
        EXPECT_EQ(got, c.steps) << "frame time " << c.frame;
    }
}

TEST_F(FrameLoopTest, SlowFramesAdvanceGameTimeByAtMostTheMaximum)
{
    // The cap applies to game time only; unscaled time and real time still see the full second.
    loop.Tick(1.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime());
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 1.0f);
}

class DeltaProbe : public Component
{
public:
    // Neither hook would store -1, so a hook that did not run fails the comparison.
    float fixed = -1, frame = -1;
    void FixedUpdate() override { fixed = Time::deltaTime(); }
    void Update() override { frame = Time::deltaTime(); }
};

TEST_F(FrameLoopTest, DeltaTimeIsTheFixedStepInsideFixedUpdate)
{
    auto* p = scene.CreateGameObject("p")->AddComponent<DeltaProbe>();
    // Two fixed steps run inside this frame, and the frame's own delta must be back in place by
    // the time Update reads it.
    loop.Tick(0.05f);
    EXPECT_FLOAT_EQ(p->fixed, 0.02f);
    EXPECT_FLOAT_EQ(p->frame, 0.05f);
}

TEST_F(FrameLoopTest, OneFrameRunsItsPhasesInOrder)
{
    PhysicsProbe physics;
    physics.journal = &journal;
    RenderProbe render;
    render.journal = &journal;
    loop.AddFixedStepSystem(&physics);
    loop.SetRenderer(&render);
    GameObject* g = scene.CreateGameObject("a");
    g->AddComponent<NamedRecorder>(&journal, "a");
    journal.lines.clear();
    // Marked before the frame starts, the object still gets every phase up to LateUpdate. Its
    // removal comes before rendering, so the renderer does not see it.
    Destroy(g);
    loop.Tick(0.02f);
    EXPECT_EQ(journal.lines, (Lines{"a.Start", "a.FixedUpdate", "physics.Step", "physics.Events", "a.Update",
                                    "a.LateUpdate", "a.OnDisable", "a.OnDestroy", "render.Render"}));
    EXPECT_FLOAT_EQ(physics.lastDelta, 0.02f);
}

TEST_F(FrameLoopTest, TimeScaleZeroStopsFixedSteps)
{
    Time::SetTimeScale(0.0f);
    loop.Tick(0.02f);
    EXPECT_EQ(loop.LastFixedSteps(), 0);
    EXPECT_FLOAT_EQ(Time::time(), 0.0f);
    // A frame at zero scale still counts as a frame, though game time stands still.
    EXPECT_EQ(Time::frameCount(), 1u);
}
