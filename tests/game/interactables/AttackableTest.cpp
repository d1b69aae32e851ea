/*
 * Drives pairs of attackables through collisions and direct hits, and checks the life left and the
 * damage events raised. A collision takes the smaller of the two lives from both sides, but only
 * when the other side is alive and past its 0.1 s spawn protection. Tests therefore create their
 * objects, run the frame loop past that time and then collide them. Direct damage needs no such
 * wait.
 */
#include "game/interactables/Attackable.h"

#include "engine/loop/Loop.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace
{
class AttackableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Time and the active scene are global, so they are set afresh here and the scene pointer
        // is cleared again before the scene dies.
        Time::Reset();
        Scene::SetActive(&scene);
    }
    void TearDown() override { Scene::SetActive(nullptr); }

    Attackable* Make(int32_t maxLife)
    {
        auto* a = scene.CreateGameObject("attackable")->AddComponent<Attackable>();
        a->m_MaxLife = maxLife;
        // The maximum life must be set before Init, which starts the current life from it.
        a->Init();
        return a;
    }
    // Runs frames until the spawn protection of everything made so far is over.
    void PassSpawnProtection()
    {
        // Six ticks of 0.02 s make 0.12 s, just over the 0.1 s protection.
        for (int i = 0; i < 6; ++i)
            loop.Tick(0.02f);
    }

    Scene scene{"AttackableTest"};
    // Refers to the scene, so it must be declared after it: members are built in declaration
    // order.
    FrameLoop loop{scene};
};

struct ExchangeCase
{
    int32_t first, second;          // lives before
    int32_t firstAfter, secondAfter; // lives after `first` collides with `second`
};

TEST_F(AttackableTest, ExchangeTakesTheSmallerLifeFromBoth)
{
    const std::vector<ExchangeCase> cases = {
        {3, 5, 0, 2}, // the weaker dies, the stronger keeps the difference
        {5, 3, 2, 0},
        {1, 1, 0, 0}, // equal lives destroy both
        {4, 4, 0, 0},
        {7, 1, 6, 0},
    };
    for (const ExchangeCase& c : cases)
    {
        Attackable* a = Make(c.first);
        Attackable* b = Make(c.second);
        PassSpawnProtection();
        a->CollideWith(b);
        EXPECT_EQ(a->CurrentLife, c.firstAfter) << c.first << " vs " << c.second;
        EXPECT_EQ(b->CurrentLife, c.secondAfter) << c.first << " vs " << c.second;
        EXPECT_EQ(a->IsAlive(), c.firstAfter > 0);
        EXPECT_EQ(b->IsAlive(), c.secondAfter > 0);
    }
}

TEST_F(AttackableTest, TheOtherTakesTheDamageFirst)
{
    Attackable* a = Make(2);
    Attackable* b = Make(2);
    PassSpawnProtection();
    std::vector<char> order;
    a->onTakenDamage.Add([&](int32_t) { order.push_back('a'); });
    b->onTakenDamage.Add([&](int32_t) { order.push_back('b'); });
    a->CollideWith(b);
    EXPECT_EQ(order, (std::vector<char>{'b', 'a'}));
}

TEST_F(AttackableTest, AnUnarmedOtherRefusesTheExchangeUntilItsProtectionEnds)
{
    Attackable* a = Make(3);
    PassSpawnProtection();
    Attackable* b = Make(3); // armed 0.1 s from now
    // The first attackable is armed and the second is not, so the refusal comes from the state of
    // the other side.
    a->CollideWith(b);
    EXPECT_EQ(a->CurrentLife, 3);
    EXPECT_EQ(b->CurrentLife, 3);
    loop.Tick(0.06f);
    a->CollideWith(b);
    EXPECT_EQ(b->CurrentLife, 3) << "still inside the 0.1 s protection";
    // The two ticks add up to 0.12 s, past the protection.
    loop.Tick(0.06f);
    a->CollideWith(b);
    EXPECT_EQ(a->CurrentLife, 0);
    EXPECT_EQ(b->CurrentLife, 0);
}

TEST_F(AttackableTest, OverkillDiesAtZeroAndRaisesOnceThenNothing)
{
    Attackable* a = Make(4);
    std::vector<int32_t> hits;
    a->onTakenDamage.Add([&](int32_t d) { hits.push_back(d); });
    a->TakeDamage(10);
    EXPECT_EQ(a->CurrentLife, 0);
    EXPECT_FALSE(a->IsAlive());
    a->TakeDamage(3);
    // The event carries the damage asked for, 10, not the 4 lives that were left, and the second
    // hit on a dead object raises nothing.
    EXPECT_EQ(hits, (std::vector<int32_t>{10}));
    EXPECT_TRUE(a->IsInit()) << "a dead attackable reports armed";
}

TEST_F(AttackableTest, InvulnerableKeepsLifeOneAndStillReportsTheHit)
{
    // A negative maximum means invulnerable: life stays at 1 however often it is hit.
    Attackable* a = Make(-1);
    std::vector<int32_t> hits;
    a->onTakenDamage.Add([&](int32_t d) { hits.push_back(d); });
    a->TakeDamage(5);
    a->TakeDamage(5);
    EXPECT_EQ(a->CurrentLife, 1);
    EXPECT_EQ(hits, (std::vector<int32_t>{5, 5}));
}

TEST_F(AttackableTest, ZeroMaxLifeStartsDeadAndIgnoresDamage)
{
    Attackable* a = Make(0);
    int raised = 0;
    a->onTakenDamage.Add([&](int32_t) { ++raised; });
    a->TakeDamage(1);
    EXPECT_FALSE(a->IsAlive());
    EXPECT_EQ(raised, 0);
}

TEST_F(AttackableTest, ExchangeWithADeadAttackableChangesNothing)
{
    Attackable* a = Make(3);
    Attackable* dead = Make(2);
    PassSpawnProtection();
    // Killed after the protection has passed, so that death and not a missing arming is what stops
    // the exchange.
    dead->Die();
    a->CollideWith(dead);
    EXPECT_EQ(a->CurrentLife, 3);
    EXPECT_EQ(dead->CurrentLife, 0);
}
} // namespace
