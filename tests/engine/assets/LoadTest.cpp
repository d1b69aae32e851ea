// Loading a sample content folder: prefabs instantiate wired as written, the scene wakes wired,
// clones are private, a failed load keeps what was loaded.
#include "TestTypes.h"

#include <gtest/gtest.h>

using namespace engine;
using test::TestData;
using test::TestMover;
using test::TestPool;
using test::TestTarget;

namespace
{
// Loads a sample folder before each test and checks the object graph that comes out of it. Loading
// fills the database with assets and prefab templates; Instantiate copies a template into the
// active scene, while BuildScene fills the scene it is given. The active scene, the Resources
// database and the layer names are static state, so tests that set them also put them back. The
// path is relative, so the tests depend on the working directory.
const char* const kSample = "tests/engine/assets/fixtures/sample";

// Lists one fault per line. The unnamed namespace keeps it from clashing with a function of the
// same name in another test.
std::string Describe(const ContentFaults& faults)
{
    std::string text;
    for (const ContentFault& f : faults)
        text += f.ToString() + "\n";
    return text;
}

class SampleContent : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Layer names are kept outside the database, so names from an earlier test could otherwise
        // hide that this load sets none.
        Layers::ResetNames();
        ContentFaults faults = db.LoadFolder(kSample);
        // If the folder does not load, the test body is not run, so the tests can take the content
        // as present.
        ASSERT_TRUE(faults.empty()) << Describe(faults);
    }
    void TearDown() override { Layers::ResetNames(); }

    // Members are destroyed in reverse order: the database with its templates goes first, then the
    // scene holding the copies.
    Scene scene{"Play"};
    AssetDatabase db;
};

// Takes a path such as "Barrel/Muzzle" below g and returns null when nothing is there. Inactive
// children are found too, which the tests of "Helper" rely on. g itself must not be null.
GameObject* Child(GameObject* g, const char* path)
{
    Transform* t = g->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}
} // namespace

TEST_F(SampleContent, PrefabInstantiatesWithEveryReferenceWiredIntoTheCopy)
{
    // Decides where the copy lands, so it has to come before Instantiate.
    Scene::SetActive(&scene);
    GameObject* shooter = db.Instantiate("Shooter");
    ASSERT_NE(shooter, nullptr);
    EXPECT_EQ(shooter->GetScene(), &scene);
    EXPECT_EQ(shooter->GetName(), "Shooter");
    EXPECT_EQ(shooter->tag(), "Player");
    EXPECT_EQ(shooter->layer(), 8);
    EXPECT_EQ(Layers::LayerToName(8), "Ally");
    EXPECT_FLOAT_EQ(shooter->transform()->position().z, -4.0f);
    EXPECT_FLOAT_EQ(shooter->transform()->localScale().x, 2.0f);
    EXPECT_NEAR(shooter->transform()->eulerAngles().y, 90.0f, 1e-3f);

    GameObject* barrel = Child(shooter, "Barrel");
    GameObject* muzzle = Child(shooter, "Barrel/Muzzle");
    GameObject* helper = Child(shooter, "Helper");
    GameObject* goal = Child(shooter, "Goal");
    GameObject* escort = Child(shooter, "Escort");
    // Checked together before use, as a wrong path would give a null pointer.
    ASSERT_TRUE(barrel && muzzle && helper && goal && escort);
    EXPECT_FLOAT_EQ(muzzle->transform()->localPosition().z, 1.5f);
    EXPECT_FALSE(helper->activeSelf());

    auto* mover = shooter->GetComponent<TestMover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_FLOAT_EQ(mover->m_BaseSpeed, 3.5f);
    EXPECT_EQ(mover->m_Mode, test::ETestMode::RUN);
    // Internal references point into the copy, not at the template.
    EXPECT_EQ(mover->m_Target.Get(), barrel);
    EXPECT_EQ(mover->m_Muzzle.Get(), muzzle->transform());
    auto* helperMover = helper->GetComponent<TestMover>();
    // The two movers refer to each other, so neither can be fully wired until both exist.
    EXPECT_EQ(mover->m_Partner.Get(), helperMover);
    EXPECT_EQ(helperMover->m_Partner.Get(), mover);
    EXPECT_FALSE(helperMover->IsEnabled());
    // An interface reference, resolved to the component implementing it.
    ASSERT_TRUE(mover->m_Goal);
    EXPECT_EQ(mover->m_Goal->Points(), 7);
    // m_Goal is held as an interface; the cast leads back to the concrete component so that its
    // identity can be compared.
    EXPECT_EQ(dynamic_cast<TestTarget*>(mover->m_Goal.Get()), goal->GetComponent<TestTarget>());
    // References outside the tree: the shared asset and the prefab template.
    EXPECT_EQ(mover->m_Data.Get(), db.Find<TestData>("Economy"));
    EXPECT_EQ(mover->m_Spawn.Get(), db.FindPrefab("Unit"));
    ASSERT_EQ(mover->m_Targets.size(), 2u);
    EXPECT_EQ(mover->m_Targets[0].Get(), goal->GetComponent<TestTarget>());
    // The same list holds both kinds of reference: entry 0 was redirected into the copy, while
    // entry 1 still points at the template of another prefab.
    EXPECT_EQ(mover->m_Targets[1].Get(), db.FindPrefab("Unit")->GetComponent<TestTarget>());
    // A prefab placed inside another, with its overrides.
    EXPECT_FLOAT_EQ(escort->transform()->localPosition().x, 1.0f);
    ASSERT_NE(escort->GetComponent<TestTarget>(), nullptr);
    EXPECT_EQ(escort->GetComponent<TestTarget>()->m_Points, 2);
    EXPECT_EQ(escort->layer(), 8);
    Scene::SetActive(nullptr);
}

TEST_F(SampleContent, TwoCopiesAreIndependentOfEachOtherAndOfTheTemplate)
{
    Scene::SetActive(&scene);
    GameObject* a = db.Instantiate("Shooter");
    GameObject* b = db.Instantiate("Shooter");
    auto* ma = a->GetComponent<TestMover>();
    auto* mb = b->GetComponent<TestMover>();
    EXPECT_NE(ma->m_Target.Get(), mb->m_Target.Get());
    // Changed on one copy only, then read on the other copy and on the template; both must still
    // have the 3.5 from the file.
    ma->m_BaseSpeed = 9.0f;
    EXPECT_FLOAT_EQ(mb->m_BaseSpeed, 3.5f);
    EXPECT_FLOAT_EQ(db.FindPrefab("Shooter")->GetComponent<TestMover>()->m_BaseSpeed, 3.5f);
    // Templates never wake; the copies do.
    EXPECT_FALSE(db.FindPrefab("Shooter")->GetComponent<TestMover>()->m_AwakeSawTarget);
    EXPECT_TRUE(ma->m_AwakeSawTarget);
    Scene::SetActive(nullptr);
}

TEST_F(SampleContent, SceneIsBuiltWiredBeforeAnythingWakes)
{
    // The scene is passed in, so no active scene has to be set.
    ContentFaults faults = db.BuildScene("Main", scene);
    ASSERT_TRUE(faults.empty()) << Describe(faults);
    // Waking is held back during the build; the hold must be lifted by the time the call returns.
    EXPECT_FALSE(scene.IsLifecycleSuspended());
    GameObject* player = scene.FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    GameObject* watcher = scene.Find("Watcher");
    ASSERT_NE(watcher, nullptr);
    auto* mover = watcher->GetComponent<TestMover>();
    EXPECT_EQ(mover->m_Target.Get(), player);
    // Awake ran after every reference of the scene was set.
    EXPECT_TRUE(mover->m_AwakeSawTarget);
    EXPECT_TRUE(player->GetComponent<TestMover>()->m_AwakeSawTarget);
    EXPECT_EQ(mover->m_Data.Get(), db.Find<TestData>("Bonus"));
    // Below an inactive object nothing wakes.
    GameObject* asleep = Child(player, "Helper/Asleep");
    ASSERT_NE(asleep, nullptr);
    EXPECT_FALSE(asleep->activeInHierarchy());
    EXPECT_FALSE(asleep->GetComponent<TestMover>()->m_Awoken);
    // The counterpart to the sleeping object: the same flag is true on an active one, so false
    // above means that Awake did not run.
    EXPECT_TRUE(mover->m_Awoken);
}

TEST_F(SampleContent, AssetsReferToAssetsAndPrefabsByName)
{
    auto* economy = db.Find<TestData>("Economy");
    ASSERT_NE(economy, nullptr);
    EXPECT_EQ(economy->m_Amount, 250);
    // Fatal, because the bands are indexed below.
    ASSERT_EQ(economy->m_Bands.size(), 2u);
    EXPECT_EQ(economy->m_Bands[0].m_MaxLevel, 5);
    EXPECT_EQ(economy->m_Bands[0].m_Names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(economy->m_Next.Get(), db.Find<TestData>("Bonus"));
    auto* pool = db.Find<TestPool>("UnitPool"); // found by file name, whatever the subfolder
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->m_Prefab.Get(), db.FindPrefab("Unit"));

    // Resources reads from whichever database it was given last.
    Resources::Use(&db);
    EXPECT_EQ(Resources::Load<TestData>("Economy"), economy);
    // The name exists but belongs to a TestData, so asking for another type gives null.
    EXPECT_EQ(Resources::Load<TestPool>("Economy"), nullptr);
    // A prefab's name can also be loaded as a component type, which gives the component on the
    // template.
    EXPECT_EQ(Resources::Load<TestTarget>("Unit"), db.FindPrefab("Unit")->GetComponent<TestTarget>());
    // The database dies with the fixture, so the static pointer to it is dropped first.
    Resources::Use(nullptr);
}

TEST_F(SampleContent, CloneIsAPrivateCopy)
{
    auto* economy = db.Find<TestData>("Economy");
    // The caller owns the clone.
    std::unique_ptr<TestData> copy = economy->CloneAs<TestData>();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), economy);
    // A handle of its own keeps the clone distinct from the original, although both have the same
    // name.
    EXPECT_NE(copy->GetHandle(), economy->GetHandle());
    EXPECT_EQ(copy->GetName(), "Economy");
    // Three depths of change: a plain number, a list inside a list element, and a whole list.
    // Adding "c" gives the clone three names while the original must keep its two, which fails if
    // the inner list is shared.
    copy->m_Amount = 1;
    copy->m_Bands[0].m_Names.push_back("c");
    copy->m_Multipliers.clear();
    EXPECT_EQ(economy->m_Amount, 250);
    EXPECT_EQ(economy->m_Bands[0].m_Names.size(), 2u);
    EXPECT_EQ(economy->m_Multipliers.size(), 2u);
    // Shared references stay shared.
    EXPECT_EQ(copy->m_Next.Get(), economy->m_Next.Get());
}

TEST_F(SampleContent, FailedLoadKeepsWhatWasLoaded)
{
    Asset* before = db.FindAsset("Economy");
    // One bad file and one good one. The load is refused as a whole, so "Other" must not appear
    // either.
    ContentFaults faults = db.LoadFiles({{"assets/Economy.json", R"({"type": "TestData", "m_Amount": "lots"})"},
                                         {"prefabs/Other.json", R"({"root": {"name": "Other"}})"}});
    ASSERT_EQ(faults.size(), 1u);
    // The same object as before, not an equal one loaded again.
    EXPECT_EQ(db.FindAsset("Economy"), before);
    EXPECT_EQ(db.Find<TestData>("Economy")->m_Amount, 250);
    EXPECT_EQ(db.FindPrefab("Other"), nullptr);
    EXPECT_NE(db.FindPrefab("Shooter"), nullptr);
}

TEST_F(SampleContent, SuccessfulReloadReplacesTheOldContent)
{
    // A weak reference taken before the reload, to observe whether the old asset is destroyed.
    Ref<Asset> old = db.FindAsset("Economy");
    ContentFaults faults = db.LoadFiles({{"assets/Economy.json", R"({"type": "TestData", "m_Amount": 7})"}});
    ASSERT_TRUE(faults.empty()) << Describe(faults);
    EXPECT_FALSE(old); // the old asset is gone; weak references read as empty
    EXPECT_EQ(db.Find<TestData>("Economy")->m_Amount, 7);
    // A load replaces everything and does not merge: the new set has no "Shooter", so the old one
    // is gone.
    EXPECT_EQ(db.FindPrefab("Shooter"), nullptr);
}
