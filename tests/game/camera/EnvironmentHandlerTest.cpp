// Scenery variants: wrapped indices and the process-wide choice.
#include "game/camera/EnvironmentHandler.h"

#include <gtest/gtest.h>

using namespace engine;

class EnvironmentHandlerTest : public ::testing::Test
{
protected:
    // Builds three variants while the lifecycle is suspended, so m_Environments is already filled
    // when ResumeLifecycle wakes the handler.
    EnvironmentHandler* Make()
    {
        scene.SuspendLifecycle();
        GameObject* g = scene.CreateGameObject("environment");
        auto* h = g->AddComponent<EnvironmentHandler>();
        for (int i = 0; i < 3; ++i)
        {
            GameObject* v = scene.CreateGameObject("variant" + std::to_string(i));
            v->transform()->SetParent(g->transform());
            h->m_Environments.emplace_back(v);
        }
        scene.ResumeLifecycle();
        return h;
    }
    // Gives the index of the active variant, or -1 when none or more than one is active, so a
    // handler that leaves the old variant on fails the comparison too.
    int Shown(const EnvironmentHandler* h)
    {
        int shown = -1, count = 0;
        for (std::size_t i = 0; i < h->m_Environments.size(); ++i)
            if (h->m_Environments[i]->activeSelf())
            {
                shown = static_cast<int>(i);
                ++count;
            }
        return count == 1 ? shown : -1;
    }
    // The id is static and outlives the scene, so a value left here would leak into the next test.
    void TearDown() override { EnvironmentHandler::s_EnvironmentID.SetValue(0); }
    Scene scene{"Test"};
};

TEST_F(EnvironmentHandlerTest, IndicesWrapIntoRange)
{
    EnvironmentHandler* h = Make();
    EXPECT_EQ(Shown(h), 0);
    // With three variants, 4 wraps to 1. In C++ -4 % 3 is -1, which needs another 3 added to give
    // 2.
    const std::pair<int, int> cases[] = {{4, 1}, {-1, 2}, {2, 2}, {3, 0}, {-4, 2}};
    for (auto [id, expected] : cases)
    {
        h->ActivateEnvironment(id);
        EXPECT_EQ(Shown(h), expected) << "id " << id;
    }
}

TEST_F(EnvironmentHandlerTest, TheProcessWideValueSwitchesLiveHandlersAndNewOnesStartAtZero)
{
    EnvironmentHandler* a = Make();
    EnvironmentHandler::s_EnvironmentID.SetValue(2);
    EXPECT_EQ(Shown(a), 2);
    // Made while the shared id is still 2.
    EnvironmentHandler* b = Make();
    EXPECT_EQ(Shown(b), 0);
    DestroyImmediate(a->gameObject());
    EnvironmentHandler::s_EnvironmentID.SetValue(1); // the destroyed handler is no longer called
    EXPECT_EQ(Shown(b), 1);
}
