// Rules of the object model a game leans on, each pinned by a case that a small change to the
// engine would break: pending Starts, never-woken components, handles through a clone's remap,
// routines on inactive objects, re-activation after a destroy mark, and the routine waits.
#include "Recorder.h"

#include "engine/loop/Loop.h"
#include "engine/routine/Routines.h"

#include <gtest/gtest.h>

using namespace engine;
using Lines = std::vector<std::string>;

namespace
{
// Sets up awkward moments in an object's life and checks that the engine still keeps its promises.
// Some tests disable or destroy a component while its Start is pending, others destroy ones that
// have not been woken, and the journal shows which hooks ran. One test follows a stale handle
// through Instantiate. The last group starts routines and ticks the loop to see whether they are
// refused, and in which frame they resume.
class ObjectModelRulesTest : public ::testing::Test
{
protected:
    Journal journal; // outlives the scene, whose tear-down still writes to it
    void SetUp() override { Time::Reset(); }
    Scene scene{"Test"};
    FrameLoop loop{scene};
};

// Carries one reference, so that Instantiate has something to remap.
class Holder : public Component
{
public:
    Ref<GameObject> target;
};

TEST_F(ObjectModelRulesTest, AComponentSwitchedOffBeforeItsFirstStartGetsNoStart)
{
    GameObject* g = scene.CreateGameObject("a");
    auto* r = g->AddComponent<NamedRecorder>(&journal, "a"); // awake and on: its Start is pending
    r->SetEnabled(false);
    loop.Tick(0.02f);
    EXPECT_EQ(journal.Of("a"), (Lines{"Awake", "OnEnable", "OnDisable"}));
    // Enabling again makes Start due once more, since it has not run yet; Awake is not repeated.
    r->SetEnabled(true);
    loop.Tick(0.02f);
    EXPECT_EQ(journal.Of("a"),
              (Lines{"Awake", "OnEnable", "OnDisable", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));
}

// Destroyed at once in the frame it was made, before its Start ran: the queued Start must go with it
// (kept, it would run on freed memory, which the test build's sanitizer reports).
TEST_F(ObjectModelRulesTest, AnObjectDestroyedBeforeItsStartNeverStarts)
{
    for (bool componentOnly : {false, true})
    {
        SCOPED_TRACE(componentOnly ? "the component alone" : "the whole object");
        journal.lines.clear();
        GameObject* g = scene.CreateGameObject("a");
        auto* r = g->AddComponent<NamedRecorder>(&journal, "a");
        if (componentOnly)
            DestroyImmediate(r);
        else
            DestroyImmediate(g);
        loop.Tick(0.02f);
        EXPECT_EQ(journal.Of("a"), (Lines{"Awake", "OnEnable", "OnDisable", "OnDestroy"}));
        // Destroying the component alone leaves its object in the scene, so it is removed before
        // the test ends.
        if (componentOnly)
            DestroyImmediate(g);
    }
}

TEST_F(ObjectModelRulesTest, AComponentNeverWokenGetsNoOnDestroy)
{
    struct Case
    {
        const char* name;
        bool destroyComponentOnly;
        bool underInactiveParent;
    };
    for (const Case& c : {Case{"the object, itself inactive", false, false},
                          Case{"the component alone, object inactive", true, false},
                          Case{"the object, under an inactive parent", false, true},
                          Case{"the component alone, under an inactive parent", true, true}})
    {
        SCOPED_TRACE(c.name);
        journal.lines.clear();
        GameObject* g = scene.CreateGameObject("a");
        GameObject* parent = nullptr;
        if (c.underInactiveParent)
        {
            parent = scene.CreateGameObject("parent");
            parent->SetActive(false);
            g->transform()->SetParent(parent->transform());
        }
        else
            g->SetActive(false);
        // In all four cases the object is already inactive at this point, so adding the component
        // does not run Awake.
        auto* r = g->AddComponent<NamedRecorder>(&journal, "a");
        if (c.destroyComponentOnly)
            Destroy(r);
        else
            Destroy(parent ? parent : g);
        loop.Tick(0.02f);
        EXPECT_TRUE(journal.lines.empty());
        // The object or its parent survives the component-only cases. It is destroyed here, and
        // the Tick below carries that out before the next case.
        if (c.destroyComponentOnly)
            Destroy(parent ? parent : g);
        loop.Tick(0.02f);
    }
}

TEST_F(ObjectModelRulesTest, AStaleHandleThroughAClonesRemapStaysTheOriginal)
{
    // A handle whose slot is now reused, at a newer generation, by an object inside the tree.
    GameObject* gone = scene.CreateGameObject("gone");
    // Taken while the object is alive, so it records the generation that the slot had before its
    // reuse.
    Ref<GameObject> stale = gone;
    DestroyImmediate(gone);
    GameObject* root = scene.CreateGameObject("root");
    GameObject* child = scene.CreateGameObject("child");
    child->transform()->SetParent(root->transform());
    // The case proves something only if root or child took over the freed slot. Then a remap that
    // compared slots alone would mistake the stale reference for one inside the tree.
    ASSERT_TRUE(root->GetHandle().slot == stale.GetHandle().slot ||
                child->GetHandle().slot == stale.GetHandle().slot)
        << "the slot table no longer reuses a freed slot first; make the case another way";
    auto* holder = root->AddComponent<Holder>();
    holder->target = stale;

    GameObject* copy = Instantiate(root);
    auto* copied = copy->GetComponent<Holder>();
    // Slot and generation both have to come through unchanged; the next check then shows that the
    // pair resolves to nothing.
    EXPECT_EQ(copied->target.GetHandle(), stale.GetHandle());
    EXPECT_FALSE(copied->target) << "a stale handle reads as empty, never as the copy of the slot's new owner";
}

// Does not finish by itself, so an invalid handle in the test means a refusal and not a routine
// that has already ended.
Routine Forever()
{
    for (;;)
        co_await NextFrame();
}

TEST_F(ObjectModelRulesTest, ARoutineOnAnEnabledComponentOfAnInactiveObjectIsRefused)
{
    GameObject* g = scene.CreateGameObject("a");
    auto* r = g->AddComponent<Recorder>();
    g->SetActive(false);
    // The component's own flag is still on, so the refusal has to come from the inactive object.
    ASSERT_TRUE(r->IsEnabled());
    // In place before StartRoutine, so that the one error logged for the refusal is counted.
    LogCapture log;
    RoutineHandle h = r->StartRoutine(Forever());
    EXPECT_FALSE(h.IsValid());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(ObjectModelRulesTest, ReactivatingDoesNotSwitchBackOnAComponentMarkedForDestruction)
{
    GameObject* g = scene.CreateGameObject("a");
    auto* r = g->AddComponent<NamedRecorder>(&journal, "a");
    loop.Tick(0.02f);
    g->SetActive(false);
    // The order matters: the component is already off when it is marked, so only the activation
    // below could switch it on again before the frame end removes it.
    Destroy(r);
    journal.lines.clear();
    g->SetActive(true);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "a.OnEnable"), 0);
    loop.Tick(0.02f);
    Lines lines = journal.Of("a");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Update"), 0);
}

class Waiter : public Component
{
public:
    // Frame numbers rather than a flag, so a test can tell in which frame the routine resumed and
    // that it did so once.
    std::vector<int> resumedAt;
};

// Both arguments are copied into the coroutine's frame, but the Waiter is held by plain pointer
// and must outlive the wait.
Routine WaitThenNote(Waiter* w, float seconds)
{
    co_await WaitForSeconds(seconds);
    w->resumedAt.push_back(Time::frameCount());
}

TEST_F(ObjectModelRulesTest, WaitForSecondsNeverResumesInTheFrameThatStartedIt)
{
    struct Case
    {
        float seconds;
        float frameTime;
    };
    // Covers no wait at all, a wait shorter than the frame, and long frames whose time step alone
    // might seem to cover the wait.
    for (const Case& c : {Case{0.0f, 0.02f}, Case{0.01f, 0.02f}, Case{0.0f, 0.25f}, Case{0.1f, 0.25f}})
    {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at frames of " << c.frameTime << " s");
        auto* w = scene.CreateGameObject("w")->AddComponent<Waiter>();
        loop.Tick(c.frameTime);
        const int started = Time::frameCount();
        // Started from an Update-time caller: the frame's own routine pass runs after it.
        w->StartRoutine(WaitThenNote(w, c.seconds));
        EXPECT_TRUE(w->resumedAt.empty());
        // One further frame must be enough in each case, and the frame number recorded must be
        // later than the starting one.
        loop.Tick(c.frameTime);
        ASSERT_EQ(w->resumedAt.size(), 1u);
        EXPECT_GT(w->resumedAt[0], started);
        // Removes this case's Waiter, with the Tick below completing it, before the next case
        // makes its own.
        Destroy(w->gameObject());
        loop.Tick(c.frameTime);
    }
}

TEST_F(ObjectModelRulesTest, WaitWhileResumesWhenItsConditionTurnsFalse)
{
    bool holding = true;
    bool done = false;
    auto* w = scene.CreateGameObject("w")->AddComponent<Waiter>();
    // State is passed as pointer parameters because a coroutine copies its parameters into its
    // frame, while captures would stay in the lambda object.
    auto r = [](bool* hold, bool* d) -> Routine {
        co_await WaitWhile([hold] { return *hold; });
        *d = true;
    };
    w->StartRoutine(r(&holding, &done));
    // Several frames pass, so a wait that gave up after the first check would show here.
    for (int i = 0; i < 3; ++i)
        loop.Tick(0.02f);
    EXPECT_FALSE(done) << "still waiting while the condition holds";
    holding = false;
    loop.Tick(0.02f);
    EXPECT_TRUE(done);
}
} // namespace
