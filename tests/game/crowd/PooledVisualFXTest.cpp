// Pooled effects go back to their pool by themselves: a particle effect when its particles have
// died (not before), a bare effect after its lifetime; one that is played again starts over, and
// one that its pool takes back early is not returned a second time.
#include "CrowdFixture.h"

#include "game/crowd/PooledVisualFX.h"

namespace
{
class PooledVisualFXTest : public CrowdFixture
{
protected:
    PooledVisualFX* Take(PoolDatas* pool)
    {
        PooledVisualFX* fx = pool->Get<PooledVisualFX>(true);
        if (fx)
            fx->Init(pool);
        return fx;
    }
    // Frames until the effect is back in its pool; -1 when it is still out after two seconds.
    int FramesUntilReturned(PoolDatas* pool)
    {
        for (int frame = 1; frame <= 100; ++frame)
        {
            Step();
            if (pools->UsedCount(pool) == 0)
                return frame;
        }
        return -1;
    }
};

TEST_F(PooledVisualFXTest, AParticleEffectReturnsWhenItsParticlesHaveDied)
{
    for (PoolDatas* pool : {prefabs.m_AllyDeathFXPool.get(), prefabs.m_EnemyDeathFXPool.get(),
                            prefabs.m_MultipliedFXPool.get()})
    {
        SCOPED_TRACE(pool->GetName());
        PooledVisualFX* fx = Take(pool);
        ASSERT_NE(fx, nullptr);
        engine::ParticleSystem* particles = fx->m_FX.Get();
        ASSERT_NE(particles, nullptr) << "the shipped effects are particle effects";
        fx->Play();
        Step();
        EXPECT_GT(particles->particleCount(), 0);
        EXPECT_EQ(pools->UsedCount(pool), 1u);
        // Out while any particle lives (their lives are at most 0.35 s after a 0.05 s burst), back
        // by itself within a few frames of the last one dying.
        int frames = 1;
        while (particles->IsAlive() && frames < 100)
        {
            EXPECT_EQ(pools->UsedCount(pool), 1u) << "returned while its particles live, at frame " << frames;
            Step();
            ++frames;
        }
        EXPECT_LE(frames * STEP, 0.45f);
        EXPECT_EQ(pools->UsedCount(pool), 0u);
        EXPECT_FALSE(fx->IsPlaying());
        EXPECT_FALSE(fx->gameObject()->activeInHierarchy());
    }
}

TEST_F(PooledVisualFXTest, AnEffectWithoutParticlesReturnsAfterItsLifetime)
{
    PoolDatas* pool = prefabs.m_AllyDeathFXPool.get();
    PooledVisualFX* fx = Take(pool);
    ASSERT_NE(fx, nullptr);
    fx->m_FX = nullptr;
    fx->m_Lifetime = 0.2f;
    fx->Play();
    const int frames = FramesUntilReturned(pool);
    EXPECT_GE(frames, 10); // 0.2 s of 0.02 s frames
    EXPECT_LE(frames, 11);
}

TEST_F(PooledVisualFXTest, PlayingAgainStartsOver)
{
    PoolDatas* pool = prefabs.m_AllyDeathFXPool.get();
    PooledVisualFX* fx = Take(pool);
    ASSERT_NE(fx, nullptr);
    fx->Play();
    const int once = FramesUntilReturned(pool);
    ASSERT_GT(once, 0);

    fx = Take(pool);
    fx->Play();
    Step(once / 2);
    fx->Play(); // halfway through: from the start again
    const int again = FramesUntilReturned(pool);
    // Each play draws its particles' lifetimes afresh (0.25-0.35 s, up to five frames apart, from
    // a state that depends on how many systems the process made before), so the restarted play
    // is held to the shortest whole life a play can have, which a play that went on from halfway
    // (about once / 2) cannot reach.
    const int shortestLife = 13; // 0.25 s of 0.02 s frames, rounded up
    ASSERT_LT(once / 2 + 1, shortestLife);
    EXPECT_GE(again, shortestLife);
    EXPECT_EQ(fx->PlayCount(), 2);
}

TEST_F(PooledVisualFXTest, AnEffectItsPoolTakesBackEarlyIsNotReturnedTwice)
{
    PoolDatas* pool = prefabs.m_AllyDeathFXPool.get();
    const std::size_t size = pools->FreeCount(pool);
    PooledVisualFX* fx = Take(pool);
    ASSERT_NE(fx, nullptr);
    fx->Play();
    Step(2);
    pools->ReturnAllPoolObjects(pool);
    EXPECT_EQ(pools->UsedCount(pool), 0u);
    EXPECT_FALSE(fx->IsPlaying());
    Step(50); // long past the particles' lives
    EXPECT_EQ(pools->FreeCount(pool), size);
    EXPECT_EQ(pools->UsedCount(pool), 0u);
}
} // namespace
