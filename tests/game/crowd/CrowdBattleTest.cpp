#include "game/crowd/CrowdBattle.h"

#include "CrowdFixture.h"
#include "engine/loop/Loop.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "game/crowd/CrowdController.h"
#include "game/crowd/Unit.h"
#include "game/foundation/PoolDatas.h"
#include "game/foundation/PoolManager.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace
{
// The whole cycle: two crowds spawned from pools walk at each other, find targets, exchange
// life, die, wait out their delay and go back to their pools.
TEST(CrowdBattle, TwoCrowdsFightToTheEndAndTheDeadGoBackToTheirPools)
{
    Time::Reset();
    Random::InitState(7);
    Scene scene("Battle");
    Scene::SetActive(&scene);
    FrameLoop loop(scene);
    PhysicsWorld physics(loop);
    CrowdBattleSettings settings;
    settings.m_UnitsPerSide = 60;
    std::string error;
    CrowdBattle* battle = CrowdBattle::Create(scene, ShippedContent(), settings, error);
    ASSERT_NE(battle, nullptr) << error;

    loop.Tick(0.02f);
    EXPECT_EQ(battle->Counts().m_AlliesLive, 60);
    EXPECT_EQ(battle->Counts().m_EnemiesLive, 60);

    bool sawTargets = false, sawWaiting = false;
    for (int frame = 0; frame < 60 * 30 && battle->Counts().m_AlliesLive > 0 && battle->Counts().m_EnemiesLive > 0;
         ++frame)
    {
        loop.Tick(1.0f / 60.0f);
        const CrowdController& allies = *battle->Allies();
        for (int i = 0; i < allies.CurrentUnitCount(); ++i)
            sawTargets = sawTargets || allies.Storage().GetUnit(i)->Target;
        sawWaiting = sawWaiting || battle->Counts().m_Waiting > 0;
    }
    for (int frame = 0; frame < 30; ++frame)
        loop.Tick(1.0f / 60.0f);

    const CrowdBattleCounts c = battle->Counts();
    EXPECT_TRUE(sawTargets);
    EXPECT_TRUE(sawWaiting);
    EXPECT_TRUE(c.m_AlliesLive == 0 || c.m_EnemiesLive == 0) << "one side was wiped out";
    // Life 1 against life 1: every exchange kills one of each.
    EXPECT_EQ(c.m_AlliesKilled, c.m_EnemiesKilled);
    EXPECT_EQ(c.m_AlliesKilled + c.m_AlliesLive, 60);
    EXPECT_EQ(c.m_Waiting, 0) << "every dead unit went back";
    // Every copy is either live in a crowd or free in its pool.
    std::vector<Unit*> units;
    scene.FindObjectsOfType(units, true);
    int active = 0;
    for (Unit* u : units)
        active += u->gameObject()->activeInHierarchy() ? 1 : 0;
    EXPECT_EQ(active, c.m_AlliesLive + c.m_EnemiesLive);
    Scene::SetActive(nullptr);
}
} // namespace
