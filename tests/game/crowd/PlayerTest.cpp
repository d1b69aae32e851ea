// The player's shooter: charging, bursts after the shot delay, fire types, spread, sideways
// movement and freezing.
#include "ShooterFixture.h"

using namespace engine;

class PlayerTest : public ShooterFixture
{
};

TEST_F(PlayerTest, AimReleaseChargesThenFiresTheBurstAfterTheDelay)
{
    GameInput::OnInputDown.Invoke({270, 300, 0});
    EXPECT_TRUE(player->IsCharging());
    Frames(16); // 1 s at 10 units/s
    EXPECT_FLOAT_EQ(player->GetAdaptedCharge(), 10.0f);

    GameInput::OnInputUp.Invoke({270, 300, 0});
    ASSERT_EQ(player->DelayedFires().size(), 1u);
    EXPECT_FLOAT_EQ(player->DelayedFires()[0].m_Charge, 10.0f);
    EXPECT_FLOAT_EQ(player->RawCharge(), 0.0f);
    EXPECT_TRUE(player->IsCharging()) << "the charge builds again at once";

    Frames(9); // 0.5625 s: still waiting
    EXPECT_EQ(allies->CurrentUnitCount(), 0);
    Frames(1); // 0.625 s > 0.6 s
    EXPECT_EQ(allies->CurrentUnitCount(), 10);
    EXPECT_EQ(Count(HapticTypes::LightImpact), 1) << "a normalised charge of 0.5 is not above 0.5";
}

TEST_F(PlayerTest, AFullChargeFiresTheMaximumWithSuccess)
{
    GameInput::OnInputDown.Invoke({270, 300, 0});
    Frames(40); // 2.5 s: capped at 20
    EXPECT_FLOAT_EQ(player->GetAdaptedCharge(), 20.0f);
    GameInput::OnInputUp.Invoke({270, 300, 0});
    Frames(10);
    EXPECT_EQ(allies->CurrentUnitCount(), 20);
    EXPECT_EQ(Count(HapticTypes::Success), 1);
}

TEST_F(PlayerTest, UnitChargedEventsFollowTheCurve)
{
    // t² as a Hermite curve: keys (0, 0) with tangent 0 and (1, 1) with tangent 2
    player->m_ChargeCurve.keys = {{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 2.0f, 2.0f}};
    std::vector<int> charged;
    player->m_OnUnitCharged.Add([&](int32_t n) { charged.push_back(n); });
    GameInput::OnInputDown.Invoke({270, 300, 0});
    Frames(16); // half the full charge time (2 s)
    EXPECT_FLOAT_EQ(player->GetAdaptedCharge(), 5.0f);
    EXPECT_EQ(charged, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Count(HapticTypes::Selection), 5);
}

TEST_F(PlayerTest, ReleaseBelowOneUnitQueuesAnEmptyFireAndKeepsTheCharge)
{
    int shots = 0;
    player->m_OnStartShooting.Add([&] { ++shots; });
    GameInput::OnInputDown.Invoke({270, 300, 0});
    Frames(1); // 0.625 units
    GameInput::OnInputUp.Invoke({270, 300, 0});
    EXPECT_EQ(shots, 1);
    EXPECT_FLOAT_EQ(player->RawCharge(), 0.625f);
    Frames(10); // the empty fire leaves; the charge meanwhile builds on from 0.625
    EXPECT_EQ(allies->CurrentUnitCount(), 0);
    EXPECT_EQ(Count(HapticTypes::LightImpact) + Count(HapticTypes::Success), 0) << "an empty fire plays nothing";
    EXPECT_GT(player->RawCharge(), 0.625f);
}

TEST_F(PlayerTest, FreeFireSendsOneUnitPerChargeWhileHeld)
{
    player->m_FireType = EFireType::FREE_FIRE;
    player->m_ShootDelay = -1.0f; // fire at once, to count fires per frame
    GameInput::OnInputDown.Invoke({270, 300, 0});
    // 10 units/s with frames of 1/16 s: a unit every 0.1 s, quantised up to whole frames (2 frames)
    Frames(16);
    EXPECT_EQ(allies->CurrentUnitCount(), 8);
    GameInput::OnInputUp.Invoke({270, 300, 0});
    int afterRelease = allies->CurrentUnitCount();
    Frames(16);
    EXPECT_EQ(allies->CurrentUnitCount(), afterRelease) << "free fire stops with the pointer";
}

TEST_F(PlayerTest, ContinuousFiresWithoutThePointer)
{
    player->m_FireType = EFireType::CONTINUOUS;
    player->m_ShootDelay = -1.0f;
    GameInput::OnInputDown.Invoke({270, 300, 0});
    GameInput::OnInputUp.Invoke({270, 300, 0});
    Frames(16);
    EXPECT_EQ(allies->CurrentUnitCount(), 8);
}

TEST_F(PlayerTest, SpreadScattersInAHorizontalDiscOneRadiusAhead)
{
    player->m_SpreadRadius = 1.0f;
    const Vector3 muzzle = physic->transform()->position() + Vector3(0, 0, 1);
    for (int i = 0; i < 200; ++i)
    {
        Vector3 p = player->GetSpawnPosition(ESpawnType::SPREAD_RANDOMNESS, muzzle, {0, 0, 1});
        EXPECT_FLOAT_EQ(p.y, muzzle.y);
        EXPECT_LE(glm::length(p - (muzzle + Vector3(0, 0, 1))), 1.0f + 1e-5f);
    }
    EXPECT_EQ(player->GetSpawnPosition(ESpawnType::POINT, muzzle, {0, 0, 1}), muzzle);
}

TEST_F(PlayerTest, DragMovesAtTheSpeedLimitAndTheClampDropsTheRest)
{
    player->m_InputSensitivity = 1.0f;
    player->m_MovementSpeed = 10.0f;
    player->m_MaxMagnitudeX = 2.0f;
    player->Move({5, 0, 0});
    std::vector<float> xs;
    for (int i = 0; i < 26; ++i)
    {
        Step();
        xs.push_back(player->LocalPhysicPosition().x);
    }
    EXPECT_NEAR(xs[0], 0.2f, 1e-5f);
    EXPECT_NEAR(xs[9], 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(xs[25], 2.0f);
    EXPECT_NEAR(glm::length(player->BufferedMovement()), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(physic->transform()->localPosition().x, 2.0f);
}

TEST_F(PlayerTest, CentreReturnsExactlyToZeroAndIgnoresInput)
{
    player->m_MovementSpeed = 10.0f;
    player->Move({1.5f, 0, 0});
    Step(10);
    ASSERT_NEAR(player->LocalPhysicPosition().x, 1.5f, 1e-5f);
    player->SetCenter(true);
    player->Move({3, 0, 0}); // discarded
    Step(8);
    EXPECT_EQ(player->LocalPhysicPosition().x, 0.0f);
}

TEST_F(PlayerTest, FrozenShooterNeitherChargesNorFires)
{
    player->SetFreezeShot(true);
    GameInput::OnInputDown.Invoke({270, 300, 0});
    EXPECT_FALSE(player->IsCharging());
    Frames(10);
    GameInput::OnInputUp.Invoke({270, 300, 0});
    Frames(20);
    EXPECT_EQ(allies->CurrentUnitCount(), 0);
    EXPECT_EQ(player->FireBigUnit(), nullptr);
}

TEST_F(PlayerTest, AChargeHeldThroughAFreezeFillsUpAndLeavesOnTheFirstReleaseAfterIt)
{
    GameInput::OnInputDown.Invoke({270, 300, 0});
    Frames(8); // 5 units
    GameInput::OnInputUp.Invoke({270, 300, 0});
    ASSERT_EQ(player->DelayedFires().size(), 1u);
    player->SetFreezeShot(true); // the carrier takes the shooter away

    Frames(12); // 0.75 s: the released burst leaves anyway, and the new charge fills on
    EXPECT_EQ(allies->CurrentUnitCount(), 5) << "a burst released before the freeze still leaves";
    GameInput::OnInputDown.Invoke({270, 300, 0});
    Frames(30);
    EXPECT_FLOAT_EQ(player->RawCharge(), 20.0f) << "a running charge fills up to the maximum while frozen";
    GameInput::OnInputUp.Invoke({270, 300, 0});
    EXPECT_TRUE(player->DelayedFires().empty()) << "a release while frozen fires nothing";
    EXPECT_TRUE(player->IsCharging());

    player->SetFreezeShot(false);
    GameInput::OnInputDown.Invoke({270, 300, 0});
    GameInput::OnInputUp.Invoke({270, 300, 0});
    ASSERT_EQ(player->DelayedFires().size(), 1u);
    EXPECT_FLOAT_EQ(player->DelayedFires()[0].m_Charge, 20.0f);
    Frames(10);
    EXPECT_EQ(allies->CurrentUnitCount(), 25);
}

// In the fire types that fire by themselves, the frame of a fire reports the reset charge, then one
// unit charged and the charge just fired: one unit-charged event per unit that leaves.
TEST_F(PlayerTest, AnAutomaticFireIsFollowedInItsFrameByOneUnitChargedAndTheChargeFired)
{
    player->m_FireType = EFireType::CONTINUOUS;
    player->m_ShootDelay = -1.0f;
    std::vector<float> updates;
    int unitsCharged = 0;
    player->m_OnChargeUpdated.Add([&](float a) { updates.push_back(a); });
    player->m_OnUnitCharged.Add([&](int32_t n) {
        EXPECT_EQ(n, 1);
        ++unitsCharged;
    });
    GameInput::OnInputDown.Invoke({270, 300, 0});
    Frames(1); // 0.625 of a unit
    EXPECT_EQ(updates, (std::vector<float>{0.625f}));
    updates.clear();
    Frames(1); // 1.25, capped at the one-unit burst: a fire
    EXPECT_EQ(allies->CurrentUnitCount(), 1);
    EXPECT_EQ(updates, (std::vector<float>{0.0f, 1.0f}));
    EXPECT_EQ(unitsCharged, 1);
    EXPECT_EQ(Count(HapticTypes::Selection), 1);
    Frames(14);
    EXPECT_EQ(unitsCharged, allies->CurrentUnitCount());
}

TEST_F(PlayerTest, BigUnitTakesTheGiantPowerAsLife)
{
    Unit* big = player->FireBigUnit();
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->m_MaxLife, 50);
    EXPECT_EQ(big->CurrentLife, 50);
}

TEST_F(PlayerTest, DraggingOnScreenSlidesTheShooterTheSameWay)
{
    GameInput::OnInputDown.Invoke({270, 300, 0});
    GameInput::OnInputStay.Invoke({370, 300, 0});
    EXPECT_GT(player->BufferedMovement().x, 0.0f);
    Step(20);
    EXPECT_GT(player->LocalPhysicPosition().x, 0.0f);
}

// A screen point lands on the plane across the view 10 units ahead of the camera; without a camera
// every point projects to the origin.
TEST_F(PlayerTest, ScreenPointsLandOnThePlaneTenUnitsAheadOfTheCamera)
{
    const Vector3 eye = camera->transform()->position();
    const Vector3 forward = camera->transform()->forward();
    const Vector3 centre = player->ProjectOnInputPlane({270, 480, 0});
    EXPECT_NEAR(glm::length(centre - (eye + forward * 10.0f)), 0.0f, 1e-3f);
    const Vector3 corners[] = {{0, 0, 0}, {540, 960, 0}, {100, 800, 0}};
    for (const Vector3& screen : corners)
    {
        const Vector3 q = player->ProjectOnInputPlane(screen);
        EXPECT_NEAR(glm::dot(q - eye, forward), 10.0f, 1e-3f) << screen.x << ", " << screen.y;
    }
    const Vector3 right = player->ProjectOnInputPlane({370, 480, 0});
    EXPECT_GT(right.x, centre.x) << "a finger moving right moves right on the plane";

    player->m_GameCamera = nullptr;
    EXPECT_EQ(player->ProjectOnInputPlane({370, 480, 0}), Vector3(0.0f));
}

// The haptic of a burst follows its normalised charge: above 0.8 heavy, above 0.5 medium, else
// light; the full burst is a success. At 10 units/s and frames of 1/16 s a frame adds 0.625 units
// of the 20 a full burst holds. Each case is a fresh shooter (the charge refills after a release).
struct HapticCase
{
    int frames;
    HapticTypes haptic;
};

class PlayerHapticTest : public ShooterFixture, public ::testing::WithParamInterface<HapticCase>
{
};

TEST_P(PlayerHapticTest, TheBurstsHapticFollowsItsCharge)
{
    const HapticCase c = GetParam();
    GameInput::OnInputDown.Invoke({270, 300, 0});
    Frames(c.frames);
    GameInput::OnInputUp.Invoke({270, 300, 0});
    haptics.Clear();
    Frames(12); // past the shot delay
    EXPECT_EQ(Count(c.haptic), 1);
    const std::size_t selections = static_cast<std::size_t>(Count(HapticTypes::Selection)); // units charged meanwhile
    EXPECT_EQ(haptics.Requests().size() - selections, 1u) << "one burst haptic per burst";
}

INSTANTIATE_TEST_SUITE_P(Charges, PlayerHapticTest,
                         ::testing::Values(HapticCase{16, HapticTypes::LightImpact},  // 10 units, 0.5: not above 0.5
                                           HapticCase{17, HapticTypes::MediumImpact}, // 0.53
                                           HapticCase{25, HapticTypes::MediumImpact}, // 0.78
                                           HapticCase{26, HapticTypes::HeavyImpact},  // 0.81
                                           HapticCase{31, HapticTypes::HeavyImpact},  // 19 units, one short of full
                                           HapticCase{32, HapticTypes::Success}));    // the full 20
