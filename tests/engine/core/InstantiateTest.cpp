// Deep copies of object trees, with references inside the tree remapped.
#include "Recorder.h"

#include "engine/loop/Loop.h"

#include <gtest/gtest.h>

using namespace engine;
using Lines = std::vector<std::string>;

// Copies object trees that carry Linker components and checks where the references in the copy
// point. Linker holds references in several shapes, namely to an object, a transform, a component
// and a list, so that each kind goes through the remap. Its Awake stores the world position and
// logs the object's name, which shows when a copy wakes and whether it was placed by then. The
// template test keeps its originals in a second scene whose hooks are suspended.
class Linker : public Component
{
public:
    int value = 0;
    Ref<GameObject> object;
    Ref<Transform> transformRef;
    Ref<Linker> peer;
    std::vector<Ref<Linker>> list;
    // Optional: while null, Awake logs nothing. The pointer is plain data to Instantiate, so a
    // copy writes to the same journal as its original.
    Journal* journal = nullptr;
    Vector3 positionAtAwake{};

    void Awake() override
    {
        positionAtAwake = transform()->position();
        if (journal)
            journal->Add(gameObject()->GetName(), "Awake");
    }
};

class InstantiateTest : public ::testing::Test
{
protected:
    Journal journal; // outlives the scene, whose tear-down still writes to it
    void SetUp() override { Time::Reset(); }
    Scene scene{"Test"};
};

TEST_F(InstantiateTest, ReferencesInsideTheTreePointIntoTheCopyOutsideAreKept)
{
    GameObject* outside = scene.CreateGameObject("outside");
    Linker* outsideLinker = outside->AddComponent<Linker>();

    GameObject* root = scene.CreateGameObject("root");
    GameObject* child = scene.CreateGameObject("child");
    child->transform()->SetParent(root->transform());
    child->transform()->SetLocalPosition({1, 2, 3});
    child->SetTag("Player");
    child->SetLayer(8);
    Linker* rootLinker = root->AddComponent<Linker>();
    Linker* childLinker = child->AddComponent<Linker>();
    rootLinker->value = 42;
    rootLinker->object = child;
    rootLinker->transformRef = child->transform();
    rootLinker->peer = childLinker;
    // Mixes a target inside the tree, one outside it and the holder itself. In the copy the first
    // and last must point to their counterparts, the middle one to the same object as before, with
    // the order kept.
    rootLinker->list = {childLinker, outsideLinker, rootLinker};
    childLinker->peer = outsideLinker;

    GameObject* copy = Instantiate(root);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->transform()->childCount(), 1);
    // The copy's child is reached through its own transform, so the checks below compare against
    // objects found independently of the remapped references.
    GameObject* copyChild = copy->transform()->GetChild(0)->gameObject();
    auto* copyRoot = copy->GetComponent<Linker>();
    auto* copyChildLinker = copyChild->GetComponent<Linker>();

    EXPECT_EQ(copyRoot->value, 42);
    EXPECT_EQ(copyRoot->object.Get(), copyChild);
    EXPECT_EQ(copyRoot->transformRef.Get(), copyChild->transform());
    EXPECT_EQ(copyRoot->peer.Get(), copyChildLinker);
    ASSERT_EQ(copyRoot->list.size(), 3u);
    EXPECT_EQ(copyRoot->list[0].Get(), copyChildLinker);
    EXPECT_EQ(copyRoot->list[1].Get(), outsideLinker);
    EXPECT_EQ(copyRoot->list[2].Get(), copyRoot);
    EXPECT_EQ(copyChildLinker->peer.Get(), outsideLinker);
    EXPECT_EQ(copyChild->tag(), "Player");
    EXPECT_EQ(copyChild->layer(), 8);
    EXPECT_EQ(copyChild->transform()->localPosition(), Vector3(1, 2, 3));
    // The original is untouched.
    EXPECT_EQ(rootLinker->peer.Get(), childLinker);
}

TEST_F(InstantiateTest, TemplatesInASuspendedStoreWakeOnlyAsCopies)
{
    Scene store("Prefabs");
    // Must come before the prefab is built: with hooks suspended, adding a component to an active
    // object does not wake it.
    store.SuspendLifecycle();
    GameObject* prefab = store.CreateGameObject("unit");
    Linker* l = prefab->AddComponent<Linker>();
    l->journal = &journal;
    GameObject* hiddenChild = store.CreateGameObject("hidden");
    hiddenChild->transform()->SetParent(prefab->transform());
    hiddenChild->SetActive(false);
    hiddenChild->AddComponent<Linker>()->journal = &journal;
    EXPECT_TRUE(journal.lines.empty());

    // Copies go to the active scene, so it is named here; the prefab itself stays in the store.
    Scene::SetActive(&scene);
    GameObject* copy = Instantiate(prefab, Vector3(5, 0, 1), QuaternionIdentity);
    EXPECT_EQ(copy->GetScene(), &scene);
    // The single line also shows that the copy keeps the prefab's name and that the prefab has not
    // woken.
    EXPECT_EQ(journal.lines, (Lines{"unit.Awake"})) << "the inactive child stays asleep";
    EXPECT_EQ(copy->GetComponent<Linker>()->positionAtAwake, Vector3(5, 0, 1)) << "placed before Awake";
    EXPECT_FALSE(copy->transform()->GetChild(0)->gameObject()->activeSelf());
}

TEST_F(InstantiateTest, CopyUnderAParentKeepsLocalPose)
{
    GameObject* parent = scene.CreateGameObject("parent");
    parent->transform()->SetPosition({10, 0, 0});
    GameObject* original = scene.CreateGameObject("o");
    original->transform()->SetLocalPosition({1, 0, 0});
    // The local position (1, 0, 0) is kept and read relative to the new parent at x = 10, which
    // gives a world x of 11.
    GameObject* copy = Instantiate(original, parent->transform());
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    EXPECT_FLOAT_EQ(copy->transform()->position().x, 11.0f);
}

TEST_F(InstantiateTest, InstantiatingAComponentReturnsTheCopysComponent)
{
    GameObject* g = scene.CreateGameObject("o");
    // A first component of the same type makes the lookup matter: finding the copy's component by
    // type alone would return the one with value 1.
    g->AddComponent<Linker>()->value = 1;
    Linker* second = g->AddComponent<Linker>();
    second->value = 2;
    Linker* copy = Instantiate(second);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, second);
    EXPECT_EQ(copy->value, 2);
}
