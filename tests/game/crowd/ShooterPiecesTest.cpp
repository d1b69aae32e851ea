// Pieces of the shooter and the units that the larger tests lean on without checking: the base
// shooter's ammunition and fire rate, the fighting clock inside a physics step, the shooter body's
// colliders, and a unit's death returning it to discrete collision detection.
#include "ShooterFixture.h"

#include "engine/physics/Physics.h"
#include "game/crowd/Character.h"
#include "game/interactables/GameClock.h"

using namespace engine;

namespace
{
class ShooterPiecesTest : public ShooterFixture
{
};

TEST_F(ShooterPiecesTest, TheBaseShooterSpendsItsAmmunitionAndWaitsOutItsFireRate)
{
    GameObject* object = scene().CreateGameObject("Turret");
    auto* turret = object->AddComponent<Character>();
    turret->m_CrowdController = allies;
    turret->m_StartAmo = 2;
    turret->m_FireRate = 0.5f;
    turret->Initialize();
    Step(30); // the clock well past 0, so a first shot is not held back by the rate
    const int before = allies->CurrentUnitCount();

    turret->Fire();
    EXPECT_EQ(allies->CurrentUnitCount(), before + 1);
    EXPECT_EQ(turret->CurrentAmo(), 1);
    turret->Fire(); // within the fire rate
    EXPECT_EQ(allies->CurrentUnitCount(), before + 1);
    EXPECT_EQ(turret->CurrentAmo(), 1);

    Step(26); // 0.52 s
    turret->Fire();
    EXPECT_EQ(allies->CurrentUnitCount(), before + 2);
    EXPECT_EQ(turret->CurrentAmo(), 0);
    Step(26);
    EXPECT_FALSE(turret->CanFire()) << "out of ammunition";
    turret->Fire();
    EXPECT_EQ(allies->CurrentUnitCount(), before + 2);
}

// A shooter whose crowd controller is not wired (yet) has nowhere to put units: its shots spawn
// nothing, spend nothing and report no shot.
TEST_F(ShooterPiecesTest, AShooterWithoutACrowdFiresNothingAndReportsNoShot)
{
    auto* turret = scene().CreateGameObject("Turret")->AddComponent<Character>();
    turret->m_StartAmo = 2;
    turret->m_FireRate = 0.0f;
    turret->Initialize();
    int shots = 0;
    turret->OnFire.Add([&] { ++shots; });
    player->OnFire.Add([&] { ++shots; });
    player->m_CrowdController = nullptr;

    turret->Fire();
    EXPECT_EQ(turret->CurrentAmo(), 2);
    EXPECT_EQ(turret->FireBigUnit(), nullptr);
    EXPECT_EQ(player->FireBigUnit(), nullptr);
    GameInput::OnInputDown.Invoke({270, 300, 0});
    Frames(16);
    GameInput::OnInputUp.Invoke({270, 300, 0});
    Frames(12);
    EXPECT_EQ(shots, 0);
    EXPECT_EQ(Count(HapticTypes::LightImpact), 0);
    EXPECT_EQ(allies->CurrentUnitCount(), 0);
}

class ClockReader : public Component
{
public:
    std::vector<float> fixed, frame;
    void FixedUpdate() override { fixed.push_back(GameClock::Now()); }
    void Update() override { frame.push_back(GameClock::Now()); }
};

TEST_F(ShooterPiecesTest, TheFightingClockReadsEachFixedStepsOwnTime)
{
    auto* reader = scene().CreateGameObject("Clock")->AddComponent<ClockReader>();
    const float start = Time::time();
    loop->Tick(0.05f); // two fixed steps of 0.02 s in one frame
    ASSERT_EQ(reader->fixed.size(), 2u);
    EXPECT_NEAR(reader->fixed[1] - reader->fixed[0], 0.02f, 1e-5f) << "two steps of one frame are two instants";
    EXPECT_LT(reader->fixed[1], start + 0.05f - 1e-4f) << "a step reads its own time, not the frame's";
    ASSERT_EQ(reader->frame.size(), 1u);
    EXPECT_NEAR(reader->frame[0], start + 0.05f, 1e-5f);
}

TEST_F(ShooterPiecesTest, TheShooterBodyCollectsItsOwnAndItsChildrensEnabledColliders)
{
    scene().SuspendLifecycle();
    GameObject* body = scene().CreateGameObject("Body");
    GameObject* child = scene().CreateGameObject("Bumper");
    child->transform()->SetParent(body->transform());
    auto* own = body->AddComponent<BoxCollider>();
    auto* childs = child->AddComponent<SphereCollider>();
    auto* off = child->AddComponent<BoxCollider>();
    off->SetEnabled(false);
    auto* physic = body->AddComponent<ObjectPhysic>();
    scene().ResumeLifecycle();
    ASSERT_EQ(physic->Colliders().size(), 2u);
    EXPECT_EQ(physic->Colliders()[0].Get(), own);
    EXPECT_EQ(physic->Colliders()[1].Get(), childs);
    physic->SetCollidersEnabled(false);
    EXPECT_FALSE(own->IsEnabled());
    EXPECT_FALSE(childs->IsEnabled());
}

TEST_F(ShooterPiecesTest, ADyingUnitGoesBackToDiscreteCollisionDetection)
{
    Unit* unit = Ally({0, 0, 0});
    Arm();
    unit->SetToContinuous(3.0f);
    ASSERT_EQ(unit->m_RB->collisionDetectionMode(), CollisionDetectionMode::Continuous);
    unit->Die();
    EXPECT_EQ(unit->m_RB->collisionDetectionMode(), CollisionDetectionMode::Discrete);
}
} // namespace
