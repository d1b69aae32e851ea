// Routines across frames: waits, nesting, stopping.
#include "engine/core/Core.h"
#include "engine/loop/Loop.h"
#include "engine/routine/Routines.h"

#include <gtest/gtest.h>

using namespace engine;

// Each note carries the frame count it was written in, such as "b@2", so comparing the log checks
// the order of events and the frame of each one together.
class Host : public Component
{
public:
    std::vector<std::string> log;
    void Note(const std::string& s) { log.push_back(s + "@" + std::to_string(Time::frameCount())); }
};

class RoutineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Time is global state that outlives the fixture. Expectations such as "a@1" and "parent
        // start@0" hold only if the frame count starts from zero in each test.
        Time::Reset();
        host = scene.CreateGameObject("host")->AddComponent<Host>();
    }
    // With the default step, n frames advance real time by n × 0.02 s, the figure behind the frame
    // numbers expected below.
    void Frames(int n, float dt = 0.02f)
    {
        for (int i = 0; i < n; ++i)
            loop.Tick(dt);
    }
    Scene scene{"Test"};
    // Built from scene, so it must stay declared after it: members are initialised in declaration
    // order.
    FrameLoop loop{scene};
    Host* host = nullptr;
};

Routine Steps(Host* h)
{
    h->Note("a");
    co_await NextFrame();
    h->Note("b");
    co_await WaitForSeconds(0.1f);
    h->Note("c");
}

TEST_F(RoutineTest, RunsAtOnceUntilTheFirstWaitThenResumesOnLaterFrames)
{
    Frames(1);
    RoutineHandle h = host->StartRoutine(Steps(host));
    EXPECT_EQ(host->log, (std::vector<std::string>{"a@1"}));
    EXPECT_TRUE(scene.Routines().IsRunning(h));
    Frames(1);
    EXPECT_EQ(host->log.back(), "b@2");
    // b at t=0.04; 0.1 s later is t=0.14, reached at frame 7
    Frames(4);
    // Frame 6 is t=0.12, still short of 0.14, so only a and b have been noted.
    EXPECT_EQ(host->log.size(), 2u);
    Frames(1);
    EXPECT_EQ(host->log.back(), "c@7");
    EXPECT_FALSE(scene.Routines().IsRunning(h));
}

Routine ZeroWait(Host* h)
{
    co_await WaitForSeconds(0.0f);
    h->Note("after");
}

TEST_F(RoutineTest, ZeroSecondWaitStillWaitsForTheNextFrame)
{
    Frames(1);
    host->StartRoutine(ZeroWait(host));
    // The body has already run up to its co_await, yet a zero wait suspends all the same. Nothing
    // is noted until the next tick.
    EXPECT_TRUE(host->log.empty());
    Frames(1);
    EXPECT_EQ(host->log, (std::vector<std::string>{"after@2"}));
}

Routine RealTime(Host* h)
{
    co_await WaitForSecondsRealtime(0.1f);
    h->Note("real");
}
Routine GameTime(Host* h)
{
    co_await WaitForSeconds(0.1f);
    h->Note("game");
}

TEST_F(RoutineTest, TimeScaleSlowsGameWaitsButNotRealWaits)
{
    // Each 0.02 s tick now adds only 0.01 s of game time. The 0.1 s real wait ends after 5 ticks
    // and the 0.1 s game wait after 10.
    Time::SetTimeScale(0.5f);
    host->StartRoutine(RealTime(host));
    host->StartRoutine(GameTime(host));
    Frames(5); // 0.1 s real, 0.05 s game
    EXPECT_EQ(host->log, (std::vector<std::string>{"real@5"}));
    Frames(5);
    EXPECT_EQ(host->log.back(), "game@10");
}

Routine Child(Host* h)
{
    h->Note("child start");
    co_await NextFrame();
    co_await NextFrame();
    h->Note("child end");
}
// The child's first stretch runs inside the parent's co_await, so both start notes land in the
// same frame. The parent goes on only after the child's last note.
Routine Parent(Host* h)
{
    h->Note("parent start");
    co_await Child(h);
    h->Note("parent end");
}
Routine InstantChild(Host* h)
{
    h->Note("instant");
    co_return;
}
Routine ParentOfInstant(Host* h)
{
    co_await InstantChild(h);
    h->Note("went on");
}

TEST_F(RoutineTest, AwaitingARoutineResumesInThePassItFinishes)
{
    host->StartRoutine(Parent(host));
    Frames(2);
    EXPECT_EQ(host->log, (std::vector<std::string>{"parent start@0", "child start@0", "child end@2", "parent end@2"}));
    host->log.clear();
    // The child finishes without suspending, so the parent carries on inside the StartRoutine
    // call. Both notes bear frame 2 although no tick follows.
    host->StartRoutine(ParentOfInstant(host));
    EXPECT_EQ(host->log, (std::vector<std::string>{"instant@2", "went on@2"}));
}

TEST_F(RoutineTest, StoppingTheParentStopsTheChild)
{
    RoutineHandle h = host->StartRoutine(Parent(host));
    // The awaited child counts as a running routine of its own, hence 2 for one StartRoutine call.
    // Stopping the parent's handle has to bring both down.
    EXPECT_EQ(scene.Routines().RunningCount(), 2);
    host->StopRoutine(h);
    EXPECT_EQ(scene.Routines().RunningCount(), 0);
    Frames(3);
    // Only the two start notes from before the stop. Three more frames would have been enough for
    // the child's two waits to end.
    EXPECT_EQ(host->log.size(), 2u);
}

// Counts once inside StartRoutine and once per later frame, so after n ticks the counter stands at
// n + 1.
Routine Counter(Host*, int* counter)
{
    for (;;)
    {
        ++*counter;
        co_await NextFrame();
    }
}

TEST_F(RoutineTest, DisablingOrDestroyingTheComponentStopsItsRoutines)
{
    int a = 0, b = 0;
    host->StartRoutine(Counter(host, &a));
    Host* other = scene.CreateGameObject("other")->AddComponent<Host>();
    other->StartRoutine(Counter(other, &b));
    Frames(2);
    // One count at the start plus two ticks.
    EXPECT_EQ(a, 3);
    host->SetEnabled(false);
    Destroy(other->gameObject());
    Frames(3);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 4); // one more frame ran before the end-of-frame destruction
    EXPECT_EQ(scene.Routines().RunningCount(), 0);
}

TEST_F(RoutineTest, StartingOnADisabledComponentIsRefused)
{
    int a = 0;
    host->SetEnabled(false);
    // Must exist before the refused call, so that it catches the error logged there.
    LogCapture log;
    RoutineHandle h = host->StartRoutine(Counter(host, &a));
    EXPECT_FALSE(h.IsValid());
    // The refusal comes before the body runs at all. Otherwise the first increment, which precedes
    // any wait, would show.
    EXPECT_EQ(a, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

Routine SelfStopping(Host* h, int* counter)
{
    for (;;)
    {
        if (++*counter == 2)
            h->StopAllRoutines(); // from inside: the frame is destroyed once it suspends
        co_await NextFrame();
    }
}

TEST_F(RoutineTest, ARoutineCanStopItself)
{
    int a = 0;
    host->StartRoutine(SelfStopping(host, &a));
    Frames(4);
    // The first count happens at the start and the second in tick 1, where the routine stops
    // itself. The remaining three ticks add nothing.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(scene.Routines().RunningCount(), 0);
}

// Lives as a local in a coroutine frame, so its destructor count shows when that frame is
// destroyed.
struct Sentinel
{
    int* destroyed;
    ~Sentinel() { ++*destroyed; }
};
Routine HoldsALocal(int* destroyed)
{
    Sentinel s{destroyed};
    // Far longer than the test runs, so the local can only go away through the stop.
    co_await WaitForSeconds(100.0f);
}

TEST_F(RoutineTest, StoppedRoutineDestroysItsLocals)
{
    int destroyed = 0;
    host->StartRoutine(HoldsALocal(&destroyed));
    EXPECT_EQ(destroyed, 0);
    host->StopAllRoutines();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(RoutineTest, WaitUntilChecksFromTheNextFrame)
{
    bool flag = true;
    int checks = 0;
    // The lambda captures nothing and takes its data as parameters, because a coroutine copies its
    // parameters into its frame while captures would stay behind in the lambda object. The flag
    // and the counter are passed by pointer and must outlive the routine.
    auto r = [](Host* h, bool* f, int* c) -> Routine {
        co_await WaitUntil([f, c] {
            ++*c;
            return *f;
        });
        h->Note("done");
    };
    host->StartRoutine(r(host, &flag, &checks));
    // The condition is already true, yet it has not been asked once: the first check belongs to
    // the next frame.
    EXPECT_EQ(checks, 0);
    Frames(1);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(host->log, (std::vector<std::string>{"done@1"}));
}

TEST_F(RoutineTest, WaitForFixedUpdateResumesAfterThePhysicsStep)
{
    auto r = [](Host* h) -> Routine {
        co_await WaitForFixedUpdate();
        // The note records which phase resumed the routine. A resume from the ordinary frame pass
        // would read "frame@1".
        h->Note(Time::inFixedTimeStep() ? "fixed" : "frame");
    };
    host->StartRoutine(r(host));
    Frames(1);
    EXPECT_EQ(host->log, (std::vector<std::string>{"fixed@1"}));
}
