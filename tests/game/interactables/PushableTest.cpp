// Pushable: the velocity from the units counted in its two zones.
#include "../crowd/CrowdFixture.h"

#include "engine/math/Math.h"
#include "game/crowd/CrowdLayers.h"
#include "game/interactables/Pushable.h"

using namespace engine;

class PushableTest : public CrowdFixture
{
protected:
    // A pushed object whose zones are 4 × 2 × 4 boxes far apart (beyond the units' reach of each
    // other), each on a turned object with its centre offset from the object.
    void Make(uint32_t advantageToMaxSpeed)
    {
        scene().SuspendLifecycle();
        GameObject* object = scene().CreateGameObject("Pushable");
        Rigidbody* rb = object->AddComponent<Rigidbody>();
        pushable = object->AddComponent<Pushable>();
        pushable->m_Rigidbody = rb;
        pushable->m_AlliesTriggerZone = Zone("Allies zone", {-20, 0, 0});
        pushable->m_EnemiesTriggerZone = Zone("Enemies zone", {20, 0, 0});
        pushable->m_ProjectileLayer = (1u << CrowdLayers::ALLY_UNIT) | (1u << CrowdLayers::ENEMY_UNIT);
        pushable->m_AlliesPushDirection = {0, 0, 2}; // normalised on creation
        pushable->m_MaxSpeed = 5.0f;
        pushable->m_UnitAdvantageToMaxSpeed = advantageToMaxSpeed;
        scene().ResumeLifecycle();
    }
    // The box lies 3 units along the object's (turned) forward axis from the object.
    BoxCollider* Zone(const char* name, Vector3 at)
    {
        GameObject* g = scene().CreateGameObject(name);
        g->transform()->SetPositionAndRotation(at, Euler(0.0f, 90.0f, 0.0f));
        auto* box = g->AddComponent<BoxCollider>();
        box->SetCenter({0, 0, 3});
        box->SetSize({4, 2, 4});
        box->SetTrigger(true);
        return box;
    }
    // `n` standing units in the box of the zone at `x` (3 units towards +X from its object).
    void Fill(CrowdController* crowd, float x, int n)
    {
        for (int i = 0; i < n; ++i)
            crowd->AddUnit({x + 3.0f - 1.5f + 0.5f * static_cast<float>(i % 7), 0, -1.5f + 0.5f * static_cast<float>(i / 7)},
                           {0, 0, 1}, crowd->m_UnitPool.Get(), true);
    }

    Pushable* pushable = nullptr;
};

TEST_F(PushableTest, TheVelocityFollowsTheAdvantageInTheZones)
{
    struct Case
    {
        uint32_t advantageToMaxSpeed;
        int allies, enemies;
        float speed; // along the allies' push direction
    };
    const Case cases[] = {
        {25, 30, 0, 5.0f},   // beyond the advantage for top speed
        {25, 0, 10, -2.0f},  // an enemy advantage pushes the other way, 0.4 of the top speed
        {25, 7, 7, 0.0f},
        {0, 3, 2, 5.0f},     // no advantage needed: any advantage gives the top speed
        {0, 2, 3, -5.0f},
        {0, 4, 4, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.allies << " allies, " << c.enemies << " enemies, top speed at "
                                        << c.advantageToMaxSpeed);
        Rebuild();
        Make(c.advantageToMaxSpeed);
        Fill(allies, -20.0f, c.allies);
        Fill(enemies, 20.0f, c.enemies);
        Step(1);
        EXPECT_EQ(pushable->m_AlliesCount, c.allies);
        EXPECT_EQ(pushable->m_EnemiesCount, c.enemies);
        EXPECT_NEAR(pushable->m_Velocity.z, c.speed, 1e-5f);
        EXPECT_EQ(pushable->m_Velocity.x, 0.0f);
        EXPECT_EQ(pushable->m_Rigidbody.Get()->velocity(), pushable->m_Velocity);
    }
}
