/*
 * Follows pooled copies from setup to return: PoolManager copies each template in its Start,
 * PoolDatas hands the copies out, and PoolObject, PoolDatas, PoolManager or a PoolFreeDelayer
 * gives them back. A pool therefore works only once it is listed in a manager and a frame has run.
 * Free copies form a queue, first returned, first handed out, while returning all of them walks
 * the used ones from the last to the first. Tests number the copies in use, so these orders show
 * up as sequences of ids.
 */
#include "game/GameTestSupport.h"
#include "game/foundation/PoolDatas.h"
#include "game/foundation/PoolFreeDelayer.h"
#include "game/foundation/PoolManager.h"
#include "game/foundation/PoolObject.h"

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;

namespace
{
// A component the callers look for on pooled copies.
class Payload : public engine::Component
{
public:
    // Set by a test on a copy in use; it survives the return, which is how the same copy is
    // recognised when it comes out again.
    int id = 0;
};

// Owns the templates and pool data, while the managers and the copies they make belong to the test
// scene.
class PoolTest : public gametest::SceneTest
{
protected:
    // A template in a prefab store (a scene that is never resumed), with a Payload on a child.
    PoolDatas* MakePool(const std::string& name, uint32_t size, bool templateHasPoolObject = false)
    {
        GameObject* prefab = m_Prefabs.CreateGameObject(name + "Prefab");
        if (templateHasPoolObject)
            prefab->AddComponent<PoolObject>();
        // The Payload sits below the root, so a caller holding one has to climb with
        // GetComponentInParent to reach the PoolObject that returns the copy.
        GameObject* child = m_Prefabs.CreateGameObject("child");
        child->transform()->SetParent(prefab->transform());
        child->AddComponent<Payload>();
        auto pool = std::make_unique<PoolDatas>();
        pool->SetName(name);
        pool->m_Prefab = prefab;
        pool->m_Size = size;
        // The fixture owns the pool and callers get a raw pointer. It stays valid when the vector
        // grows, since only the unique_ptr moves and not the PoolDatas.
        m_Pools.push_back(std::move(pool));
        return m_Pools.back().get();
    }

    PoolManager* MakeManager(std::vector<PoolDatas*> pools)
    {
        PoolManager* manager = nullptr;
        // The manager is added and its pool list filled in one Author call, before the frame in
        // which Start reads the list.
        Author(
            [&]
            {
                manager = scene().CreateGameObject("Pools")->AddComponent<PoolManager>();
                for (PoolDatas* pool : pools)
                    manager->m_PoolsDatas.push_back(pool);
            });
        Frame(); // Start sets the pools up
        return manager;
    }

    // Members are destroyed in reverse order, so the templates outlive the PoolDatas that point to
    // them.
    engine::Scene m_Prefabs{"prefabs"};
    std::vector<std::unique_ptr<PoolDatas>> m_Pools;

    void SetUp() override
    {
        SceneTest::SetUp();
        // Has to come before the first MakePool, so that templates are created in a store that is
        // already suspended.
        m_Prefabs.SuspendLifecycle();
    }
};

TEST_F(PoolTest, StartMakesTheFirstCopiesInactiveUnderANamedContainer)
{
    PoolDatas* units = MakePool("Units", 3);
    PoolManager* manager = MakeManager({units});
    engine::Transform* container = manager->Container(units);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->gameObject()->GetName(), "Units");
    EXPECT_EQ(container->parent(), manager->transform());
    ASSERT_EQ(container->childCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        GameObject* copy = container->GetChild(i)->gameObject();
        EXPECT_FALSE(copy->activeSelf());
        // MakePool put no PoolObject on this template, so the marker on each copy comes from the
        // pool's setup.
        ASSERT_NE(copy->GetComponent<PoolObject>(), nullptr);
        EXPECT_EQ(copy->GetComponent<PoolObject>()->PoolType(), units);
    }
    EXPECT_EQ(manager->FreeCount(units), 3u);
}

TEST_F(PoolTest, CopiesComeBackOutInTheOrderTheyWereReturned)
{
    PoolDatas* units = MakePool("Units", 3);
    MakeManager({units});
    // The flag is true where the wanted component sits on the child, and false in the tests that
    // ask for the PoolObject on the root.
    Payload* a = units->Get<Payload>(true);
    Payload* b = units->Get<Payload>(true);
    Payload* c = units->Get<Payload>(true);
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(a->gameObject()->activeInHierarchy());
    a->id = 1;
    b->id = 2;
    c->id = 3;

    // Returned b, c, a: handed out again b, c, a.
    b->GetComponentInParent<PoolObject>()->Clear();
    // Return on the pool and Clear on the copy feed the same queue, so mixing them keeps the order
    // of the returns.
    units->Return(c->GetComponentInParent<PoolObject>());
    a->GetComponentInParent<PoolObject>()->Clear();
    EXPECT_FALSE(a->gameObject()->activeInHierarchy());
    EXPECT_EQ(units->Get<Payload>(true)->id, 2);
    EXPECT_EQ(units->Get<Payload>(true)->id, 3);
    EXPECT_EQ(units->Get<Payload>(true)->id, 1);
}

TEST_F(PoolTest, AnEmptyPoolGrowsByOneCopyPerRequest)
{
    // Size 0 is valid: the container exists without children, and a request that finds no free
    // copy makes one and counts it as used at once.
    PoolDatas* units = MakePool("Units", 0);
    PoolManager* manager = MakeManager({units});
    EXPECT_EQ(manager->Container(units)->childCount(), 0);
    Payload* first = units->Get<Payload>(true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager->Container(units)->childCount(), 1);
    EXPECT_EQ(manager->UsedCount(units), 1u);
    EXPECT_EQ(manager->FreeCount(units), 0u);
    units->Get<Payload>(true);
    EXPECT_EQ(manager->Container(units)->childCount(), 2);
    EXPECT_EQ(manager->UsedCount(units), 2u);
}

TEST_F(PoolTest, ReturnedCopiesGoBackUnderTheContainerWithTheirWorldPose)
{
    PoolDatas* units = MakePool("Units", 1);
    PoolManager* manager = MakeManager({units});
    PoolObject* copy = units->Get<PoolObject>(false);
    GameObject* elsewhere = scene().CreateGameObject("arena");
    elsewhere->transform()->SetPosition({5.0f, 0.0f, 0.0f});
    copy->transform()->SetParent(elsewhere->transform(), false);
    // The arena at (5, 0, 0) plus this offset puts the copy at (6, 2, 3) in the world, which the
    // return has to keep while it changes the parent.
    copy->transform()->SetLocalPosition({1.0f, 2.0f, 3.0f});
    copy->Clear();
    EXPECT_EQ(copy->transform()->parent(), manager->Container(units));
    EXPECT_EQ(copy->transform()->position(), engine::Vector3(6.0f, 2.0f, 3.0f));
    EXPECT_FALSE(copy->gameObject()->activeSelf());
}

TEST_F(PoolTest, TheTemplateIsMarkedWithItsPool)
{
    PoolDatas* bare = MakePool("Bare", 1);
    PoolDatas* marked = MakePool("Marked", 1, /*templateHasPoolObject=*/true);
    // Read before the setup runs, so that a replaced marker would show up as a different pointer.
    PoolObject* existing = marked->m_Prefab->GetComponent<PoolObject>();
    MakeManager({bare, marked});
    ASSERT_NE(bare->Prefab(), nullptr);
    EXPECT_EQ(bare->Prefab()->PoolType(), bare);
    EXPECT_EQ(marked->Prefab(), existing) << "a template that has a PoolObject keeps it";
    EXPECT_EQ(existing->PoolType(), marked);
    std::vector<PoolObject*> markers;
    marked->m_Prefab->GetComponents(markers);
    // The setup must not add a second PoolObject beside the one the template brought.
    EXPECT_EQ(markers.size(), 1u);
}

TEST_F(PoolTest, ReturnAllGivesBackEveryHandedOutCopy)
{
    PoolDatas* units = MakePool("Units", 2);
    PoolDatas* shots = MakePool("Shots", 1);
    PoolManager* manager = MakeManager({units, shots});
    manager->ReturnAllPoolObjects(units); // nothing handed out: nothing happens
    EXPECT_EQ(manager->FreeCount(units), 2u);

    Payload* a = units->Get<Payload>(true);
    Payload* b = units->Get<Payload>(true);
    a->id = 1;
    b->id = 2;
    shots->Get<Payload>(true);
    // Without an argument the call covers both pools of this manager.
    manager->ReturnAllPoolObjects();
    EXPECT_EQ(manager->UsedCount(units), 0u);
    EXPECT_EQ(manager->UsedCount(shots), 0u);
    EXPECT_EQ(manager->FreeCount(units), 2u);
    // Walked from the last handed out to the first: b became free first.
    EXPECT_EQ(units->Get<Payload>(true)->id, 2);
}

TEST_F(PoolTest, ReturnAllKeepsHandOutOrderAfterReturnsFromTheMiddle)
{
    PoolDatas* units = MakePool("Units", 4);
    PoolManager* manager = MakeManager({units});
    std::vector<Payload*> out;
    for (int id = 1; id <= 4; ++id)
    {
        out.push_back(units->Get<Payload>(true));
        out.back()->id = id;
    }
    // Holes in the middle of the used list, then refilled (the used list is full: the holes are
    // squeezed out before it would grow).
    out[1]->GetComponentInParent<PoolObject>()->Clear();
    // Copies 1 and 4 stay in use, and the free queue now holds 2, then 3.
    out[2]->GetComponentInParent<PoolObject>()->Clear();
    EXPECT_EQ(manager->UsedCount(units), 2u);
    EXPECT_EQ(units->Get<Payload>(true)->id, 2);
    EXPECT_EQ(units->Get<Payload>(true)->id, 3);
    // With 2 and 3 out again the free queue is empty, so this request makes a fifth copy, one more
    // than the pool's initial size.
    Payload* grown = units->Get<Payload>(true);
    grown->id = 5;
    EXPECT_EQ(manager->UsedCount(units), 5u);

    // Handed out 1, 4, 2, 3, 5: walked back from the last, so they come out again 5, 3, 2, 4, 1.
    manager->ReturnAllPoolObjects(units);
    EXPECT_EQ(manager->UsedCount(units), 0u);
    // Each pass takes one copy out, so the ids appear in the order in which the copies became
    // free.
    for (int id : {5, 3, 2, 4, 1})
        EXPECT_EQ(units->Get<Payload>(true)->id, id);
}

TEST_F(PoolTest, ACopyReturnedTwiceIsHandedOutOnlyOnce)
{
    PoolDatas* units = MakePool("Units", 1);
    PoolManager* manager = MakeManager({units});
    PoolObject* copy = units->Get<PoolObject>(false);
    copy->Clear();
    LogCapture log;
    // If this second return queued the copy again, two later requests would get the same object.
    // It is refused with a warning, and the free count stays at 1.
    copy->Clear();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "is already in pool Units"));
    EXPECT_EQ(manager->FreeCount(units), 1u);
    PoolObject* first = units->Get<PoolObject>(false);
    // The single free copy has just gone out, so this request has to make a new one.
    PoolObject* second = units->Get<PoolObject>(false);
    EXPECT_NE(first, second);
}

TEST_F(PoolTest, MisuseIsReportedAndChangesNothing)
{
    PoolDatas* listed = MakePool("Listed", 1);
    PoolDatas* unlisted = MakePool("Unlisted", 1);
    PoolManager* manager = MakeManager({listed});
    {
        LogCapture log;
        // This pool was never given to a manager, so the request is answered with null and an
        // error.
        EXPECT_EQ(unlisted->Get<Payload>(true), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "pool Unlisted is not one of this manager's pools"));
    }
    {
        LogCapture log;
        Author([&] { scene().CreateGameObject("second")->AddComponent<PoolManager>(); });
        Frame();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "An instance of PoolManager already exist"));
        // The latecomer reports an error and does not take the place of the first manager.
        EXPECT_EQ(PoolManager::Instance(), manager);
    }
    {
        // A copy destroyed by its owner drops out; the pool makes a new one when needed.
        PoolObject* copy = listed->Get<PoolObject>(false);
        copy->Clear();
        // The copy is destroyed while it waits in the free queue, and the frame lets the
        // destruction take effect. The next request must not hand out that dead entry.
        engine::Destroy(copy->gameObject());
        Frame();
        EXPECT_NE(listed->Get<PoolObject>(false), nullptr);
    }
}

TEST_F(PoolTest, AFreeDelayerGivesItsCopyBackAfterItsDuration)
{
    PoolDatas* effects = MakePool("Effects", 1);
    // Added to the template before the manager's Start copies it, so the copies carry the delayer
    // and its duration too.
    effects->m_Prefab->AddComponent<PoolFreeDelayer>()->duration = 0.5f;
    PoolManager* manager = MakeManager({effects});
    PoolObject* copy = effects->Get<PoolObject>(false);
    for (int i = 0; i < 20; ++i)
        Frame(0.02f); // 0.4 s
    EXPECT_EQ(manager->UsedCount(effects), 1u);
    // Ten more frames make 0.6 s in all, five frames past the 0.5 s duration, so the test does not
    // depend on the exact frame of the return.
    for (int i = 0; i < 10; ++i)
        Frame(0.02f);
    EXPECT_EQ(manager->UsedCount(effects), 0u);
    EXPECT_FALSE(copy->gameObject()->activeSelf());
}
} // namespace
