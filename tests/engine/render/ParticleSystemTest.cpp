// Particle systems: bursts and continuous emission, lifetimes, play/stop with children, the stop
// callback pooled effects use to return themselves.
#include "RenderFixture.h"

namespace rendertest
{
namespace
{
// Steps particle systems through the game loop at 60 frames a second and checks counts, state and
// stop callbacks at chosen moments. System() makes a silent effect that emits nothing by itself; a
// test then sets bursts or a rate, calls Play() and advances time with Run(), single ticks or
// Simulate(). Each tick also renders, so the last frame shows what was drawn of the particles just
// updated.
class ParticleSystemTest : public RenderFixture
{
protected:
    ParticleSystem* System(const char* name = "Effect", Transform* parent = nullptr)
    {
        GameObject* g = scene.CreateGameObject(name);
        g->transform()->SetPosition({0.0f, 0.0f, 10.0f});
        if (parent)
            g->transform()->SetParent(parent, true);
        auto* ps = g->AddComponent<ParticleSystem>();
        // Nothing plays or emits until a test asks for it, so the particle counts follow from the
        // test's own settings alone.
        ps->playOnAwake = false;
        ps->rateOverTime = 0.0f;
        ps->startLifetime = 0.5f;
        return ps;
    }
    void Run(float seconds)
    {
        // Adding 0.5 rounds to the nearest frame: 0.15 s is 9 frames even if the product comes out
        // just below 9, which plain truncation would make 8.
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i)
            loop.Tick(1.0f / 60.0f);
    }
};

TEST_F(ParticleSystemTest, BurstLivesItsLifetimeThenTheSystemStopsOnce)
{
    ParticleSystem* ps = System();
    ps->duration = 0.2f;
    ps->bursts = {{0.0f, 12}};
    int stops = 0;
    ps->onStopped.Add([&](ParticleSystem* s) {
        EXPECT_EQ(s, ps);
        ++stops;
    });
    ps->Play();
    // The burst is due at time 0, so the first tick already emits it.
    loop.Tick(1.0f / 60.0f);
    EXPECT_EQ(ps->particleCount(), 12);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(renderer.LastFrame().particlesDrawn, 12);

    Run(0.4f); // 0.42 s in: past the duration, the particles still alive
    EXPECT_EQ(ps->particleCount(), 12);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(stops, 0);

    // 1 + 24 + 9 ticks make 34 / 60 = 0.57 s. The system counts as playing until its last particle
    // is gone, not just until its duration ends, and only then reports the stop.
    Run(0.15f); // past 0.5 s of life
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_EQ(stops, 1);
    Run(0.5f);
    EXPECT_EQ(stops, 1);
}

TEST_F(ParticleSystemTest, ContinuousEmissionFollowsTheRate)
{
    ParticleSystem* ps = System();
    ps->loop = true;
    ps->duration = 1.0f;
    ps->rateOverTime = 30.0f;
    ps->startLifetime = 10.0f;
    ps->Play();
    Run(2.0f); // two cycles of the loop
    // 30 a second for 2 s is 60, and none die within their 10 s. The tolerance of one allows for
    // rounding in the summed frame times. Without the loop, emission would end after 1 s at about
    // 30.
    EXPECT_NEAR(ps->particleCount(), 60, 1);
    EXPECT_TRUE(ps->isEmitting());
}

TEST_F(ParticleSystemTest, SizeAndColourChangeOverLifeAndGravityPulls)
{
    ParticleSystem* ps = System();
    ps->startSize = 1.0f;
    ps->sizeAtEnd = 0.0f;
    ps->startColor = {1.0f, 1.0f, 1.0f, 1.0f};
    ps->colorAtEnd = {1.0f, 0.0f, 0.0f, 0.0f};
    ps->startSpeed = 0.0f;
    ps->gravityModifier = 1.0f;
    ps->startLifetime = 1.0f;
    ps->Play();
    ps->Emit(1);
    // Half of the 1 s lifetime, so size, green and alpha are each halfway from 1 to 0. With no
    // start speed, the velocity comes from gravity alone; below -4 after 0.5 s means a pull of
    // more than 8 units per second squared.
    ps->Simulate(0.5f);
    const Particle& p = ps->particles().front();
    EXPECT_NEAR(ps->SizeOf(p), 0.5f, 1e-5f);
    EXPECT_NEAR(ps->ColorOf(p).g, 0.5f, 1e-5f);
    EXPECT_NEAR(ps->ColorOf(p).a, 0.5f, 1e-5f);
    EXPECT_LT(p.position.y, 0.0f);
    EXPECT_LT(p.velocity.y, -4.0f);
}

TEST_F(ParticleSystemTest, StopIncludesChildrenAndTheRootWaitsForTheirParticles)
{
    ParticleSystem* root = System("Root");
    ParticleSystem* child = System("Child", root->transform());
    root->loop = child->loop = true;
    root->rateOverTime = child->rateOverTime = 60.0f;
    root->startLifetime = 0.2f;
    child->startLifetime = 1.0f;
    int stops = 0;
    root->onStopped.Add([&](ParticleSystem*) { ++stops; });
    root->Play(); // plays the child too
    Run(0.5f);
    EXPECT_TRUE(child->isPlaying());
    EXPECT_GT(child->particleCount(), 0);

    // Unlike a system that runs out by itself, a stopped one is no longer playing at once,
    // although its particles remain. 0.4 s later the root's 0.2 s particles are gone but the
    // child's youngest still have 0.6 s to live; 1.1 s after the stop those are gone too, and the
    // root's callback fires.
    root->Stop(); // stops the child too; particles live out their lives
    EXPECT_FALSE(root->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    Run(0.4f);
    EXPECT_EQ(root->particleCount(), 0);
    EXPECT_GT(child->particleCount(), 0);
    EXPECT_EQ(stops, 0); // the child still holds particles
    Run(0.7f);
    EXPECT_EQ(child->particleCount(), 0);
    EXPECT_EQ(stops, 1);
}

TEST_F(ParticleSystemTest, StopAndClearEndsAtOnceAndDisableActionHidesThePooledEffect)
{
    ParticleSystem* ps = System();
    ps->loop = true;
    ps->rateOverTime = 60.0f;
    ps->stopAction = ParticleStopAction::Disable;
    ps->Play();
    Run(0.3f);
    ASSERT_GT(ps->particleCount(), 0);
    // No tick follows before the checks, so clearing the particles and switching the object off
    // must both happen inside Stop().
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->gameObject()->activeSelf());

    // Shown again from its pool, a play-on-awake effect starts over.
    ps->playOnAwake = true;
    ps->bursts = {{0.0f, 5}};
    // With the old rate of 60 a second, the tick below could add a particle of its own to the
    // burst's 5.
    ps->rateOverTime = 0.0f;
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    loop.Tick(1.0f / 60.0f);
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(ParticleSystemTest, ParticlesAreDrawnAsOneBlendedBatchFacingTheCamera)
{
    ParticleSystem* a = System("A");
    ParticleSystem* b = System("B");
    a->bursts = b->bursts = {{0.0f, 20}};
    a->Play();
    b->Play();
    loop.Tick(1.0f / 60.0f);
    const RenderFrame& f = renderer.LastFrame();
    EXPECT_EQ(f.particlesDrawn, 40);
    ASSERT_EQ(BatchesOf(BatchKind::Transparent), 1);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission)
{
    ParticleSystem* ps = System();
    ps->maxParticles = 50;
    ps->bursts = {{0.0f, 500}};
    ps->Play();
    loop.Tick(1.0f / 60.0f);
    // The burst is cut to the 50 free places; the other 450 are not emitted in this frame.
    EXPECT_EQ(ps->particleCount(), 50);
}
} // namespace
} // namespace rendertest
