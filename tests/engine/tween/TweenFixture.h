#pragma once
// A scene, a frame loop driven by hand and a few objects to animate.
#include "engine/core/Core.h"
#include "engine/loop/Loop.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

class TweenTest : public ::testing::Test
{
protected:
    void SetUp() override { engine::Time::Reset(); }
    void TearDown() override { engine::Time::Reset(); }
    void Frames(int n, float dt = 0.1f)
    {
        for (int i = 0; i < n; ++i)
            loop.Tick(dt);
    }
    engine::Transform* Make(const char* name = "box")
    {
        return scene.CreateGameObject(name)->transform();
    }
    engine::Scene scene{"Tweens"};
    engine::FrameLoop loop{scene};
};
