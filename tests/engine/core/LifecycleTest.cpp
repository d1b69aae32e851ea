#include "engine/core/Core.h"
#include "engine/loop/Loop.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Lifecycle, Smoke)
{
    Time::Reset();
    Scene scene;
    FrameLoop loop(scene);
    GameObject* g = scene.CreateGameObject("a");
    EXPECT_TRUE(g->activeInHierarchy());
    loop.Tick(0.02f);
}
