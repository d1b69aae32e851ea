// The follow camera: desired position in the target's frame, facing, blends.
#include "engine/loop/Loop.h"
#include "engine/render/Render.h"
#include "game/camera/MainCamera.h"

#include <gtest/gtest.h>

using namespace engine;

namespace
{
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

class MainCameraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Time::Reset();
        Scene::SetActive(&scene);
        target = scene.CreateGameObject("target")->transform();
        scene.SuspendLifecycle(); // fields first, as the content loader does
        GameObject* g = scene.CreateGameObject("camera");
        g->AddComponent<Camera>();
        camera = g->AddComponent<MainCamera>();
        camera->m_CameraTarget = target;
        camera->m_UseInitialOffset = false;
        camera->m_Offset = {0.0f, 31.5f, -20.7f};
        g->transform()->SetPosition({3, 40, -30});
        g->transform()->SetRotation(Euler(50, 0, 0));
    }
    void Resume() { scene.ResumeLifecycle(); }
    void Frames(int n, float dt = 1.0f / 60.0f)
    {
        for (int i = 0; i < n; ++i)
            loop.Tick(dt);
    }
    Scene scene{"Test"};
    FrameLoop loop{scene};
    Transform* target = nullptr;
    MainCamera* camera = nullptr;
};

TEST_F(MainCameraTest, ResetPutsTheCameraAtTheOffsetFacingTheTarget)
{
    Resume();
    camera->ResetCameraPosition();
    ExpectNear(camera->transform()->position(), {0.0f, 31.5f, -20.7f});
    Vector3 euler = camera->transform()->eulerAngles();
    EXPECT_NEAR(euler.y, 0.0f, 1e-3f);
    EXPECT_NEAR(euler.x, 50.0f, 1e-3f) << "the pitch is the camera's own";
}

TEST_F(MainCameraTest, OffsetTurnsWithTheTarget)
{
    target->SetRotation(Euler(0, 90, 0));
    Resume();
    camera->ResetCameraPosition();
    // +z offset components turn to +x: (0, 31.5, -20.7) becomes (-20.7, 31.5, 0)
    ExpectNear(camera->transform()->position(), {-20.7f, 31.5f, 0.0f});
    EXPECT_NEAR(camera->transform()->eulerAngles().y, 90.0f, 1e-2f);
}

TEST_F(MainCameraTest, InitialOffsetIsMeasuredOnCreation)
{
    target->SetPosition({1, 0, 2});
    camera->m_UseInitialOffset = true;
    Resume();
    ExpectNear(camera->InitialOffset(), {2, 40, -32});
}

TEST_F(MainCameraTest, FollowGlidesTowardTheMovingTarget)
{
    camera->m_SmoothTime = 0.2f;
    Resume();
    camera->ResetCameraPosition();
    target->SetPosition({0, 0, 10});
    Frames(1);
    float z1 = camera->transform()->position().z;
    EXPECT_GT(z1, -20.7f);
    EXPECT_LT(z1, -10.7f);
    Frames(180);
    ExpectNear(camera->transform()->position(), {0.0f, 31.5f, -10.7f}, 1e-2f);
}

TEST_F(MainCameraTest, BlendReachesOffsetAndPitchExactlyAndSwitchesToFrameFollow)
{
    camera->m_FixedUpdate = true;
    Resume();
    camera->SetNewParams({0, 10, -5}, 45.0f, 0.8f, false);
    EXPECT_FALSE(camera->m_FixedUpdate);
    Frames(60); // 1 s > 0.8 s
    ExpectNear(camera->m_Offset, {0, 10, -5}, 0.0f);
    EXPECT_FLOAT_EQ(camera->transform()->localEulerAngles().x, 45.0f);
}

TEST_F(MainCameraTest, PitchBlendGoesTheShortWay)
{
    // From 350 (-10) to 10 degrees: up through 0, never down through 180.
    camera->transform()->SetRotation(Euler(350, 0, 0));
    Resume();
    camera->SetNewParams(camera->m_Offset, 10.0f, 1.0f, false);
    float previous = -10.0f;
    bool crossedZero = false;
    for (int i = 0; i < 70; ++i)
    {
        Frames(1);
        const float x = camera->transform()->localEulerAngles().x;
        EXPECT_TRUE(x >= 349.9f || x <= 10.1f) << "went the long way: " << x;
        const float signedPitch = x > 180.0f ? x - 360.0f : x;
        EXPECT_GE(signedPitch, previous - 1e-3f) << "the pitch turned back";
        crossedZero = crossedZero || (previous < 0.0f && signedPitch >= 0.0f);
        previous = signedPitch;
    }
    EXPECT_TRUE(crossedZero);
    EXPECT_NEAR(previous, 10.0f, 1e-3f);
}

// Following in physics steps: the camera moves in the fixed steps only (a frame too short for a
// step leaves it where it is), by each step's time; following per frame, it moves every frame.
TEST_F(MainCameraTest, FollowInPhysicsStepsMovesOnlyInTheSteps)
{
    for (bool fixedUpdate : {true, false})
    {
        SCOPED_TRACE(fixedUpdate ? "in physics steps" : "per frame");
        camera->m_FixedUpdate = fixedUpdate;
        camera->m_SmoothTime = 0.2f;
        if (fixedUpdate)
            Resume();
        target->SetPosition({0, 0, 0});
        camera->ResetCameraPosition();
        Frames(1, 0.02f); // the accumulator starts each case on a step boundary
        camera->ResetCameraPosition();
        target->SetPosition({0, 0, 10});
        const float before = camera->transform()->position().z;
        Frames(1, 0.01f); // half a physics step: no step runs in this frame
        const float afterShort = camera->transform()->position().z;
        if (fixedUpdate)
            EXPECT_FLOAT_EQ(afterShort, before) << "no physics step, no follow";
        else
            EXPECT_GT(afterShort, before);
        Frames(1, 0.01f); // completes the step
        EXPECT_GT(camera->transform()->position().z, afterShort);
    }
}
