// When the engine calls a component's hooks: activation, enabling, start, updates, destruction.
#include "Recorder.h"

#include "engine/loop/Loop.h"

#include <gtest/gtest.h>

using namespace engine;
using Lines = std::vector<std::string>;

// Switches objects and components on and off, runs frames and compares the journal with the exact
// list of hooks expected. Recorder components write a line for each hook, and Of() picks out those
// of one id, while journal.lines gives the order across objects. Awake and OnEnable come straight
// from the call that makes a component active; Start and the updates need a Tick. Many tests
// therefore check the journal once before and once after a Tick.
class LifecycleTest : public ::testing::Test
{
protected:
    Journal journal; // outlives the scene, whose tear-down still writes to it
    void SetUp() override { Time::Reset(); }
    Scene scene{"Test"};
    FrameLoop loop{scene};
};

TEST_F(LifecycleTest, AwakeAndOnEnableRunAtOnceStartBeforeFirstUpdate)
{
    GameObject* g = scene.CreateGameObject("a");
    g->AddComponent<NamedRecorder>(&journal, "a");
    EXPECT_EQ(journal.Of("a"), (Lines{"Awake", "OnEnable"}));
    loop.Tick(0.02f);
    // A frame of 0.02 s holds exactly one fixed step, hence one FixedUpdate; a longer frame would
    // add more lines.
    EXPECT_EQ(journal.Of("a"), (Lines{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectIsNotCreatedUntilActive)
{
    GameObject* parent = scene.CreateGameObject("parent");
    GameObject* child = scene.CreateGameObject("child");
    child->transform()->SetParent(parent->transform());
    // Only the parent's flag is cleared. The child's own flag stays set, so switching the parent
    // on again is enough to wake it.
    parent->SetActive(false);
    child->AddComponent<NamedRecorder>(&journal, "c");
    loop.Tick(0.02f);
    EXPECT_TRUE(journal.Of("c").empty()) << "no hook may run while the parent is inactive";

    parent->SetActive(true);
    EXPECT_EQ(journal.Of("c"), (Lines{"Awake", "OnEnable"}));
    EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButNeitherEnabledNorStarted)
{
    GameObject* g = scene.CreateGameObject("a");
    // The object must be inactive when the component is added; otherwise OnEnable would run before
    // SetEnabled(false) could prevent it.
    g->SetActive(false);
    auto* r = g->AddComponent<NamedRecorder>(&journal, "a");
    r->SetEnabled(false);
    g->SetActive(true);
    loop.Tick(0.02f);
    EXPECT_EQ(journal.Of("a"), (Lines{"Awake"}));

    // Awake has already run and is not repeated; enabling adds OnEnable at once, and Start follows
    // in the next frame.
    r->SetEnabled(true);
    loop.Tick(0.02f);
    EXPECT_EQ(journal.Of("a"), (Lines{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));
}

TEST_F(LifecycleTest, EnableFollowsBothActivationAndTheEnabledFlag)
{
    GameObject* g = scene.CreateGameObject("a");
    auto* r = g->AddComponent<NamedRecorder>(&journal, "a");
    journal.lines.clear();

    g->SetActive(false);   // OnDisable
    r->SetEnabled(false);  // nothing: already off
    g->SetActive(true);    // nothing: still disabled
    r->SetEnabled(true);   // OnEnable
    r->SetEnabled(true);   // nothing: no change
    EXPECT_EQ(journal.Of("a"), (Lines{"OnDisable", "OnEnable"}));
}

TEST_F(LifecycleTest, StartRunsOnceAcrossReEnabling)
{
    GameObject* g = scene.CreateGameObject("a");
    g->AddComponent<NamedRecorder>(&journal, "a");
    loop.Tick(0.02f);
    g->SetActive(false);
    g->SetActive(true);
    loop.Tick(0.02f);
    int starts = 0;
    // Each comparison adds 0 or 1, so the sum is the number of Start lines.
    for (const auto& l : journal.Of("a"))
        starts += l == "Start";
    EXPECT_EQ(starts, 1);
}

TEST_F(LifecycleTest, ActivatingASubtreeWakesParentsBeforeChildrenInOrder)
{
    GameObject* root = scene.CreateGameObject("root");
    // Keeps the whole tree asleep while it is put together. The components are added after the
    // parenting, so none of them wakes early.
    root->SetActive(false);
    GameObject* a = scene.CreateGameObject("a");
    GameObject* b = scene.CreateGameObject("b");
    GameObject* a1 = scene.CreateGameObject("a1");
    a->transform()->SetParent(root->transform());
    b->transform()->SetParent(root->transform());
    a1->transform()->SetParent(a->transform());
    for (GameObject* g : {root, a, b, a1})
        g->AddComponent<NamedRecorder>(&journal, g->GetName());
    ASSERT_TRUE(journal.lines.empty());
    root->SetActive(true);
    // The walk goes depth first: a1 wakes before b although it was created later, and each
    // component gets OnEnable right after its own Awake.
    EXPECT_EQ(journal.lines, (Lines{"root.Awake", "root.OnEnable", "a.Awake", "a.OnEnable", "a1.Awake", "a1.OnEnable",
                                    "b.Awake", "b.OnEnable"}));
}

// A component that deactivates its own object from Awake must not be enabled.
class SelfHiding : public Recorder
{
public:
    void Awake() override
    {
        // Logs first, so the journal shows that Awake ran before the object was switched off.
        Recorder::Awake();
        gameObject()->SetActive(false);
    }
};

TEST_F(LifecycleTest, HookThatDeactivatesItsObjectStopsTheWakePass)
{
    GameObject* g = scene.CreateGameObject("a");
    g->SetActive(false);
    auto* r = g->AddComponent<SelfHiding>();
    // Set while the object is still inactive, because Awake writes to the journal as soon as
    // SetActive(true) wakes it.
    r->journal = &journal;
    r->id = "a";
    auto* second = g->AddComponent<NamedRecorder>(&journal, "b");
    g->SetActive(true);
    EXPECT_EQ(journal.Of("a"), (Lines{"Awake"}));
    // The second component sits on the same object, so the pass has to check the object's state
    // again after each hook; carrying on would wake b on an inactive object.
    EXPECT_TRUE(journal.Of("b").empty());
    EXPECT_FALSE(second->IsActiveAndEnabled());
}

// Creates another object from Update: the new one starts in the next frame, never mid-pass.
class Spawner : public Component
{
public:
    Journal* journal = nullptr;
    int spawned = 0;
    void Update() override
    {
        // The counter lets only the first Update spawn; otherwise the second frame would add
        // another "s" and double the lines.
        if (spawned++ == 0)
            GameObject::Create("spawned", GetScene())->AddComponent<NamedRecorder>(journal, "s");
    }
};

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateFirstUpdatesNextFrame)
{
    scene.CreateGameObject("spawner")->AddComponent<Spawner>()->journal = &journal;
    loop.Tick(0.02f);
    // Waking happens inside the spawner's Update, yet the new component gets no LateUpdate in that
    // same frame either.
    EXPECT_EQ(journal.Of("s"), (Lines{"Awake", "OnEnable"}));
    loop.Tick(0.02f);
    EXPECT_EQ(journal.Of("s"), (Lines{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));
}

TEST_F(LifecycleTest, SuspendedSceneBuildsWithoutHooksAndResumeWakesActiveObjects)
{
    scene.SuspendLifecycle();
    GameObject* a = scene.CreateGameObject("a");
    GameObject* hidden = scene.CreateGameObject("hidden");
    hidden->SetActive(false);
    a->AddComponent<NamedRecorder>(&journal, "a");
    hidden->AddComponent<NamedRecorder>(&journal, "h");
    EXPECT_TRUE(journal.lines.empty());
    // Delivers the hooks held back so far, but only to active objects; the hidden one stays
    // asleep.
    scene.ResumeLifecycle();
    EXPECT_EQ(journal.lines, (Lines{"a.Awake", "a.OnEnable"}));
}
