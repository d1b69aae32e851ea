/*
 * Checks single units step by step: how a refresh turns boost, target and overwatch into speed and
 * velocity, when continuous collision detection ends, and what dying and initialising again reset.
 * Most tests take a unit from the pool by hand, change its fields, advance the clock with ticks
 * and then call the refresh themselves, so the moment at which state is sampled is exact. Speeds
 * are compared both on the unit and on its rigid body, because the refresh has to carry one over
 * to the other. The scaler test instead builds a bare object and works through damage events.
 */
#include "CrowdFixture.h"

#include "game/crowd/UnitScaler.h"
#include "game/interactables/Attackable.h"
#include "game/interactables/Effector.h"

#include <cmath>
#include <vector>

using namespace engine;

namespace
{
class UnitTest : public CrowdFixture
{
protected:
    // An ally the controller does not drive: a pooled copy, placed and initialised by hand.
    Unit* LoneAlly(Vector3 at = {0, 0, 0}, Vector3 dir = {0, 0, 1})
    {
        Unit* u = prefabs.m_AllyUnitPool->Get<Unit>(true);
        u->transform()->SetPosition(at);
        u->m_Direction = dir;
        u->Init();
        return u;
    }
    static float SpeedOfBody(const Unit* u) { return glm::length(u->m_RB->velocity()); }
};

// The curve blends between base and boost speed: base + (boost - base) * curve value. At 0.15 s of
// 0.6 s the linear curve has fallen to 0.75, so the speed is 2 + 4 * 0.75 = 5.
TEST_F(UnitTest, BoostDecaysAlongTheCurveAsSampledByTheRefresh)
{
    Unit* u = LoneAlly();
    u->m_BaseSpeed = 2.0f;
    u->m_BoostDepleteCurve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    u->Boost(6.0f, 0.6f);
    struct Sample
    {
        float after;   // seconds since the boost started
        float speed;   // expected speed after a refresh then
        bool boosting; // still boosting
    };
    // The last sample lies at 0.65 s, a tick past the end, so rounding in the summed ticks cannot
    // decide whether the boost is over.
    const std::vector<Sample> samples = {
        {0.0f, 6.0f, true}, {0.15f, 5.0f, true}, {0.3f, 4.0f, true}, {0.45f, 3.0f, true}, {0.65f, 2.0f, false}};
    float elapsed = 0.0f;
    for (const Sample& s : samples)
    {
        // The small tolerance stops a sum of 0.05 s ticks that lands just under the sample time
        // from causing one tick too many.
        while (elapsed + 1e-4f < s.after)
        {
            loop->Tick(0.05f);
            elapsed += 0.05f;
        }
        u->RefreshVelocity();
        EXPECT_NEAR(u->Speed, s.speed, 1e-3f) << "at " << s.after << " s";
        EXPECT_NEAR(SpeedOfBody(u), s.speed, 1e-3f) << "at " << s.after << " s";
        EXPECT_EQ(u->IsBoosting, s.boosting) << "at " << s.after << " s";
    }
    // Once over, the speed stays at the base.
    loop->Tick(0.05f);
    u->RefreshVelocity();
    EXPECT_FLOAT_EQ(u->Speed, 2.0f);
}

// Curve values outside 0..1 carry the speed past either end: 2 + 4 * 1.5 = 8 and 2 + 4 * -0.5 = 0.
// Clamping would give 6 and 2.
TEST_F(UnitTest, BoostCurveIsNotClamped)
{
    struct Case
    {
        float curveValue, speed;
    };
    for (const Case& c : std::vector<Case>{{1.5f, 8.0f}, {-0.5f, 0.0f}})
    {
        Unit* u = LoneAlly();
        u->m_BaseSpeed = 2.0f;
        // Both keys hold the same value, so the exact time of the refresh does not matter.
        u->m_BoostDepleteCurve = AnimationCurve::Linear(0.0f, c.curveValue, 1.0f, c.curveValue);
        u->Boost(6.0f, 1.0f);
        loop->Tick(0.05f);
        u->RefreshVelocity();
        EXPECT_NEAR(u->Speed, c.speed, 1e-4f) << "curve value " << c.curveValue;
    }
}

TEST_F(UnitTest, OverwatchStandsStillWithoutATargetAndWalksToOne)
{
    Unit* u = LoneAlly({0, 0, 0}, {0, 0, 1});
    u->Overwatch = true;
    u->RefreshVelocity();
    EXPECT_EQ(u->m_RB->velocity(), Vectors::zero);

    // The offset (3, 0, 4) has length 5, which gives the direction (0.6, 0, 0.8) expected below.
    Unit* enemy = Enemy({3, 0, 4});
    u->SetTarget(enemy->transform());
    // Read without a refresh in between: setting the target must update the velocity at once.
    const Vector3 v = u->m_RB->velocity();
    EXPECT_NEAR(v.x, 0.6f * u->Speed, 1e-4f);
    EXPECT_NEAR(v.z, 0.8f * u->Speed, 1e-4f);
    EXPECT_NEAR(u->transform()->forward().x, 0.6f, 1e-4f) << "faces its target";

    enemy->gameObject()->SetActive(false); // back in its pool
    // The refresh is what notices that the target is inactive and drops it.
    u->RefreshVelocity();
    EXPECT_EQ(u->Target, nullptr);
    EXPECT_EQ(u->m_RB->velocity(), Vectors::zero) << "overwatch stops again";
}

// The spawn direction runs along x and the enemy stands along z, so the velocity's axis shows
// which of the two the unit follows.
TEST_F(UnitTest, WithoutOverwatchALostTargetMeansBackToTheSpawnDirection)
{
    Unit* u = LoneAlly({0, 0, 0}, {1, 0, 0});
    Unit* enemy = Enemy({0, 0, 5});
    u->SetTarget(enemy->transform());
    EXPECT_NEAR(u->m_RB->velocity().z, u->Speed, 1e-4f);
    enemy->gameObject()->SetActive(false);
    u->RefreshVelocity();
    EXPECT_NEAR(u->m_RB->velocity().x, u->Speed, 1e-4f);
    EXPECT_NEAR(u->m_RB->velocity().z, 0.0f, 1e-4f);
}

// With both at the same point the offset is zero and normalising it would give NaN, which would
// spread into velocity and rotation. The facing is first turned to x, away from the spawn
// direction z, so a unit that fell back to its spawn direction would be caught.
TEST_F(UnitTest, ATargetOnTheUnitGivesNoDirectionAndKeepsTheFacing)
{
    Unit* u = LoneAlly({2, 0, 2}, {0, 0, 1});
    u->transform()->SetForward({1, 0, 0});
    Unit* enemy = Enemy({2, 0, 2});
    u->SetTarget(enemy->transform());
    EXPECT_EQ(u->m_RB->velocity(), Vectors::zero);
    EXPECT_NEAR(u->transform()->forward().x, 1.0f, 1e-4f);
    EXPECT_FALSE(std::isnan(u->m_Direction.x));
}

// The two ticks reach 0.06 s and 0.12 s, one on each side of the 0.1 s period.
TEST_F(UnitTest, ContinuousDetectionEndsAtTheFirstRefreshAfterItsPeriod)
{
    Unit* u = LoneAlly();
    u->SetToContinuous(0.1f);
    EXPECT_EQ(u->m_RB->collisionDetectionMode(), CollisionDetectionMode::Continuous);
    loop->Tick(0.06f);
    u->RefreshVelocity();
    EXPECT_EQ(u->m_RB->collisionDetectionMode(), CollisionDetectionMode::Continuous);
    loop->Tick(0.06f);
    EXPECT_EQ(u->m_RB->collisionDetectionMode(), CollisionDetectionMode::Continuous) << "only a refresh ends it";
    u->RefreshVelocity();
    EXPECT_EQ(u->m_RB->collisionDetectionMode(), CollisionDetectionMode::Discrete);
    EXPECT_FALSE(u->m_IsContinuousCollision);
}

TEST_F(UnitTest, ADeadUnitIgnoresContinuousDetection)
{
    Unit* u = Ally({0, 0, 0});
    u->Die();
    EXPECT_TRUE(u->m_RB->isKinematic());
    u->SetToContinuous(3.0f);
    EXPECT_EQ(u->m_RB->collisionDetectionMode(), CollisionDetectionMode::Discrete);
}

TEST_F(UnitTest, AUnitBackFromItsPoolStartsFromRest)
{
    Unit* u = LoneAlly({0, 0, 0}, {0, 0, 1});
    // A leftover speed that Init has to clear; a unit that kept it would start its next life
    // already moving.
    u->m_RB->SetVelocity({0, 0, 9});
    u->Die();
    u->m_Direction = {1, 0, 0};
    u->Init();
    EXPECT_FLOAT_EQ(SpeedOfBody(u), 0.0f) << "no velocity left over from the previous life";
}

// The size follows CurrentLife / m_MaxLife clamped to 0..1; only a maximum of 0 has no ratio.
TEST_F(UnitTest, TheScalerFollowsTheLifeRatio)
{
    // The scale runs from the minimum to full size with the ratio: 5 of 10 gives 0.5 + 0.5 * 0.5 =
    // 0.75. A maximum of -10 gives a ratio of -0.5, clamped to 0 and so 0.5, while a maximum of 0
    // leaves the full scale.
    struct Case
    {
        int32_t maxLife;
        int32_t life;
        float scale; // with m_MinScale 0.5 and a full scale of 1
    };
    const Case cases[] = {{10, 10, 1.0f}, {10, 5, 0.75f}, {10, 0, 0.5f}, {-10, 5, 0.5f}, {0, 5, 1.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "max " << c.maxLife << " life " << c.life);
        engine::GameObject* body = scene().CreateGameObject("scaled");
        Attackable* life = body->AddComponent<Attackable>();
        UnitScaler* scaler = body->AddComponent<UnitScaler>();
        scaler->m_ScaleTarget = body->transform();
        scaler->m_MinScale = 0.5f;
        life->m_MaxLife = c.maxLife;
        Step(); // wakes the scaler, which subscribes to the damage
        // One point more than wanted, because the scaler reacts to damage: the hit below brings
        // the life to the case's value and raises the event.
        life->CurrentLife = c.life + 1;
        life->TakeDamage(1);
        EXPECT_NEAR(body->transform()->localScale().x, c.scale, 1e-5f);
        engine::Destroy(body);
        Step();
    }
}

TEST_F(UnitTest, InitResetsTheFightStateAndAppliesTheGlobalSize)
{
    Unit* u = LoneAlly();
    u->m_LastGateIndex = 4;
    u->Die();
    // Static, so shared by all units. It is put back right after Init to keep it from leaking into
    // other tests, and the checks below then show that the unit keeps the size it was initialised
    // with.
    Unit::s_SizeModifier = 1.5f;
    u->Init();
    Unit::s_SizeModifier = 1.0f;
    EXPECT_EQ(u->CurrentLife, u->m_MaxLife);
    EXPECT_EQ(u->m_LastGateIndex, -1);
    EXPECT_FALSE(u->m_RB->isKinematic());
    EXPECT_FALSE(u->IsInit()) << "arming";
    EXPECT_FLOAT_EQ(u->transform()->localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(u->CurrentAttackRadius(), 1.5f * u->m_AttackRadiusMultiplier);
}
} // namespace
