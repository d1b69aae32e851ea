// The shooter sandbox driven like a player would: a scripted pointer through the interface's
// event system charges the shooter, drags it sideways and releases a burst into the arena, while
// the camera follows the carrier.
#include "ShooterSandboxFixture.h"

#include "game/camera/MainCamera.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/Player.h"
#include "game/crowd/Unit.h"

using namespace engine;

using ShooterSandboxTest = ShooterSandboxFixture;

TEST_F(ShooterSandboxTest, HoldDragAndReleaseFiresABurstIntoTheArena)
{
    Player* player = sandbox->player.Get();
    CrowdController* allies = sandbox->allies.Get();
    ASSERT_EQ(sandbox->enemies->CurrentUnitCount(), 60);

    Down({270, 300});
    EXPECT_TRUE(player->IsCharging()) << "the play area took the press";
    Frames(60); // 1 s of charge at the sandbox's 12 units/s
    for (int i = 1; i <= 20; ++i)
    {
        Move({270.0f + 10.0f * static_cast<float>(i), 300.0f});
        Frame();
    }
    const float charge = player->GetAdaptedCharge();
    Up({470, 300});
    EXPECT_EQ(allies->CurrentUnitCount(), 0) << "the burst waits for the shot delay";
    Frames(40); // past the shot delay
    const int fired = allies->CurrentUnitCount();
    EXPECT_EQ(fired, Player::ChargeToBurstCount(charge)) << "the whole charge leaves";
    EXPECT_GE(fired, 12);
    EXPECT_LT(fired, player->CurrentMaxBurst()) << "1.3 s is short of a full charge";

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
