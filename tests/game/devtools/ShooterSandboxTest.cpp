// The shooter sandbox driven like a player would: a scripted pointer through the interface's
// event system charges the shooter, drags it sideways and releases a burst into the arena, while
// the camera follows the carrier.
#include "engine/loop/Loop.h"
#include "engine/math/Random.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UI.h"
#include "game/camera/MainCamera.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/GameInput.h"
#include "game/crowd/Player.h"
#include "game/crowd/Unit.h"
#include "game/devtools/ShooterSandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace engine;

class ShooterSandboxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Time::Reset();
        Random::InitState(99);
        Input::Reset();
        dataFolder = std::filesystem::temp_directory_path() / ("varnock-shooter-sandbox-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataFolder);
        std::filesystem::create_directories(dataFolder);
        prefs = std::make_unique<Preferences>((dataFolder / "preferences.json").string());
        PlayerPrefs::Use(prefs.get());
        Screen::SetSize(540, 960);
        Canvas::SetScreenSize({540, 960});
        Scene::SetActive(&scene);
        sandbox = varnock::devtools::BuildShooterSandbox(scene, loop);
    }
    void TearDown() override
    {
        GameInput::OnInputDown.Clear();
        sandbox.reset();
        PlayerPrefs::Use(nullptr);
        prefs.reset();
        std::filesystem::remove_all(dataFolder);
        Input::Reset();
    }
    // One 1/60 s frame, with the pointer fed to Input and the event system as a host does.
    void Frame()
    {
        Input::BeginFrame();
        loop.Tick(1.0f / 60.0f);
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    void Down(Vector2 p)
    {
        Input::PointerDown(p);
        events.PointerDown(p);
    }
    void Move(Vector2 p)
    {
        Input::PointerMove(p);
        events.PointerMove(p);
    }
    void Up(Vector2 p)
    {
        Input::PointerUp(p);
        events.PointerUp(p);
    }

    std::filesystem::path dataFolder;
    std::unique_ptr<Preferences> prefs;
    Scene scene{"ShooterSandbox"};
    FrameLoop loop{scene};
    EventSystem events{&scene};
    std::unique_ptr<varnock::devtools::ShooterSandbox> sandbox;
};

TEST_F(ShooterSandboxTest, HoldDragAndReleaseFiresABurstIntoTheArena)
{
    Player* player = sandbox->player.Get();
    CrowdController* allies = sandbox->allies.Get();
    ASSERT_EQ(sandbox->enemies->CurrentUnitCount(), 60);

    Down({270, 300});
    EXPECT_TRUE(player->IsCharging()) << "the play area took the press";
    Frames(60); // 1 s of charge at 12 units/s
    for (int i = 1; i <= 20; ++i)
    {
        Move({270.0f + 10.0f * static_cast<float>(i), 300.0f});
        Frame();
    }
    Up({470, 300});
    EXPECT_EQ(allies->CurrentUnitCount(), 0) << "the burst waits for the shot delay";
    Frames(40); // past the 0.6 s delay
    const int fired = allies->CurrentUnitCount();
    EXPECT_GE(fired, 12);
    EXPECT_LE(fired, 16);

    // The shooter slid right, within its limit.
    const float x = player->LocalPhysicPosition().x;
    EXPECT_GT(x, 0.5f);
    EXPECT_LE(x, player->m_MaxMagnitudeX);

    // The burst runs up the arena toward the guards.
    Frames(60);
    float meanZ = 0.0f;
    int n = 0;
    for (int i = 0; i < allies->CurrentUnitCount(); ++i)
    {
        meanZ += allies->Storage().GetUnit(i)->transform()->position().z;
        ++n;
    }
    ASSERT_GT(n, 0);
    EXPECT_GT(meanZ / static_cast<float>(n), 5.0f);
}

TEST_F(ShooterSandboxTest, TheCameraFollowsTheCarrier)
{
    Frames(5);
    const Vector3 before = sandbox->camera->transform()->position();
    sandbox->carrier->SetPosition({0, 0, 20});
    Frames(120);
    const Vector3 after = sandbox->camera->transform()->position();
    EXPECT_NEAR(after.z - before.z, 20.0f, 0.1f);
    EXPECT_NEAR(sandbox->camera->transform()->eulerAngles().y, 0.0f, 0.1f);
}
