/*
 * Contrasts two ways to reach a scene's single instance: SingletonMB only looks one up and answers
 * null when there is none, while Singleton creates a named object on demand. The tests also cover
 * destroyed instances, duplicates and the lack of an active scene.
 */
#include "game/GameTestSupport.h"
#include "game/foundation/Singleton.h"
#include "game/foundation/SingletonMB.h"

using engine::LogCapture;
using engine::LogLevel;

class TestManager : public SingletonMB<TestManager>
{
};

class TestPopupView : public Singleton<TestPopupView>
{
};

namespace
{
using SingletonTest = gametest::SceneTest;

TEST_F(SingletonTest, SingletonMBFindsTheSceneInstanceAndNeverCreatesOne)
{
    const int objects = scene().ObjectCount();
    EXPECT_EQ(TestManager::Instance(), nullptr);
    // An unchanged object count shows that the failed lookup added nothing to the scene.
    EXPECT_EQ(scene().ObjectCount(), objects);

    TestManager* first = scene().CreateGameObject("first")->AddComponent<TestManager>();
    EXPECT_EQ(TestManager::Instance(), first);

    engine::Destroy(first->gameObject());
    Frame();
    EXPECT_EQ(TestManager::Instance(), nullptr) << "a destroyed instance reads as absent";

    LogCapture log;
    TestManager* a = scene().CreateGameObject("a")->AddComponent<TestManager>();
    scene().CreateGameObject("b")->AddComponent<TestManager>();
    // With duplicates the first one added is used, and the other only causes a warning.
    EXPECT_EQ(TestManager::Instance(), a);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "There is more than one manager of this type in this scene : TestManager"));
}

TEST(SingletonWithoutScene, AnswersNullWithAnErrorInsteadOfCrashing)
{
    engine::Scene* before = engine::Scene::Active();
    engine::Scene::SetActive(nullptr);
    LogCapture log;
    EXPECT_EQ(TestPopupView::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no active scene"));
    // The active scene is global state, so it is put back for the tests that follow.
    engine::Scene::SetActive(before);
}

TEST_F(SingletonTest, SingletonCreatesANamedInstanceWhenTheSceneHasNone)
{
    TestPopupView* view = TestPopupView::Instance();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->gameObject()->GetName(), "(singleton) TestPopupView");
    EXPECT_EQ(TestPopupView::Instance(), view);
    EXPECT_FALSE(TestPopupView::IsDestroy());
    engine::Destroy(view->gameObject());
    Frame();
    // Asked without calling Instance first, since that call creates an object when the scene has
    // none.
    EXPECT_TRUE(TestPopupView::IsDestroy());
}
} // namespace
