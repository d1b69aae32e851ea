// Deferred destruction and weak references.
#include "Recorder.h"

#include "engine/loop/Loop.h"

#include <gtest/gtest.h>

using namespace engine;
using Lines = std::vector<std::string>;

// Checks when destroyed objects really go and what weak references read afterwards. Destroy only
// marks its target, and the end of a Tick or a call to FlushDestroyed carries the removal out,
// while DestroyImmediate acts at once. Recorder components write their hooks to the shared
// journal, so the tests compare the order of hooks as well as the state of each Ref. Time is
// global to the process, which is why SetUp resets it for each test.
class DestroyTest : public ::testing::Test
{
protected:
    Journal journal; // outlives the scene, whose tear-down still writes to it
    void SetUp() override { Time::Reset(); }
    Scene scene{"Test"};
    FrameLoop loop{scene};
};

TEST_F(DestroyTest, DestroyIsDeferredToTheEndOfTheFrameThenRefsReadEmpty)
{
    GameObject* g = scene.CreateGameObject("a");
    Ref<GameObject> ref = g;
    Ref<Recorder> comp = g->AddComponent<NamedRecorder>(&journal, "a");
    loop.Tick(0.02f);
    // Drops the lines of waking and of the first frame, so that the final comparison holds just
    // what followed Destroy.
    journal.lines.clear();

    Destroy(g);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    EXPECT_TRUE(g->IsDestroyPending());
    loop.Tick(0.02f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    EXPECT_EQ(scene.ObjectCount(), 0);
    // It took its last frame, then OnDisable and OnDestroy.
    EXPECT_EQ(journal.Of("a"), (Lines{"FixedUpdate", "Update", "LateUpdate", "OnDisable", "OnDestroy"}));
}

TEST_F(DestroyTest, DestroyingAParentDestroysTheSubtree)
{
    GameObject* parent = scene.CreateGameObject("p");
    GameObject* child = scene.CreateGameObject("c");
    child->transform()->SetParent(parent->transform());
    child->AddComponent<NamedRecorder>(&journal, "c");
    Ref<GameObject> childRef = child;
    Destroy(parent);
    // Carries out the pending destruction without running a frame, so the child's journal has no
    // Start or update lines.
    scene.FlushDestroyed();
    EXPECT_FALSE(childRef);
    EXPECT_EQ(journal.Of("c"), (Lines{"Awake", "OnEnable", "OnDisable", "OnDestroy"}));
}

TEST_F(DestroyTest, DestroyingOneComponentKeepsTheObject)
{
    GameObject* g = scene.CreateGameObject("a");
    Ref<Recorder> r = g->AddComponent<NamedRecorder>(&journal, "a");
    Destroy(r);
    scene.FlushDestroyed();
    EXPECT_FALSE(r);
    EXPECT_EQ(g->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(g->Components().size(), 1u); // the Transform
}

TEST_F(DestroyTest, NeverActiveObjectGetsNoOnDestroy)
{
    GameObject* g = scene.CreateGameObject("a");
    // Switched off before the component is added, so Awake does not run, and OnDestroy is owed
    // only to a component that has been awake.
    g->SetActive(false);
    g->AddComponent<NamedRecorder>(&journal, "a");
    Destroy(g);
    scene.FlushDestroyed();
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(DestroyTest, DelayedDestroyWaitsForGameTime)
{
    GameObject* g = scene.CreateGameObject("a");
    Ref<GameObject> ref = g;
    Destroy(g, 0.1f);
    // Four frames reach 0.08 s, short of the 0.1 s delay; the fifth reaches it.
    for (int i = 0; i < 4; ++i)
        loop.Tick(0.02f);
    EXPECT_TRUE(ref);
    loop.Tick(0.02f);
    EXPECT_FALSE(ref);
}

// Destroys every other object with a Killer during its own Update.
class Killer : public Component
{
public:
    // Update follows both pointers unchecked, so they must be set before the first Tick.
    std::vector<Ref<GameObject>>* victims = nullptr;
    int* updates = nullptr;
    void Update() override
    {
        ++*updates;
        // The Ref is tested before use because a victim may be gone, and the killer spares itself.
        // With five killers each object is still marked by the other four, so repeated marks must
        // end in one destruction.
        for (auto& v : *victims)
            if (v && v.Get() != gameObject())
                Destroy(v.Get());
    }
};

TEST_F(DestroyTest, DestroyingOthersDuringTheUpdatePassIsSafe)
{
    std::vector<Ref<GameObject>> all;
    int updates[5] = {};
    for (int i = 0; i < 5; ++i)
    {
        GameObject* g = scene.CreateGameObject("k" + std::to_string(i));
        all.push_back(g);
        Killer* k = g->AddComponent<Killer>();
        k->victims = &all;
        k->updates = &updates[i];
    }
    loop.Tick(0.02f); // everybody still updates this frame: destruction waits for the frame end
    for (int n : updates)
        EXPECT_EQ(n, 1);
    EXPECT_EQ(scene.ObjectCount(), 0);
}

TEST_F(DestroyTest, RefToReusedSlotStaysEmpty)
{
    GameObject* g = scene.CreateGameObject("a");
    Ref<GameObject> old = g;
    DestroyImmediate(g);
    GameObject* fresh = scene.CreateGameObject("b"); // may take the freed slot
    EXPECT_FALSE(old);
    // Whichever slot the new object takes, the old Ref must not resolve to it; matching on the
    // slot alone would do so after reuse.
    EXPECT_NE(old.Get(), fresh);
}

// Unrelated to Component by inheritance, so a Ref to it must follow the lifetime of an object
// whose static type says nothing about the engine.
struct IGreeter
{
    virtual ~IGreeter() = default;
    virtual int Greet() const = 0;
};

class Greeter : public Component, public IGreeter
{
public:
    int Greet() const override { return 7; }
};

TEST_F(DestroyTest, RefToAnInterfaceReadsEmptyAfterDestruction)
{
    GameObject* g = scene.CreateGameObject("a");
    // The cast selects the interface part of the Greeter, whose address may differ from that of
    // the component itself.
    Ref<IGreeter> ref = static_cast<IGreeter*>(g->AddComponent<Greeter>());
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->Greet(), 7);
    EXPECT_EQ(g->GetComponent<IGreeter>(), ref.Get());
    DestroyImmediate(g);
    EXPECT_FALSE(ref);
}
